#pragma once

#include "platform/ui/RoleView.h"
#include "platform/ui/TransitionController.h"

#include <memory>

namespace quarvel::ui {

class NavigationDrawerController;

// Every callback has an empty default.
class NavigationDrawerDelegate {
public:
    virtual ~NavigationDrawerDelegate() = default;
    virtual void navigationDrawerWillOpen(NavigationDrawerController&) {}
    virtual void navigationDrawerDidOpen(NavigationDrawerController&) {}
    virtual void navigationDrawerWillClose(NavigationDrawerController&) {}
    virtual void navigationDrawerDidClose(NavigationDrawerController&) {}
};

// A root controller with a left controller that slides in over it. While the left view is
// open, a tap on the dimmed root closes it. The left controller's view is built and put into
// the tree when the drawer first opens (a drawer never opened costs no views); afterwards it
// stays there, hidden while closed. The left controller gets the appearance calls as the drawer
// opens and closes, and with the drawer while open.
class NavigationDrawerController : public TransitionController {
public:
    static constexpr double kDefaultLeftViewWidth = 280;

    NavigationDrawerController(std::shared_ptr<ViewController> root,
                               std::shared_ptr<ViewController> left = nullptr);

    const std::shared_ptr<ViewController>& leftViewController() const { return left_; }
    bool isOpened() const { return opened_; }
    // Each returns whether the state changed; refused without a left controller. The velocity
    // is accepted for the callers' sake (there is no animation to speed up).
    bool openLeftView(double velocity = 0);
    bool closeLeftView(double velocity = 0);
    bool toggleLeftView(double velocity = 0);

    double leftViewWidth() const { return leftViewWidth_; }
    // Ignored unless a positive finite number.
    void setLeftViewWidth(double width);
    void setDelegate(std::weak_ptr<NavigationDrawerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void loadView() override;
    void viewDidLoad() override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenOnScreen() const override;
    void layoutChildViews() override;

private:
    bool isLeftViewInstalled() const;
    // Adds the scrim and the left view (loading the left controller's) to the drawer's view.
    void installLeftView();
    void showState();

    std::shared_ptr<ViewController> left_;
    std::shared_ptr<RoleView> scrim_;
    std::shared_ptr<RoleView> leftView_ = std::make_shared<RoleView>("drawerLeftView");
    bool opened_ = false;
    double leftViewWidth_ = kDefaultLeftViewWidth;
    std::weak_ptr<NavigationDrawerDelegate> delegate_;
};

} // namespace quarvel::ui
