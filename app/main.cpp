/*
 * Parses the options and passes them, with a callback that builds the window, to runWithDisplay. A
 * bad option exits with 2 and the usage on stderr; --help exits with 0 and the usage on stdout.
 */
#include "app/AppOptions.h"
#include "app/DisplayHost.h"
#include "app/Scenes.h"
#include "platform/ui/SceneRegistry.h"
#include "services/RemoteConfigClient.h"
#include "shell/AppDelegate.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace quarvel::app;
    const auto parsed = parseCommandLine(argc, argv);
    if (const auto* error = std::get_if<OptionError>(&parsed)) {
        std::cerr << "quarvel: " << error->message << "\n\n" << usageText();
        return 2;
    }
    const auto& options = std::get<AppOptions>(parsed);
    if (options.showHelp) {
        std::cout << usageText();
        return 0;
    }
    quarvel::services::RemoteConfigClient::setDefaultConfigUrl(options.configUrl);
    // Scenes are registered before launch, inside the callback.
    return runWithDisplay(options, [] {
        registerScenes(quarvel::ui::SceneRegistry::shared());
        quarvel::shell::AppDelegate::launch();
    });
}
