/*
 * Starts the application and builds its window. Launch installs the hooks, loads the
 * configuration, reads the store's condition, shows the drawer and then presents either a store
 * notice or the first-run flow. The frame's screens are built lazily by accessors that call one
 * another: toolbar, then tabs, then pages. Later changes reach the tabs through MainFrame and the
 * window, not through the cached members, because rebuildMainContent can put another delegate's
 * content into the drawer.
 */
#include "shell/AppDelegate.h"

#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserNotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Screen.h"
#include "presentation/Connectivity.h"
#include "presentation/Palette.h"
#include "presentation/ShellServices.h"
#include "presentation/SolutionViewController.h"
#include "services/DsgvoManager.h"
#include "services/OnboardingManager.h"
#include "services/RemoteConfigManager.h"
#include "shell/AppNavigationDrawerController.h"
#include "shell/AppPageTabBarController.h"
#include "shell/AppSelectionViewController.h"
#include "shell/AppToolbarController.h"
#include "shell/CalcManager.h"
#include "shell/LeftViewController.h"
#include "shell/MainFrame.h"
#include "shell/MenuToolbarController.h"
#include "shell/NotificationManager.h"
#include "shell/SaveFailureNotice.h"
#include "shell/ShellState.h"
#include "shell/StoreDamageNotice.h"
#include "shell/UnavailableCalculatorViewController.h"

#include <iostream>

namespace quarvel::shell {

namespace {

// The same scene name serves every calculator; only the storyboard differs.
constexpr const char* calculateScene = "CalculateViewController";

// Returned by reference because setApplication assigns through it. It is empty until then, so
// application() can return null.
std::shared_ptr<AppDelegate>& applicationDelegate() {
    // The delegate's screens leave the notification centre when they go at exit, so the centre
    // must be made first and so outlive them.
    platform::NotificationCenter::shared();
    static std::shared_ptr<AppDelegate> delegate;
    return delegate;
}

// The screen of a calculator, or one that says it is not available yet.
std::shared_ptr<ui::ViewController> calculatorScreen(AppKey key) {
    // A raw value of "abc" asks for the storyboard "abcMain"; when the registry has no such scene,
    // the result is null and the substitute screen below is used.
    const auto storyboard = std::string(rawValue(key)) + "Main";
    if (auto screen = ui::SceneRegistry::shared().instantiate(storyboard, calculateScene)) {
        return screen;
    }
    return std::make_shared<UnavailableCalculatorViewController>(key);
}

} // namespace

std::shared_ptr<AppDelegate> AppDelegate::launch() {
    // The delegate must be owned by a shared_ptr before it launches: weak_from_this would
    // otherwise be empty, and the callbacks made during launch would do nothing.
    auto delegate = std::make_shared<AppDelegate>();
    // Set before the launch sequence, so code that asks for application() during it finds this
    // delegate.
    setApplication(delegate);
    delegate->didFinishLaunching();
    return delegate;
}

std::shared_ptr<AppDelegate> AppDelegate::application() {
    return applicationDelegate();
}

void AppDelegate::setApplication(std::shared_ptr<AppDelegate> delegate) {
    // The outgoing delegate stops observing even if someone else still holds it; otherwise two
    // delegates would answer each activation. Setting the same delegate again also drops its
    // observer, which is added only in didFinishLaunching.
    if (auto& current = applicationDelegate()) {
        platform::NotificationCenter::shared().removeObserver(current.get());
    }
    applicationDelegate() = std::move(delegate);
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    platform::NotificationCenter::shared().removeObserver(this);
}

// Tries the scene registry, falls back to a directly made controller and keeps the result, so
// callers never get null. The other screen accessors follow the same pattern.
std::shared_ptr<AppSelectionViewController> AppDelegate::appSelectionViewController() {
    if (!appSelectionViewController_) {
        appSelectionViewController_ =
            ui::SceneRegistry::shared().instantiate<AppSelectionViewController>(
                "AppSelectionViewController", "AppSelectionViewController");
        if (!appSelectionViewController_) {
            appSelectionViewController_ = std::make_shared<AppSelectionViewController>();
        }
    }
    return appSelectionViewController_;
}

// The key is read only on the first call. A later change of calculator does not alter this cached
// screen; openCalculator replaces the page in the tabs instead.
std::shared_ptr<ui::ViewController> AppDelegate::calculateViewController() {
    if (!calculateViewController_) {
        if (const auto key = currentAppKey()) {
            calculateViewController_ = calculatorScreen(*key);
        } else {
            // Pages are addressed by position, so the calculator tab needs one even when nothing
            // is chosen; updateTabItems disables the tab in that state.
            calculateViewController_ =
                ui::SceneRegistry::shared().instantiate(mainStoryboardName, calculateScene);
            if (!calculateViewController_) {
                calculateViewController_ =
                    std::make_shared<UnavailableCalculatorViewController>(AppKey::SCT);
            }
        }
    }
    return calculateViewController_;
}

std::shared_ptr<LeftViewController> AppDelegate::leftViewController() {
    if (!leftViewController_) {
        leftViewController_ = ui::SceneRegistry::shared().instantiate<LeftViewController>(
            mainStoryboardName, "LeftViewController");
        if (!leftViewController_) {
            leftViewController_ = std::make_shared<LeftViewController>();
        }
    }
    return leftViewController_;
}

std::shared_ptr<ui::ViewController> AppDelegate::solutionViewController() {
    if (!solutionViewController_) {
        solutionViewController_ = ui::SceneRegistry::shared().instantiate("SolutionViewController",
                                                                          "SolutionViewController");
        if (!solutionViewController_) {
            // This plain controller is not a SolutionViewController, which is why openCalculator
            // checks the type before clearing it.
            solutionViewController_ = std::make_shared<ui::ViewController>();
        }
    }
    return solutionViewController_;
}

// The page order is fixed: 0 app selection, 1 calculator, 2 solution. updateTabItems and
// openCalculator use these numbers directly, so a reordering must change them too.
std::shared_ptr<AppPageTabBarController> AppDelegate::pageTabBarController() {
    if (!pageTabBarController_) {
        // With the flag set and a stored index of 1 the tabs start on the calculator; without the
        // flag they start on page 0 whatever the index is.
        const bool openCalculator = takeShouldOpenCalculatorTab();
        const auto calculatorTab = calculatorTabIndex();
        // Only the controllers: each page's view is built when its tab first shows.
        pageTabBarController_ = std::make_shared<AppPageTabBarController>(
            std::vector<std::shared_ptr<ui::ViewController>>{
                appSelectionViewController(), calculateViewController(), solutionViewController()},
            openCalculator ? calculatorTab : 0);
    }
    return pageTabBarController_;
}

std::shared_ptr<AppToolbarController> AppDelegate::appToolbarController() {
    if (!appToolbarController_) {
        appToolbarController_ = std::make_shared<AppToolbarController>(pageTabBarController());
    }
    return appToolbarController_;
}

bool AppDelegate::didFinishLaunching() {
    // Analytics and crash reports are configured by the process entry, from the data folder.
    installServiceHooks();
    watchSaving();

    // Decodes the values already active and starts no fetch. It comes before the menu is built, so
    // the app lists are there for it.
    services::RemoteConfigManager::shared().reloadAllSections();

    // Counted before the first-start examples could fill an empty history.
    const auto storeDamage = platform::KeyValueStore::standard().damage();
    const auto newerStore = platform::KeyValueStore::standard().newerFormatFile();
    const auto unwritableStore = platform::KeyValueStore::standard().unwritable();
    // The store's own file moved aside: the pupil finds the saved data new and is told why.
    std::optional<platform::SetAsideFile> storeSetAside;
    for (const auto& moved : platform::KeyValueStore::standard().setAside()) {
        // Matched by the name the file had before it was moved. Other files raise no notice, and
        // of several matches the last is kept.
        if (moved.from.filename() == "store.sqlite") {
            storeSetAside = moved;
        }
    }
    const auto recoveredHistoryEntries = CalcManager::shared().calculations.size();
    if (storeDamage) {
        // The pupil's records, as the notice counts them; the store's own line counts its keys.
        std::clog << "quarvel: history: " << recoveredHistoryEntries
                  << " entries were recovered from the damaged store\n";
    }
    CalcManager::shared().prepareOnLaunch();

    auto menu = std::make_shared<MenuToolbarController>(leftViewController());
    // Asking for the toolbar controller builds the tabs and their three pages in turn, so
    // configuration and history have to be ready by this line.
    auto drawer = std::make_shared<AppNavigationDrawerController>(appToolbarController(), menu);

    window_ = std::make_shared<ui::Window>();
    window_->setFrame(ui::Screen::main().bounds());
    window_->setRootViewController(drawer);
    window_->makeKeyAndVisible();

    if (storeDamage || newerStore || unwritableStore || storeSetAside) {
        // Told first; then onboarding and consent are asked again where their flags were lost.
        // Weak both ways: the drawer holds the notice while it is shown, so a notice never
        // closed (the app quit over it) must not keep the drawer alive in turn.
        std::weak_ptr<AppDelegate> weak = weak_from_this();
        std::weak_ptr<AppNavigationDrawerController> weakDrawer = drawer;
        // Runs once the notice is done. Quitting over an open notice skips damageTold(), so the
        // damage is not marked as told. Only a flag is captured, because storeDamage is a local of
        // the launch.
        auto afterNotice = [weak, weakDrawer, damageTold = storeDamage.has_value()] {
            if (damageTold) {
                platform::KeyValueStore::standard().damageTold();
            }
            auto delegate = weak.lock();
            auto shownDrawer = weakDrawer.lock();
            if (delegate && shownDrawer) {
                delegate->startFirstRunFlow(shownDrawer);
            }
        };
        // At most one notice is shown, in this order: damage, newer format, unwritable, set aside.
        // A store that is both damaged and unwritable gets the damage notice, which is handed the
        // second fact as well.
        drawer->present(storeDamage  ? makeStoreDamageNotice(*storeDamage, recoveredHistoryEntries,
                                                             unwritableStore, std::move(afterNotice))
                        : newerStore ? makeNewerStoreNotice(*newerStore, std::move(afterNotice))
                        : unwritableStore
                            ? makeUnwritableStoreNotice(*unwritableStore, std::move(afterNotice))
                            : makeSetAsideStoreNotice(*storeSetAside, std::move(afterNotice)),
                        true);
    } else {
        startFirstRunFlow(drawer);
    }
    // Comes after the window has its root, since the tabs are looked up through the window.
    updateTabItems();
    // These two indexes match the page order in pageTabBarController.
    setCalculatorTabIndex(1);
    setSolutionTabIndex(2);

    // The reminder that fell due while the app was closed, and the following ones.
    platform::UserNotificationCenter::current().resumeDelivery();
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    // Registered under this, the key that the destructor and setApplication use for removal. The
    // callback holds the delegate weakly; a strong pointer kept by the centre would stop the
    // destructor from ever running.
    platform::NotificationCenter::shared().addObserver(
        this, ui::Application::kDidBecomeActiveNotification, [weak](const platform::Notification&) {
            if (auto delegate = weak.lock()) {
                delegate->applicationDidBecomeActive();
            }
        });
    return true;
}

// Runs on every activation and relies on the manager's fetchExpiration to limit traffic: 21,600
// seconds are six hours, so a return after ten minutes should not reach the network.
void AppDelegate::applicationDidBecomeActive() {
    services::RemoteConfigManager::shared().fetchRemoteConfig();
}

// Onboarding and consent are checked separately, so both can appear in one start. The permission
// request waits for the end of onboarding, or comes at once if that was finished earlier.
void AppDelegate::startFirstRunFlow(const std::shared_ptr<ui::ViewController>& presenter) {
    std::shared_ptr<ui::ViewController> consentPresenter = presenter;
    if (services::OnboardingManager::isOnboardingFinished()) {
        requestNotificationPermission();
    } else {
        std::weak_ptr<AppDelegate> weak = weak_from_this();
        const services::OnboardingManager manager;
        auto pager = manager.presentPager(
            *presenter, services::OnboardingManager::onboardingPages(),
            [weak] {
                // A new manager is made here because the local one is gone by the time the pager
                // finishes.
                services::OnboardingManager().finishOnboarding([weak] {
                    if (auto delegate = weak.lock()) {
                        delegate->requestNotificationPermission();
                    }
                });
            },
            false);
        if (pager) {
            // The pager now covers the original presenter, so the consent alert has to be shown
            // over the pager. Without a pager the original presenter stays in use.
            consentPresenter = pager;
        }
    }
    if (!services::DsgvoManager::isDsgvoAccepted()) {
        services::DsgvoManager::showDsgvoAlert(consentPresenter);
    }
}

void AppDelegate::requestNotificationPermission() {
    // The callback's copy is what keeps this object alive until the answer arrives.
    auto manager = std::make_shared<NotificationManager>();
    platform::UserNotificationCenter::current().requestAuthorization(
        platform::UserNotificationCenter::Badge | platform::UserNotificationCenter::Sound |
            platform::UserNotificationCenter::Alert,
        [manager](bool granted, const std::optional<std::string>& error) {
            manager->handleAuthorization(granted, error);
        });
}

void AppDelegate::updateTabItems() {
    const auto frame = MainFrame::of(window_);
    if (!frame.tabs) {
        return;
    }
    const auto& pages = frame.tabs->viewControllers();
    // The sizes are checked first, so a frame with fewer pages is left alone instead of being
    // indexed past its end.
    if (pages.size() > 1) {
        pages[1]->tabItem().setEnabled(currentAppKey().has_value());
    }
    if (pages.size() > 2) {
        pages[2]->tabItem().setEnabled(false);
    }
    frame.tabs->colorTabItems();
}

void AppDelegate::openCalculator(AppKey key) {
    auto& history = CalcManager::shared();
    history.currentCalculation.reset();
    history.saveCurrentSelectedCalculation();
    history.currentSelectedCalculation.reset();
    history.saveCurrentSelectedCalculation();

    // Asked for anew on each call, even when the same calculator is already open.
    auto screen = calculatorScreen(key);
    const auto frame = MainFrame::of(window_);
    if (frame.tabs) {
        frame.tabs->setViewController(1, screen);
        screen->tabItem().setEnabled(true);
        const auto& pages = frame.tabs->viewControllers();
        if (pages.size() > 2) {
            if (auto solution = std::dynamic_pointer_cast<SolutionViewController>(pages[2])) {
                solution->handleClearAllButton();
            }
        }
    }
    // The palette is chosen before the colours are applied from it, and both follow the page
    // change so that the new screen is included.
    applyThemePalette(key);
    applyThemeColors();
    if (frame.tabs) {
        // Selected last, when the screen, the cleared solution and the colours are in place.
        frame.tabs->select(1);
    }
}

void AppDelegate::rebuildMainContent(ui::ViewController& caller, Completion completion) {
    auto drawer = caller.navigationDrawerController();
    if (!drawer) {
        // Without a drawer the completion is not run either.
        return;
    }
    // This delegate lives only for the length of the call: it is never launched or made the
    // application's, and it has no window. The content outlives it through the shared pointer
    // given to the drawer.
    auto fresh = std::make_shared<AppDelegate>();
    auto content = fresh->appToolbarController();
    // The caller may leave the window with the old content (the history does); it is kept until
    // its completion has run.
    drawer->transition(content,
                       [screen = caller.shared_from_this(), completion = std::move(completion)] {
                           // An empty completion is allowed; calling an empty std::function would
                           // throw.
                           if (completion) {
                               completion(*screen);
                           }
                       });
}

void AppDelegate::installServiceHooks() {
    // The hooks capture the shared manager and no delegate, so they keep working after
    // setApplication replaces the delegate.
    auto& remoteConfig = services::RemoteConfigManager::shared();
    setCurrentAppRatingSource([&remoteConfig]() -> std::optional<StoreRatingRecord> {
        // Looked up on each call, not once at installation, because the launch loads the
        // configuration only after the hooks are in place.
        const auto app = remoteConfig.findCurrentApp();
        if (!app) {
            return std::nullopt;
        }
        std::optional<std::string> englishName;
        // A missing English name does not drop the record: an app with only a "de" name still
        // yields its rating link, with no name.
        if (const auto found = app->appName.find("en"); found != app->appName.end()) {
            englishName = found->second;
        }
        return StoreRatingRecord{app->ratingURL, englishName};
    });
    // The three functions are matched by position: tutorial links, video consent, video
    // onboarding.
    installShellHooks(ShellHooks{
        [&remoteConfig](AppKey key) { return remoteConfig.videoTutorialUrls(key); },
        [](ui::ViewController& presenter, std::function<void()> onAccept,
           std::function<void()> onDecline) {
            services::DsgvoManager::showYoutubeDsgvoAlert(
                presenter.shared_from_this(), std::move(onAccept), std::move(onDecline));
        },
        [](ui::ViewController& presenter) {
            services::OnboardingManager().presentPager(
                presenter, services::OnboardingManager::videoOnboardingPages(), {}, true);
        },
    });
}

void closeDrawerAndUpdateTabs(ui::ViewController& menu) {
    if (auto drawer = menu.navigationDrawerController()) {
        drawer->closeLeftView(0);
    }
    if (auto delegate = AppDelegate::application()) {
        // The application's delegate is asked because it holds the window; the one that built the
        // fresh content has none.
        delegate->updateTabItems();
    }
    // The fresh frame was styled in the current palette; it shows the grid.
    applyThemeColors();
}

} // namespace quarvel::shell
