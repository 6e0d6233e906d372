/*
 * Keeps a list of page controllers, a content view holding the views of pages shown so far, and a
 * bar with one button per page. A tap on a button ends in select, which installs the page's view
 * if needed, switches the selected index and reveals the page between the begin and end appearance
 * calls. Before the controller's own view is loaded, changes are only recorded; viewDidLoad then
 * builds the bar and installs the selected page. The selected index is held both here and in the
 * bar, and the two must change together.
 */
#include "platform/ui/TabsController.h"

#include "platform/ui/Console.h"
#include "platform/ui/PropertyWriter.h"

#include <algorithm>
#include <cmath>

namespace quarvel::ui {

void TabBar::setHeight(double height) {
    if (std::isfinite(height) && height >= 0) {
        height_ = height;
    }
}

void TabBar::serializeProperties(PropertyWriter& writer) const {
    RoleView::serializeProperties(writer);
    writer.color("lineColor", lineColor_);
    writer.color("dividerColor", dividerColor_);
    writer.integer("selectedIndex", static_cast<std::int64_t>(selectedIndex_));
}

// Null pages and those addChild refuses are dropped, and selectedIndex counts the pages that
// remain: for A, null, B an index of 2 is out of range and falls back to 0, while 1 selects B.
TabsController::TabsController(std::vector<std::shared_ptr<ViewController>> pages,
                               std::size_t selectedIndex) {
    for (auto& page : pages) {
        if (page && addChild(page)) {
            pages_.push_back(std::move(page));
        }
    }
    selected_ = selectedIndex < pages_.size() ? selectedIndex : 0;
    tabBar_->selectedIndex_ = selected_;
}

std::shared_ptr<ViewController> TabsController::selectedViewController() const {
    return selected_ < pages_.size() ? pages_[selected_] : nullptr;
}

void TabsController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto& own = view();
    own->addSubview(content_);
    own->addSubview(tabBar_);
    // Only the shown page is built now; the others when they are first selected.
    rebuildTabBar();
    showSelectedPage();
    prepare();
}

bool TabsController::isPageInstalled(std::size_t index) const {
    const auto pageView = index < pages_.size() ? pages_[index]->viewIfLoaded() : nullptr;
    // A loaded view is not enough: it must sit in the content, since a page's view can be loaded
    // before it is installed.
    return pageView && pageView->superview() == content_;
}

void TabsController::installPage(std::size_t index) {
    if (index >= pages_.size() || isPageInstalled(index)) {
        return;
    }
    const auto& page = pages_[index];
    const auto& pageView = page->view();
    // select installs a page while the old index is still current, so the new view enters hidden
    // and showSelectedPage reveals it.
    pageView->setHidden(index != selected_);
    pageView->setFrame(content_->bounds());
    content_->addSubview(pageView);
    page->didMove(this);
    didInstallPage(index, *page);
}

void TabsController::rebuildTabBar() {
    while (!tabBar_->subviews().empty()) {
        tabBar_->subviews().back()->removeFromSuperview();
    }
    for (const auto& page : pages_) {
        auto& item = page->tabItem();
        // The items outlive a rebuild, so without this a page kept in the bar would gather one
        // more tap action each time.
        item.removeActions(ControlEvent::TouchUpInside);
        // Weak references, because the page owns its item and the tabs own the page; strong ones
        // in the action would form a cycle that keeps them all alive.
        std::weak_ptr<ViewController> self = weak_from_this();
        std::weak_ptr<ViewController> target = page;
        item.addAction(ControlEvent::TouchUpInside, [self, target](Control&) {
            auto tabs = std::static_pointer_cast<TabsController>(self.lock());
            auto chosen = target.lock();
            if (!tabs || !chosen) {
                return;
            }
            const auto& list = tabs->pages_;
            // The index is looked up at the tap, not captured, so the action follows the page's
            // current place in the list.
            const auto found = std::find(list.begin(), list.end(), chosen);
            if (found != list.end()) {
                tabs->select(static_cast<std::size_t>(found - list.begin()));
            }
        });
        tabBar_->addSubview(page->tabItemButton());
    }
}

void TabsController::showSelectedPage() {
    tabBar_->selectedIndex_ = selected_;
    installPage(selected_);
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        // Asks only for views already loaded, so hiding the other pages does not build them.
        if (auto pageView = pages_[index]->viewIfLoaded()) {
            pageView->setHidden(index != selected_);
        }
    }
    if (auto shown = selectedViewController(); shown && shown->isViewLoaded()) {
        content_->bringSubviewToFront(*shown->viewIfLoaded());
    }
}

std::vector<std::shared_ptr<ViewController>> TabsController::childrenOnScreen() const {
    if (auto shown = selectedViewController()) {
        return {shown};
    }
    return {};
}

void TabsController::layoutChildViews() {
    const Rect bounds = view()->bounds();
    // Capped so the content's height cannot go below 0 when the view is shorter than the bar: a
    // bar of 49 in a height of 30 becomes 30 and leaves 0.
    const double bar = std::min(tabBar_->height(), bounds.height());
    const bool top = alignment_ == TabBarAlignment::Top;
    tabBar_->setFrame(makeRect(0, top ? 0 : bounds.height() - bar, bounds.width(), bar));
    content_->setFrame(makeRect(0, top ? bar : 0, bounds.width(), bounds.height() - bar));
    for (const auto& page : pages_) {
        if (auto pageView = page->viewIfLoaded()) {
            pageView->setFrame(content_->bounds());
        }
    }
}

bool TabsController::select(std::size_t index) {
    if (index >= pages_.size()) {
        return false;
    }
    if (index == selected_) {
        return true;
    }
    auto old = selectedViewController();
    auto next = pages_[index];
    const bool onScreen = isOnScreen() && isViewLoaded();
    if (isViewLoaded()) {
        installPage(index);
    }
    // Both transitions begin before the index and visibility change and end after, so the old page
    // is told while it still shows.
    if (onScreen) {
        old->beginAppearanceTransition(false, true);
        next->beginAppearanceTransition(true, true);
    }
    selected_ = index;
    if (isViewLoaded()) {
        showSelectedPage();
    } else {
        tabBar_->selectedIndex_ = selected_;
    }
    if (onScreen) {
        old->endAppearanceTransition();
        next->endAppearanceTransition();
    }
    // Told last, when the new page is in place, and for calls from code as well as taps; selecting
    // the current page again returns earlier and tells nobody.
    if (auto delegate = delegate_.lock()) {
        delegate->tabsControllerDidSelect(*this, *next);
    }
    return true;
}

bool TabsController::setViewController(std::size_t index, std::shared_ptr<ViewController> page) {
    if (index >= pages_.size() || !page) {
        return false;
    }
    if (page == pages_[index]) {
        return true;
    }
    if (page->parent() || page->presentingViewController() || page->window()) {
        consoleWarning("Refusing to put " + describeController(page.get()) +
                       " into a tab: it is already shown elsewhere");
        return false;
    }
    auto old = pages_[index];
    const bool shown = index == selected_ && isOnScreen() && isViewLoaded();
    addChild(page);
    if (shown) {
        page->loadViewIfNeeded();
        old->beginAppearanceTransition(false, false);
        page->beginAppearanceTransition(true, false);
    }
    pages_[index] = page;
    old->willMove(nullptr);
    if (auto oldView = old->viewIfLoaded(); oldView && oldView->superview() == content_) {
        oldView->removeFromSuperview();
    }
    // Must happen here: rebuildTabBar clears only the items of pages still in the list, and the
    // old page has already left it.
    old->tabItem().removeActions(ControlEvent::TouchUpInside);
    old->removeFromParent();
    if (isViewLoaded()) {
        rebuildTabBar();
        showSelectedPage();
        // Placed after the page is installed, so its view takes the content's current size along
        // with the others.
        layoutChildViews();
    }
    if (shown) {
        old->endAppearanceTransition();
        page->endAppearanceTransition();
    }
    return true;
}

} // namespace quarvel::ui
