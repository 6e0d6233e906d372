/*
 * Runs a drawer whose left controller is shown over the root, with opened_ as the state the other
 * steps follow. Opening sets opened_, puts the scrim and left view into the tree if the drawer's
 * own view is loaded, then sends the appearance calls; closing only hides them. If the drawer is
 * opened before its view exists, viewDidLoad does the installing later. Delegate callbacks bracket
 * both changes, so the "will" calls still see the old state and the "did" calls the new one.
 */
#include "platform/ui/NavigationDrawerController.h"

#include "platform/ui/Button.h"
#include "platform/ui/PropertyWriter.h"

#include <algorithm>
#include <cmath>

namespace quarvel::ui {

namespace {

// The dimmed cover over the root while the drawer is open; a tap on it, or the Escape key,
// closes the drawer.
class DrawerScrim : public RoleView {
public:
    explicit DrawerScrim(NavigationDrawerController& drawer)
        : RoleView("drawerScrim"), drawer_(&drawer) {}
    bool handleTap() override { return drawer_->closeLeftView(); }
    void serializeProperties(PropertyWriter& writer) const override {
        RoleView::serializeProperties(writer);
        writer.text("keyEquivalent", keys::Escape);
    }

private:
    NavigationDrawerController* drawer_; // the drawer owns this view
};

} // namespace

NavigationDrawerController::NavigationDrawerController(std::shared_ptr<ViewController> root,
                                                       std::shared_ptr<ViewController> left)
    : TransitionController(std::move(root)), left_(std::move(left)),
      scrim_(std::make_shared<DrawerScrim>(*this)) {
    // A left controller that is also the root, or that addChild refuses, is dropped. The other
    // methods then need only test left_, and opening simply returns false.
    if (left_ && (left_ == rootViewController() || !addChild(left_))) {
        left_.reset();
    }
    // Light enough that a bar in its dimmed shade stays apart from the drawer's own.
    scrim_->setBackgroundColor(Color::black().withAlpha(0.32));
}

void NavigationDrawerController::setLeftViewWidth(double width) {
    if (std::isfinite(width) && width > 0) {
        // Only stored here; the frames pick it up the next time layoutChildViews runs.
        leftViewWidth_ = width;
    }
}

void NavigationDrawerController::loadView() {
    setView(std::make_shared<RoleView>("navigationDrawer"));
}

void NavigationDrawerController::viewDidLoad() {
    TransitionController::viewDidLoad();
    // An open drawer shows its left view at once; a closed one builds it when it first opens.
    if (opened_) {
        installLeftView();
    }
}

bool NavigationDrawerController::isLeftViewInstalled() const {
    return leftView_->superview() != nullptr;
}

void NavigationDrawerController::installLeftView() {
    const auto own = viewIfLoaded();
    // Installing happens once, since closing never removes the views. Without a loaded view there
    // is nothing to add to yet, and opened_ stays set for viewDidLoad.
    if (!left_ || !own || isLeftViewInstalled()) {
        return;
    }
    own->addSubview(scrim_);
    own->addSubview(leftView_);
    leftView_->addSubview(left_->view());
    left_->didMove(this);
    showState();
    layoutChildViews();
}

std::vector<std::shared_ptr<ViewController>> NavigationDrawerController::childrenOnScreen() const {
    auto shown = TransitionController::childrenOnScreen();
    // opened_ alone is not enough: it can be true before the drawer's view is loaded, when the
    // left view is not in the tree.
    if (left_ && opened_ && isLeftViewInstalled()) {
        shown.push_back(left_);
    }
    return shown;
}

void NavigationDrawerController::layoutChildViews() {
    TransitionController::layoutChildViews();
    const Rect bounds = view()->bounds();
    scrim_->setFrame(bounds);
    // The drawer never gets wider than its container: a width of 280 in bounds 200 wide gives 200,
    // in bounds 1024 wide it gives 280.
    const double width = std::min(leftViewWidth_, bounds.width());
    leftView_->setFrame(makeRect(0, 0, width, bounds.height()));
    // Checked first so that laying out a drawer that was never opened does not build the left
    // controller's view.
    if (left_ && left_->isViewLoaded()) {
        left_->viewIfLoaded()->setFrame(leftView_->bounds());
    }
}

void NavigationDrawerController::showState() {
    scrim_->setHidden(!opened_);
    leftView_->setHidden(!opened_);
}

bool NavigationDrawerController::openLeftView(double /*velocity*/) {
    if (!left_ || opened_) {
        return false;
    }
    // Holds the drawer, when a shared_ptr owns it, until the method ends, because a delegate
    // callback may drop the last outside reference.
    auto keepAlive = weak_from_this().lock();
    auto delegate = delegate_.lock();
    if (delegate) {
        delegate->navigationDrawerWillOpen(*this);
    }
    opened_ = true;
    installLeftView();
    // Needed on later openings, when installLeftView returns early and leaves the views hidden.
    showState();
    // Evaluated after installing, which it depends on. When the drawer is off screen no calls go
    // out here; childrenOnScreen reports the left controller while it is open.
    const bool appears = isOnScreen() && isLeftViewInstalled();
    if (appears) {
        left_->beginAppearanceTransition(true, false);
        left_->endAppearanceTransition();
    }
    if (delegate) {
        delegate->navigationDrawerDidOpen(*this);
    }
    return true;
}

bool NavigationDrawerController::closeLeftView(double /*velocity*/) {
    if (!left_ || !opened_) {
        return false;
    }
    auto keepAlive = weak_from_this().lock();
    auto delegate = delegate_.lock();
    if (delegate) {
        delegate->navigationDrawerWillClose(*this);
    }
    const bool disappears = isOnScreen() && isLeftViewInstalled();
    opened_ = false;
    showState();
    if (disappears) {
        left_->beginAppearanceTransition(false, false);
        left_->endAppearanceTransition();
    }
    if (delegate) {
        delegate->navigationDrawerDidClose(*this);
    }
    return true;
}

bool NavigationDrawerController::toggleLeftView(double velocity) {
    return opened_ ? closeLeftView(velocity) : openLeftView(velocity);
}

} // namespace quarvel::ui
