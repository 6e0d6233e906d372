/*
 * Runs controllers through view loading, containment, modal presentation and appearance callbacks.
 * Containment forms a tree through parent_ and children_, while presentation chains the outermost
 * controllers of such trees through presenting_ and presented_; finding the window means climbing
 * both. present and dismiss work in two halves: links, the window's transitioning_ flag and the
 * "will" calls change at once, then a block on the main run loop makes the "did" calls and ends in
 * finishTransition. Appearance and layout calls start at one controller and are passed down to
 * childrenOnScreen().
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Console.h"
#include "platform/ui/NavigationDrawerController.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/ToolbarController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <typeinfo>

namespace quarvel::ui {

void consoleWarning(std::string_view message) {
    std::cerr << "quarvel: " << message << '\n';
}

// Names a controller for warnings by its quoted title or, when that is missing or empty, by its
// dynamic class name. If demangling fails, the raw type name is used instead.
std::string describeController(const ViewController* controller) {
    if (controller == nullptr) {
        return "(none)";
    }
    if (controller->title() && !controller->title()->empty()) {
        return "\"" + *controller->title() + "\"";
    }
    const char* mangled = typeid(*controller).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled); // NOLINT: allocated by the demangler with malloc
    return name;
}

namespace {

// The walk starts at the parent, so a controller is never its own enclosing container. The dynamic
// cast also accepts subclasses of Container, and presenters are not followed.
template <class Container>
std::shared_ptr<Container> enclosing(const ViewController* controller) {
    for (auto current = controller->parent(); current; current = current->parent()) {
        if (auto match = std::dynamic_pointer_cast<Container>(current)) {
            return match;
        }
    }
    return nullptr;
}

} // namespace

ViewController::ViewController() : tabItem_(std::make_shared<TabItem>()) {}

// Children and the presented controller may outlive this object when someone else also holds them,
// so their raw back links are cleared here to keep them from dangling.
ViewController::~ViewController() {
    for (const auto& child : children_) {
        child->parent_ = nullptr;
    }
    if (presented_) {
        presented_->presenting_ = nullptr;
    }
}

const std::shared_ptr<View>& ViewController::view() {
    loadViewIfNeeded();
    return view_;
}

// loadingView_ stays set through viewDidLoad. A nested call therefore returns at once, and view()
// called inside loadView yields null until setView has run.
void ViewController::loadViewIfNeeded() {
    // A loadView or viewDidLoad that asks for the view again must not recurse.
    if (view_ || loadingView_) {
        return;
    }
    loadingView_ = true;
    loadView();
    // A loadView override that never calls setView still gets a plain view, so viewDidLoad has one
    // to work with.
    if (!view_) {
        view_ = std::make_shared<View>();
    }
    viewDidLoad();
    loadingView_ = false;
}

void ViewController::loadView() {
    setView(std::make_shared<View>());
}

void ViewController::setView(std::shared_ptr<View> view) {
    view_ = std::move(view);
}

bool ViewController::addChild(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this) {
        return false;
    }
    // Refuses cycles by climbing from this controller. If A contains B and B contains C,
    // C.addChild(A) visits B, then A, and returns false.
    for (const ViewController* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child.get()) {
            return false;
        }
    }
    // Adding an existing child again succeeds without calling willMove or changing its place in
    // the order.
    if (child->parent_ == this) {
        return true;
    }
    // willMove runs before the former parent lets go, so parent() inside the hook still gives the
    // old one. A move then also triggers didMove(nullptr) from removeFromParent before the new
    // link is set.
    child->willMove(this);
    if (child->parent_ != nullptr) {
        child->removeFromParent();
    }
    child->parent_ = this;
    children_.push_back(std::move(child));
    return true;
}

void ViewController::removeFromParent() {
    ViewController* former = parent_;
    if (former == nullptr) {
        return;
    }
    // Keep this controller alive while the parent lets go of it.
    auto self = shared_from_this();
    auto& siblings = former->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    // Cleared before the hook, so parent() is already null inside didMove(nullptr).
    parent_ = nullptr;
    didMove(nullptr);
}

// Going through the weak pointer gives null, rather than an exception, when no shared_ptr owns the
// parent any longer, for example while it is being destroyed.
std::shared_ptr<ViewController> ViewController::parent() const {
    return parent_ ? parent_->weak_from_this().lock() : nullptr;
}

std::shared_ptr<TabsController> ViewController::tabsController() const {
    return enclosing<TabsController>(this);
}

std::shared_ptr<ToolbarController> ViewController::toolbarController() const {
    return enclosing<ToolbarController>(this);
}

std::shared_ptr<NavigationDrawerController> ViewController::navigationDrawerController() const {
    return enclosing<NavigationDrawerController>(this);
}

// Climbs parents only and stops at a presentation boundary. Presentation links are kept on the
// controller found here, so present and dismiss start from it.
ViewController* ViewController::outermost() {
    ViewController* current = this;
    while (current->parent_ != nullptr) {
        current = current->parent_;
    }
    return current;
}

const ViewController* ViewController::outermost() const {
    const ViewController* current = this;
    while (current->parent_ != nullptr) {
        current = current->parent_;
    }
    return current;
}

// Alternates between climbing to the outermost parent and stepping to its presenter, since window_
// is set only on a window's root. For C inside T, with T presented by root R, the path is C, T, R,
// then R's window. The raw result does not keep the window alive.
Window* ViewController::windowPointer() const {
    const ViewController* current = outermost();
    while (current->presenting_ != nullptr) {
        current = current->presenting_->outermost();
    }
    return current->window_.lock().get();
}

std::shared_ptr<Window> ViewController::window() const {
    Window* window = windowPointer();
    return window ? std::static_pointer_cast<Window>(window->weak_from_this().lock()) : nullptr;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    return outermost()->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    const ViewController* presenter = outermost()->presenting_;
    return presenter ? std::const_pointer_cast<ViewController>(presenter->weak_from_this().lock())
                     : nullptr;
}

// Presenter and window come as weak pointers because either may be gone by the time the main loop
// gets here; the completion runs regardless. The flag is cleared before the completion so that the
// completion can itself present or dismiss.
void ViewController::finishTransition(const std::weak_ptr<ViewController>& presenter,
                                      bool presenterChanged, const std::weak_ptr<View>& window,
                                      const Completion& completion) {
    if (auto presenterNow = presenter.lock(); presenterNow && presenterChanged) {
        presenterNow->endAppearanceTransition();
    }
    if (auto windowNow = window.lock()) {
        static_cast<Window&>(*windowNow).transitioning_ = false;
    }
    if (completion) {
        completion();
    }
}

bool ViewController::present(std::shared_ptr<ViewController> controller, bool animated,
                             Completion completion) {
    ViewController* presenter = outermost();
    Window* window = windowPointer();
    const std::string what = describeController(controller.get());
    const std::string on = describeController(presenter);
    if (!controller) {
        consoleWarning("Attempt to present no view controller on " + on);
        return false;
    }
    // Already shown means being the presenter itself, having a parent, having a presenter, or
    // being the root of a live window.
    if (controller.get() == presenter || controller->parent_ != nullptr ||
        controller->presenting_ != nullptr || controller->window_.lock() != nullptr) {
        consoleWarning("Application tried to present " + what + ", which is already shown, on " +
                       on);
        return false;
    }
    if (window == nullptr) {
        consoleWarning("Attempt to present " + what + " on " + on +
                       " whose view is not in the window hierarchy");
        return false;
    }
    if (window->transitioning_) {
        consoleWarning("Attempt to present " + what + " on " + on +
                       " while a presentation or dismiss is in progress");
        return false;
    }
    if (presenter->presented_) {
        consoleWarning("Attempt to present " + what + " on " + on +
                       " which is already presenting " +
                       describeController(presenter->presented_.get()));
        return false;
    }

    // The links and the transition flag are set before the view loads, so viewDidLoad can already
    // find its presenter and window, and a nested present or dismiss there is refused.
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    controller->beingPresented_ = true;
    window->transitioning_ = true;
    controller->loadViewIfNeeded();
    window->placePresentedView(*controller);

    const bool hides = hidesPresenter(controller->modalPresentationStyle());
    controller->beginAppearanceTransition(true, animated);
    // The presenter gets disappearance calls only when the style hides it; otherwise it stays on
    // screen beneath the new controller.
    if (hides) {
        presenter->beginAppearanceTransition(false, animated);
    }
    std::weak_ptr<ViewController> presenterLink = presenter->weak_from_this();
    std::weak_ptr<View> windowLink = window->weak_from_this();
    platform::RunLoop::main().async(
        [controller, presenterLink, windowLink, hides, completion = std::move(completion)] {
            controller->beingPresented_ = false;
            // The presenter's destructor clears this link, so a controller whose presenter died
            // before this block ran gets no viewDidAppear.
            if (controller->presenting_ != nullptr) {
                controller->endAppearanceTransition();
            }
            finishTransition(presenterLink, hides, windowLink, completion);
        });
    return true;
}

bool ViewController::dismiss(bool animated, Completion completion) {
    ViewController* presenter = outermost();
    if (!presenter->presented_) {
        if (presenter->presenting_ == nullptr) {
            if (completion) {
                platform::RunLoop::main().async(std::move(completion));
            }
            return true;
        }
        presenter = presenter->presenting_;
    }
    Window* window = presenter->windowPointer();
    if (window != nullptr && window->transitioning_) {
        consoleWarning("Attempt to dismiss from " + describeController(presenter) +
                       " while a presentation or dismiss is in progress");
        return false;
    }

    // Everything from the presented controller up to the top goes, top first.
    std::vector<std::shared_ptr<ViewController>> chain;
    // Collected from the bottom up, so the reverse loops below handle the topmost controller
    // first.
    for (auto current = presenter->presented_; current; current = current->presented_) {
        chain.push_back(current);
        current->beingDismissed_ = true;
    }
    if (window != nullptr) {
        window->transitioning_ = true;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->beginAppearanceTransition(false, animated);
    }
    // The front of the chain sits directly on the presenter, so its style alone decides whether
    // the presenter was hidden and must now reappear.
    const bool reveal = hidesPresenter(chain.front()->modalPresentationStyle());
    if (reveal) {
        presenter->beginAppearanceTransition(true, animated);
    }
    std::weak_ptr<ViewController> presenterLink = presenter->weak_from_this();
    std::weak_ptr<View> windowLink = window ? window->weak_from_this() : std::weak_ptr<View>();
    // The block owns the chain, which keeps the dismissed controllers alive through their final
    // callbacks even after presented_ is reset.
    platform::RunLoop::main().async([chain = std::move(chain), presenterLink, windowLink, reveal,
                                     completion = std::move(completion)] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            ViewController& gone = **it;
            gone.endAppearanceTransition();
            // The link is dropped only if the presenter still points at this very controller.
            if (gone.presenting_ != nullptr && gone.presenting_->presented_.get() == &gone) {
                gone.presenting_->presented_.reset();
            }
            gone.presenting_ = nullptr;
            gone.beingDismissed_ = false;
        }
        finishTransition(presenterLink, reveal, windowLink, completion);
    });
    return true;
}

// Parents go first, so layoutChildViews has placed the child views before the children lay out
// their own contents. Children whose views are not loaded are skipped rather than forced to load.
void ViewController::layoutViewIfNeeded() {
    loadViewIfNeeded();
    viewWillLayoutSubviews();
    layoutChildViews();
    view_->layoutIfNeeded();
    viewDidLayoutSubviews();
    for (const auto& child : childrenOnScreen()) {
        if (child && child->isViewLoaded()) {
            child->layoutViewIfNeeded();
        }
    }
}

// The state changes before the hook, so isOnScreen() already gives the new answer inside it. An
// appearance begun while Disappearing goes straight to Appearing, and the interrupted
// disappearance then gets no viewDidDisappear.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        if (isOnScreen()) {
            return;
        }
        loadViewIfNeeded();
        appearance_ = AppearanceState::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (!isOnScreen()) {
            return;
        }
        appearance_ = AppearanceState::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // The list is returned by value, so a hook that adds or removes children does not disturb this
    // loop.
    for (const auto& child : childrenOnScreen()) {
        if (child) {
            child->beginAppearanceTransition(appearing, animated);
        }
    }
}

void ViewController::endAppearanceTransition() {
    endAppearance(true);
}

// Only the controller where the transition ends asks for layout. layoutViewIfNeeded already
// descends to the children on screen, so they are ended with false to avoid a second pass. Layout
// happens while the state is still Appearing, ahead of viewDidAppear.
void ViewController::endAppearance(bool layout) {
    if (appearance_ == AppearanceState::Appearing) {
        if (layout) {
            layoutViewIfNeeded();
        }
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (const auto& child : childrenOnScreen()) {
        if (child) {
            child->endAppearance(false);
        }
    }
}

// Uses children_ rather than childrenOnScreen(), so children that are off screen hear of the
// change too. Presented controllers are not reached from here.
void ViewController::notifyTraitChange(const TraitCollection& previous) {
    traitCollectionDidChange(previous);
    for (const auto& child : children_) {
        child->notifyTraitChange(previous);
    }
}

} // namespace quarvel::ui
