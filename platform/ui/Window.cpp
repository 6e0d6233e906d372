/*
 * Keeps a window's root controller on screen, works out the frames of the controllers presented
 * over it and passes screen changes down to them. The key window and the visible windows are held
 * process-wide by weak links, so being listed does not keep a window alive. The root's view sits
 * in the window's own tree; presented controllers form a chain of presented_ links, and their
 * views are placed and searched apart from that tree. A shared pointer must own the window before
 * it gets a root or is shown, because links back to it come from weak_from_this.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Console.h"
#include "platform/ui/TextField.h"

#include <algorithm>

namespace quarvel::ui {

namespace {

std::weak_ptr<Window>& keyWindowSlot() {
    static std::weak_ptr<Window> key;
    return key;
}

std::vector<std::weak_ptr<Window>>& visibleWindows() {
    static std::vector<std::weak_ptr<Window>> windows;
    return windows;
}

constexpr double kSheetTopGap = 10;
constexpr Size kFormSheetSize{540, 620};
constexpr double kPageSheetWidth = 704;
constexpr Size kPopoverSize{320, 320};

// The origin of a view in the coordinates of the top of its tree.
Point absoluteOrigin(const View& view) {
    Point origin;
    std::shared_ptr<const View> parent;
    // Adds up frame origins on the way to the top: a view at (10, 20) in a parent at (0, 100)
    // gives (10, 120). A view without a frame adds nothing. The parent variable keeps each
    // ancestor alive while current points at it.
    for (const View* current = &view; current != nullptr; current = parent.get()) {
        if (current->frame()) {
            origin.x += current->frame()->minX();
            origin.y += current->frame()->minY();
        }
        parent = current->superview();
    }
    return origin;
}

// Puts the popover's top left corner at the anchor's bottom left, then pushes it back inside the
// screen. On a 400 by 800 screen, a 320 by 320 popover with its anchor at x 300 and bottom 700
// lands at (80, 480). Without a source view the anchor is a point at the screen's centre.
Rect popoverFrame(const ViewController& controller, const Rect& screen) {
    const Size size = controller.preferredContentSize().value_or(kPopoverSize);
    const auto& popover = controller.popoverPresentation();
    Rect anchor{Point{screen.width() / 2, screen.height() / 2}, Size{}};
    if (auto source = popover.sourceView.lock()) {
        const Point origin = absoluteOrigin(*source);
        const Rect local = popover.sourceRect.value_or(source->bounds());
        anchor = Rect{Point{origin.x + local.minX(), origin.y + local.minY()}, local.size};
    }
    // Cutting the size to the screen first keeps the upper bounds below from going negative;
    // std::clamp is undefined when the upper bound is under the lower.
    const double width = std::min(size.width, screen.width());
    const double height = std::min(size.height, screen.height());
    const double x = std::clamp(anchor.minX(), 0.0, screen.width() - width);
    const double y = std::clamp(anchor.maxY(), 0.0, screen.height() - height);
    return makeRect(x, y, width, height);
}

} // namespace

Window::Window() : View(ViewKind::Window) {
    setFrame(Screen::main().bounds());
}

Window::~Window() {
    if (root_) {
        root_->window_.reset();
    }
}

std::shared_ptr<Window> Window::key() {
    return keyWindowSlot().lock();
}

bool Window::isKeyWindow() const {
    return keyWindowSlot().lock().get() == this;
}

void Window::makeKeyAndVisible() {
    // A window not owned by a shared pointer cannot be found again; it stays invisible.
    auto self = std::static_pointer_cast<Window>(weak_from_this().lock());
    if (!self) {
        consoleWarning("A window must be made with std::make_shared to be shown");
        return;
    }
    keyWindowSlot() = self;
    auto& windows = visibleWindows();
    std::erase_if(windows, [](const auto& link) { return link.expired(); });
    // A repeated call makes the window key again without listing it twice.
    if (!visible_) {
        windows.push_back(self);
    }
    visible_ = true;
    setHidden(false);
    // The view is placed before the appearance calls, so it already has its size when they run. A
    // root already on screen gets no second appearance.
    if (root_ && !root_->isOnScreen()) {
        placeRootView();
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == root_) {
        return;
    }
    // A controller may be shown in one place only: as a child, as a presented controller or as a
    // root. The refusal comes before anything changes, so the old root stays.
    if (controller && (controller->parent_ != nullptr || controller->presenting_ != nullptr ||
                       controller->window_.lock() != nullptr)) {
        consoleWarning("Refusing to make " + describeController(controller.get()) +
                       " the root of a window: it is already shown elsewhere");
        return;
    }
    auto old = root_;
    if (old) {
        // Take down what the old root presented, top first, without animation.
        auto chain = presentedControllers();
        // The chain holds shared pointers, so each controller survives the reset of the presented_
        // link that led to it.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& gone = **it;
            gone.beginAppearanceTransition(false, false);
            gone.endAppearanceTransition();
            if (gone.presenting_ != nullptr) {
                gone.presenting_->presented_.reset();
            }
            gone.presenting_ = nullptr;
            gone.beingPresented_ = false;
            gone.beingDismissed_ = false;
        }
        // A transition cut short by the takedown must not leave isPresenting true or make
        // tapOutsidePresented go on refusing.
        transitioning_ = false;
    }
    root_ = std::move(controller);
    if (root_) {
        root_->window_ = std::static_pointer_cast<Window>(weak_from_this().lock());
        placeRootView();
    }
    // In a visible window the old root starts to disappear while its view is still in place, the
    // new one starts to appear, then the old view comes out and both transitions end, old first.
    // In a window not yet visible the new root's appearance waits for makeKeyAndVisible.
    if (old && visible_) {
        old->beginAppearanceTransition(false, false);
    }
    if (root_ && visible_) {
        root_->beginAppearanceTransition(true, false);
    }
    if (old) {
        if (old->isViewLoaded() && old->viewIfLoaded()->superview().get() == this) {
            old->viewIfLoaded()->removeFromSuperview();
        }
        old->window_.reset();
        old->endAppearanceTransition();
    }
    if (root_ && visible_) {
        root_->endAppearanceTransition();
    }
}

void Window::placeRootView() {
    const auto& view = root_->view();
    view->setFrame(bounds());
    // Index 0 keeps the root's view beneath the window's other subviews, such as a loading
    // overlay.
    if (view->superview().get() != this) {
        insertSubview(view, 0);
    }
}

std::vector<std::shared_ptr<ViewController>> Window::presentedControllers() const {
    std::vector<std::shared_ptr<ViewController>> chain;
    if (!root_) {
        return chain;
    }
    for (auto current = root_->presented_; current; current = current->presented_) {
        chain.push_back(current);
    }
    return chain;
}

std::shared_ptr<ViewController> Window::topViewController() const {
    auto chain = presentedControllers();
    return chain.empty() ? root_ : chain.back();
}

bool Window::present(std::shared_ptr<ViewController> controller, bool animated,
                     ViewController::Completion completion) {
    auto top = topViewController();
    if (!top) {
        consoleWarning("Attempt to present " + describeController(controller.get()) +
                       " on a window without a root view controller");
        return false;
    }
    return top->present(std::move(controller), animated, std::move(completion));
}

bool Window::dismiss(bool animated, ViewController::Completion completion) {
    if (!root_) {
        return false;
    }
    return root_->dismiss(animated, std::move(completion));
}

bool Window::isPresenting() const {
    return transitioning_ || (root_ && root_->presented_);
}

void Window::placePresentedView(ViewController& controller) {
    const Rect screen = bounds();
    const EdgeInsets safe = Screen::main().safeAreaInsets();
    const bool pad = Screen::main().userInterfaceIdiom() == UserInterfaceIdiom::Pad;
    // With a top inset of 47 a sheet starts at 57, which leaves 787 of an 844 high screen.
    const double sheetTop = safe.top + kSheetTopGap;
    Rect frame = screen;
    switch (controller.modalPresentationStyle()) {
    case ModalPresentationStyle::FullScreen:
    case ModalPresentationStyle::OverFullScreen:
    case ModalPresentationStyle::OverCurrentContext:
        break;
    case ModalPresentationStyle::Automatic:
    case ModalPresentationStyle::PageSheet:
        frame = makeRect(0, sheetTop, screen.width(), std::max(0.0, screen.height() - sheetTop));
        if (pad) {
            const double width = std::min(kPageSheetWidth, screen.width());
            frame.origin.x = (screen.width() - width) / 2;
            frame.size.width = width;
        }
        break;
    case ModalPresentationStyle::FormSheet:
        frame = makeRect(0, sheetTop, screen.width(), std::max(0.0, screen.height() - sheetTop));
        // Only a pad centres the form sheet and honours preferredContentSize; elsewhere it is laid
        // out like a page sheet. The default size on a 1024 by 1366 screen starts at (242, 373).
        if (pad) {
            const Size size = controller.preferredContentSize().value_or(kFormSheetSize);
            const double width = std::min(size.width, screen.width());
            const double height = std::min(size.height, screen.height());
            frame = makeRect((screen.width() - width) / 2, (screen.height() - height) / 2, width,
                             height);
        }
        break;
    case ModalPresentationStyle::Popover:
        frame = popoverFrame(controller, screen);
        break;
    }
    controller.view()->setFrame(frame);
}

void Window::layoutControllers() {
    if (root_) {
        root_->layoutViewIfNeeded();
    }
    for (const auto& presented : presentedControllers()) {
        presented->layoutViewIfNeeded();
    }
}

std::shared_ptr<View> Window::firstResponder() const {
    auto current = View::currentFirstResponder();
    // The current first responder is not tied to one window, so it counts here only if a search of
    // this window by its id comes back to the very same view.
    return current && findView(current->id()) == current ? current : nullptr;
}

std::shared_ptr<FloatingLabelTextField> Window::editedTextField() const {
    return std::dynamic_pointer_cast<FloatingLabelTextField>(firstResponder());
}

void Window::endEditing() {
    if (auto current = firstResponder()) {
        current->resignFirstResponder();
    }
}

// Searches depth first, parents before children, through the window's own tree and then each
// presented controller's view from the bottom up; the first match wins. Hidden and covered views
// are found too, unlike with touchableView.
std::shared_ptr<View> Window::findView(ViewId id) const {
    struct Search {
        static std::shared_ptr<View> in(const std::shared_ptr<View>& view, ViewId id) {
            if (view->id() == id) {
                return view;
            }
            for (const auto& child : view->subviews()) {
                if (auto found = in(child, id)) {
                    return found;
                }
            }
            return nullptr;
        }
    };
    if (auto self = std::const_pointer_cast<View>(weak_from_this().lock())) {
        if (auto found = Search::in(self, id)) {
            return found;
        }
    }
    for (const auto& presented : presentedControllers()) {
        if (auto found = Search::in(presented->view(), id)) {
            return found;
        }
    }
    return nullptr;
}

void Window::screenTraitsDidChange(const TraitCollection& previous) {
    auto& windows = visibleWindows();
    std::erase_if(windows, [](const auto& link) { return link.expired(); });
    // A controller told of the change may open or close windows; walk a copy.
    const auto current = windows;
    // A window destroyed during the walk is skipped, and the lock keeps the current one alive
    // through its own update.
    for (const auto& link : current) {
        if (auto window = link.lock()) {
            window->traitsDidChange(previous);
        }
    }
}

void Window::traitsDidChange(const TraitCollection& previous) {
    // Placing reads bounds(), so the window is resized first. All frames are set before any
    // controller is notified, and layout comes last to take in what the controllers changed. The
    // chain is taken before the notifications, so a controller dismissed by one of them is still
    // alive to be told.
    setFrame(Screen::main().bounds());
    if (root_) {
        placeRootView();
    }
    const auto chain = presentedControllers();
    for (const auto& presented : chain) {
        placePresentedView(*presented);
    }
    if (root_) {
        root_->notifyTraitChange(previous);
    }
    for (const auto& presented : chain) {
        presented->notifyTraitChange(previous);
    }
    layoutControllers();
}

} // namespace quarvel::ui
