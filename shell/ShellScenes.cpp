/*
 * Fills the scene registry with factories, each building a new controller per call, filed under a
 * storyboard name and a scene name. Nothing is built while registering.
 */
#include "shell/ShellScenes.h"

#include "presentation/SolutionViewController.h"
#include "shell/AppSelectionViewController.h"
#include "shell/HistoryTableViewController.h"
#include "shell/LeftViewController.h"
#include "shell/ShellState.h"
#include "shell/UnavailableCalculatorViewController.h"

namespace quarvel::shell {

// The first two scenes use their own name as storyboard; the others share mainStoryboardName.
void registerScenes(ui::SceneRegistry& registry) {
    registry.registerScene("AppSelectionViewController", "AppSelectionViewController",
                           [] { return std::make_shared<AppSelectionViewController>(); });
    registry.registerScene("SolutionViewController", "SolutionViewController",
                           [] { return std::make_shared<SolutionViewController>(); });
    registry.registerScene(mainStoryboardName, "LeftViewController",
                           [] { return std::make_shared<LeftViewController>(); });
    registry.registerScene(mainStoryboardName, "HistoryTableViewController",
                           [] { return std::make_shared<HistoryTableViewController>(); });
    // A calculator screen registered before this call is kept; the placeholder would otherwise
    // take its place under the same two names.
    if (!registry.contains(mainStoryboardName, "CalculateViewController")) {
        registry.registerScene(mainStoryboardName, "CalculateViewController", [] {
            return std::make_shared<UnavailableCalculatorViewController>(AppKey::SCT);
        });
    }
}

} // namespace quarvel::shell
