/*
 * Keeps one child controller embedded in a container view and swaps it on request. Before the view
 * is loaded, only the parent link is made; viewDidLoad() then embeds the root and tells it that it
 * has moved. transition() does this work at once when the view is already there, wrapped in paired
 * appearance calls if the controller is on screen.
 */
#include "platform/ui/TransitionController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Console.h"

namespace quarvel::ui {

TransitionController::TransitionController(std::shared_ptr<ViewController> root)
    : root_(std::move(root)) {
    if (root_ && !addChild(root_)) {
        root_.reset();
    }
}

void TransitionController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto& own = view();
    if (container_->superview() != own) {
        // Index 0 puts the content behind views added by loadView(), such as a toolbar.
        own->insertSubview(container_, 0);
    }
    embedRoot();
    if (root_) {
        root_->didMove(this);
    }
    prepare();
}

void TransitionController::embedRoot() {
    if (!root_) {
        return;
    }
    const auto& rootView = root_->view();
    rootView->setFrame(container_->bounds());
    container_->addSubview(rootView);
}

std::vector<std::shared_ptr<ViewController>> TransitionController::childrenOnScreen() const {
    if (!root_) {
        return {};
    }
    return {root_};
}

Rect TransitionController::containerFrame() const {
    auto own = viewIfLoaded();
    return own ? own->bounds() : Rect{};
}

void TransitionController::layoutChildViews() {
    container_->setFrame(containerFrame());
    if (root_ && root_->isViewLoaded()) {
        root_->viewIfLoaded()->setFrame(container_->bounds());
    }
}

bool TransitionController::transition(std::shared_ptr<ViewController> to, Completion completion) {
    if (!to || to == root_) {
        return false;
    }
    if (to->parent() || to->presentingViewController() || to->window()) {
        consoleWarning("Refusing to transition to " + describeController(to.get()) +
                       ": it is already shown elsewhere");
        return false;
    }
    auto old = root_;
    // Read once, before the callbacks below, so that the begin and end calls stay paired.
    const bool onScreen = isOnScreen();
    // The new child is added before the old one goes, so a refusal leaves the current root in
    // place.
    if (!addChild(to)) {
        return false;
    }
    if (isViewLoaded()) {
        to->loadViewIfNeeded();
    }
    if (onScreen) {
        if (old) {
            old->beginAppearanceTransition(false, true);
        }
        to->beginAppearanceTransition(true, true);
    }
    // Must be set before embedRoot(), which reads root_; old keeps the former root alive until its
    // end call.
    root_ = to;
    if (old) {
        old->willMove(nullptr);
        if (auto oldView = old->viewIfLoaded(); oldView && oldView->superview() == container_) {
            oldView->removeFromSuperview();
        }
        old->removeFromParent();
    }
    if (isViewLoaded()) {
        embedRoot();
        to->didMove(this);
    }
    if (onScreen) {
        if (old) {
            old->endAppearanceTransition();
        }
        to->endAppearanceTransition();
    }
    if (completion) {
        platform::RunLoop::main().async(std::move(completion));
    }
    return true;
}

} // namespace quarvel::ui
