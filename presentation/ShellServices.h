#pragma once

// What the solution screen and the hand-over use of the application shell. The shell sits above
// presentation, so the shell writes these values and installs the hooks at start-up; presentation
// only reads them.
//
// The tab container and the toolbar container are reached through the UI kit's own classes:
// a screen finds its `ui::TabsController` and `ui::ToolbarController` by walking up its parents
// (`ViewController::tabsController()`, `toolbarController()`). The shell's
// `AppPageTabBarController` and `AppToolbarController` derive from these, so presentation never
// names a shell class.

#include "core/AppKey.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::ui {
class ViewController;
}

namespace quarvel {

// The calculator the user has chosen; none until the first choice. Kept in one byte in which
// `noAppKeyByte` means none. Written by the shell only; safe to read from any thread.
std::optional<AppKey> currentAppKey();
void setCurrentAppKey(std::optional<AppKey> key);

// The page index of the solution screen in the main tab container: 1 before start-up, set to 2
// by the shell once the window is visible. The shell keeps it a valid page index.
std::size_t solutionTabIndex();
void setSolutionTabIndex(std::size_t index);

// Services of the shell's neighbours (remote configuration, consent, onboarding) that the
// solution screen's video row needs. The shell installs them at start-up; a hook left empty
// makes its feature a no-op (no video links, no consent alert, no guide).
struct ShellHooks {
    // The tutorial-video links of a calculator, in the user's language, then English.
    std::function<std::vector<std::string>(AppKey)> videoTutorialUrls;
    // Presents the video privacy alert over `presenter`; the alert stores the consent flag itself
    // and then runs the matching action when one is given.
    std::function<void(ui::ViewController& presenter, std::function<void()> onAccept,
                       std::function<void()> onDecline)>
        showYoutubeConsentAlert;
    // Presents the video guide (the video onboarding pages) as a form sheet over `presenter`.
    std::function<void(ui::ViewController& presenter)> showVideoGuide;
};

// Replaces the installed hooks (main thread).
void installShellHooks(ShellHooks hooks);
const ShellHooks& shellHooks();

} // namespace quarvel
