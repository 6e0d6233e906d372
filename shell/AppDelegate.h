#pragma once

#include "core/AppKey.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>

namespace quarvel::shell {

class AppNavigationDrawerController;
class AppPageTabBarController;
class AppSelectionViewController;
class AppToolbarController;
class LeftViewController;

// The application's delegate: the launch sequence, the window and its frame, the first-run flow
// and the two operations that change the calculator tab. Every screen of the frame is built on
// first use by the properties below; a second delegate object (not the application's) builds a
// fresh main content for the side menu and the history (rebuildMainContent).
class AppDelegate : public std::enable_shared_from_this<AppDelegate> {
public:
    using Completion = std::function<void(ui::ViewController& caller)>;

    // Makes a delegate the application's and runs its launch sequence (the process entry).
    static std::shared_ptr<AppDelegate> launch();
    // The application's delegate, set by the process entry (tests set their own).
    static std::shared_ptr<AppDelegate> application();
    static void setApplication(std::shared_ptr<AppDelegate> delegate);

    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    const std::shared_ptr<ui::Window>& window() const { return window_; }

    // Built on first read, the same object afterwards.
    std::shared_ptr<AppSelectionViewController> appSelectionViewController();
    std::shared_ptr<ui::ViewController> calculateViewController();
    std::shared_ptr<LeftViewController> leftViewController();
    std::shared_ptr<ui::ViewController> solutionViewController();
    std::shared_ptr<AppPageTabBarController> pageTabBarController();
    std::shared_ptr<AppToolbarController> appToolbarController();

    // The launch sequence; returns true.
    bool didFinishLaunching();
    // The app became active (the page became visible or took the focus): fetches the remote
    // configuration.
    void applicationDidBecomeActive();

    // Onboarding with the notification permission after it, and the privacy consent alert.
    void startFirstRunFlow(const std::shared_ptr<ui::ViewController>& presenter);
    void requestNotificationPermission();

    // Enables the calculator tab when a calculator is chosen, disables the solution tab, and
    // colours the tab titles, in the frame the window holds now.
    void updateTabItems();
    // Puts the calculator's screen into the calculator tab and selects it; a calculator whose
    // screen does not exist gets a screen that says so. The caller sets currentAppKey first.
    void openCalculator(AppKey key);

    // Replaces the main content of the drawer that holds `caller` with a new toolbar controller
    // and tabs (built by a second delegate object); `completion` runs with the caller after the
    // transition. Nothing happens outside a drawer.
    static void rebuildMainContent(ui::ViewController& caller, Completion completion);

private:
    void installServiceHooks();

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<AppSelectionViewController> appSelectionViewController_;
    std::shared_ptr<ui::ViewController> calculateViewController_;
    std::shared_ptr<LeftViewController> leftViewController_;
    std::shared_ptr<ui::ViewController> solutionViewController_;
    std::shared_ptr<AppPageTabBarController> pageTabBarController_;
    std::shared_ptr<AppToolbarController> appToolbarController_;
};

// The completion of the side menu's "Calculate" row: closes the drawer and updates the tabs.
void closeDrawerAndUpdateTabs(ui::ViewController& menu);

} // namespace quarvel::shell
