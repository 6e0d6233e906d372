#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Presentation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::ui {

class NavigationDrawerController;
class TabsController;
class ToolbarController;
class Window;

// The button that stands for a controller in a tabs controller's tab bar: its title, title
// colour, title font, image and enabled flag are the tab item's.
class TabItem : public Button {
public:
    TabItem() = default;
};

// The base of every screen and container. Controllers are owned through std::shared_ptr (make
// them with std::make_shared): a parent owns its children, a presenter what it presents, a
// window its root controller.
//
// Life cycle: the view is built on first use (loadView, then viewDidLoad once). A controller
// on screen gets viewWillAppear, viewWillLayoutSubviews/viewDidLayoutSubviews, viewDidAppear;
// leaving it gets viewWillDisappear and viewDidDisappear. Containers forward these to the
// children they show.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    using Completion = std::function<void()>;

    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The root view, loaded on demand.
    const std::shared_ptr<View>& view();
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded();

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    TabItem& tabItem() { return *tabItem_; }
    const TabItem& tabItem() const { return *tabItem_; }
    const std::shared_ptr<TabItem>& tabItemButton() const { return tabItem_; }

    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
    // Used when the style is popover.
    PopoverPresentation& popoverPresentation() { return popover_; }
    const PopoverPresentation& popoverPresentation() const { return popover_; }
    const std::optional<Size>& preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(std::optional<Size> size) { preferredContentSize_ = size; }

    // Containment. addChild calls willMove(this) on the child (taking it from a former
    // parent); the container adds the child's view and then calls child->didMove(this).
    // removeFromParent calls didMove(nullptr) once done. Refused: null, itself, an ancestor.
    // Taken by value, so an element of another controller's children() may be passed.
    bool addChild(std::shared_ptr<ViewController> child);
    void removeFromParent();
    std::shared_ptr<ViewController> parent() const;
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    virtual void willMove(ViewController* /*parent*/) {}
    virtual void didMove(ViewController* /*parent*/) {}

    // The nearest enclosing container of that kind, found by walking up the parents.
    std::shared_ptr<TabsController> tabsController() const;
    std::shared_ptr<ToolbarController> toolbarController() const;
    std::shared_ptr<NavigationDrawerController> navigationDrawerController() const;

    // The window that shows this controller (through its parents and presenters), if any.
    std::shared_ptr<Window> window() const;

    // Presentation. A controller inside a container presents through its outermost parent, as
    // the platform does. Refused with a console warning (false, no completion) when there is no
    // window, the presenter already presents something, a presentation or dismissal is under
    // way, or the controller is already shown. Completions run on the main run loop after the
    // appearance calls.
    bool present(std::shared_ptr<ViewController> controller, bool animated,
                 Completion completion = {});
    // Dismisses what this controller (or its outermost parent) presents, with everything above
    // it; from a presented controller without one of its own, dismisses that controller. With
    // nothing to dismiss the completion still runs. Refused (false) during a transition.
    bool dismiss(bool animated, Completion completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    AppearanceState appearanceState() const { return appearance_; }
    // True from viewWillAppear until viewWillDisappear.
    bool isOnScreen() const {
        return appearance_ == AppearanceState::Appearing ||
               appearance_ == AppearanceState::Appeared;
    }

    const TraitCollection& traitCollection() const { return Screen::main().traitCollection(); }
    // The safe-area insets of the screen around this controller's view.
    EdgeInsets safeAreaInsets() const { return Screen::main().safeAreaInsets(); }

    // A layout pass now: viewWillLayoutSubviews, the view's layout, viewDidLayoutSubviews, then
    // the same for the children on screen.
    void layoutViewIfNeeded();

    // Appearance transitions, driven by windows and containers. A begin that does not change
    // the state (appearing while already on screen) is ignored, as is an end without a begin.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Builds the root view; the default is a plain view. Overrides call setView.
    virtual void loadView();

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

    // Told when the screen's traits changed (appearance, size), after the window resized.
    virtual void traitCollectionDidChange(const TraitCollection& /*previous*/) {}

protected:
    // For loadView overrides.
    void setView(std::shared_ptr<View> view);

    // The children whose views are on screen while this controller's view is; they receive the
    // forwarded appearance and layout calls. All children by default.
    virtual std::vector<std::shared_ptr<ViewController>> childrenOnScreen() const {
        return children_;
    }
    // Containers place their children's views here (called in each layout pass).
    virtual void layoutChildViews() {}

private:
    friend class Window;

    ViewController* outermost();
    const ViewController* outermost() const;
    Window* windowPointer() const;
    void notifyTraitChange(const TraitCollection& previous);
    void endAppearance(bool layout);
    // The last step of a presentation or dismissal, on the main loop: the presenter's own
    // appearance change (when it was hidden or revealed) ends, the window takes new transitions
    // again, then the caller's completion runs.
    static void finishTransition(const std::weak_ptr<ViewController>& presenter,
                                 bool presenterChanged, const std::weak_ptr<View>& window,
                                 const Completion& completion);

    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    std::optional<std::string> title_;
    std::shared_ptr<TabItem> tabItem_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::Automatic;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    PopoverPresentation popover_;
    std::optional<Size> preferredContentSize_;

    // Non-owning back links, cleared by the owner when it lets go or is destroyed.
    ViewController* parent_ = nullptr;
    ViewController* presenting_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<Window> window_; // set on a window's root controller

    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool appearanceAnimated_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
};

} // namespace quarvel::ui
