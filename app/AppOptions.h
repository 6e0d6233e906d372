#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quarvel::app {

struct AppOptions {
    std::uint16_t port = 8517; // 0 picks any free port
    std::filesystem::path dataDir;
    std::optional<std::string> configUrl;
    std::optional<std::string> language;
    bool openBrowser = true;
    bool showHelp = false;
};

struct OptionError {
    std::string message;
};

// Reads the command line (without the program name). The environment decides the default data
// folder: $XDG_DATA_HOME/quarvel, else $HOME/.local/share/quarvel.
using OptionsResult = std::variant<AppOptions, OptionError>;
OptionsResult parseAppOptions(std::span<const std::string_view> args,
                              const std::optional<std::string>& xdgDataHome,
                              const std::optional<std::string>& home);

// The same for a process: reads argv and the environment.
OptionsResult parseCommandLine(int argc, char** argv);

std::string usageText();

} // namespace quarvel::app
