/*
 * Turns the command line and two environment values into either a complete AppOptions or the first
 * OptionError met. parseCommandLine collects argv and the environment and passes them to
 * parseAppOptions, which fills in the defaults and then walks the arguments from left to right.
 * Each value is checked before it is stored, so a repeated option keeps its last value and a bad
 * one ends the parse at once. The arguments are only viewed while parsing; what the options keep
 * is copied.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>
#include <vector>

namespace quarvel::app {
namespace {

// An empty variable counts as unset: with XDG_DATA_HOME empty and HOME=/home/u the result is
// /home/u/.local/share/quarvel. The working directory serves only when neither variable has text.
std::filesystem::path defaultDataDir(const std::optional<std::string>& xdgDataHome,
                                     const std::optional<std::string>& home) {
    if (xdgDataHome && !xdgDataHome->empty()) {
        return std::filesystem::path(*xdgDataHome) / "quarvel";
    }
    if (home && !home->empty()) {
        return std::filesystem::path(*home) / ".local" / "share" / "quarvel";
    }
    return std::filesystem::current_path() / "quarvel-data";
}

std::optional<std::uint16_t> parsePort(std::string_view text) {
    unsigned value = 0;
    const auto* end = text.data() + text.size();
    // from_chars skips no blanks and takes no sign for an unsigned value, so " 80" and "-1" fail
    // here. Text left over, as in "80a", shows as ptr short of end, and "65536" parses but fails
    // the range check.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

bool isHttpUrl(std::string_view url) {
    // Only the scheme is compared, in lower case; the rest of the address is not looked at.
    return url.starts_with("http://") || url.starts_with("https://");
}

bool isLanguageCode(std::string_view code) {
    // Takes "de" and "pt-BR", but not "e" (too short) or "es-419" (digits).
    if (code.size() < 2 || code.size() > 8) {
        return false;
    }
    for (const char c : code) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) {
            return false;
        }
    }
    return true;
}

} // namespace

OptionsResult parseAppOptions(std::span<const std::string_view> args,
                              const std::optional<std::string>& xdgDataHome,
                              const std::optional<std::string>& home) {
    AppOptions options;
    // Set before the loop so that --data-dir can replace it.
    options.dataDir = defaultDataDir(xdgDataHome, home);

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Gives the text after '=' when there is one, even an empty one. Otherwise it takes the
        // next argument and moves i past it, so call it once per option. The next argument is
        // taken whatever it looks like: --port --help reports --help as a bad port.
        const auto takesValue =
            [&](std::string_view name) -> std::variant<std::string_view, OptionError> {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= args.size()) {
                return OptionError{std::string(name) + " needs a value"};
            }
            return args[++i];
        };
        // Refuses forms such as --help=1; an empty result means the flag may be set.
        const auto flag = [&](std::string_view name) -> std::optional<OptionError> {
            if (inlineValue) {
                return OptionError{std::string(name) + " takes no value"};
            }
            return std::nullopt;
        };

        if (arg == "--help" || arg == "-h") {
            if (auto error = flag(arg)) {
                return *error;
            }
            // Parsing goes on, so a bad option after --help still gives an error.
            options.showHelp = true;
        } else if (arg == "--no-browser") {
            if (auto error = flag(arg)) {
                return *error;
            }
            options.openBrowser = false;
        } else if (arg == "--port" || arg == "--data-dir" || arg == "--config-url" ||
                   arg == "--lang") {
            auto value = takesValue(arg);
            if (auto* error = std::get_if<OptionError>(&value)) {
                return *error;
            }
            const std::string_view text = std::get<std::string_view>(value);
            if (arg == "--port") {
                const auto port = parsePort(text);
                if (!port) {
                    return OptionError{"--port must be a whole number from 0 to 65535, not '" +
                                       std::string(text) + "'"};
                }
                options.port = *port;
            } else if (arg == "--data-dir") {
                // Reached with --data-dir= or an empty quoted argument.
                if (text.empty()) {
                    return OptionError{"--data-dir must not be empty"};
                }
                options.dataDir = std::filesystem::path(text);
            } else if (arg == "--config-url") {
                if (!isHttpUrl(text)) {
                    return OptionError{"--config-url must be an http:// or https:// address"};
                }
                options.configUrl = std::string(text);
            } else {
                // Of the four names let into this branch, only --lang is left.
                if (!isLanguageCode(text)) {
                    return OptionError{"--lang must be a language code such as en or de"};
                }
                options.language = std::string(text);
            }
        } else {
            // Quotes args[i], not arg, so the message shows the option with its "=value" part.
            return OptionError{"unknown option '" + std::string(args[i]) + "'"};
        }
    }
    return options;
}

OptionsResult parseCommandLine(int argc, char** argv) {
    const auto environment = [](const char* name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name)) {
            return std::string(value);
        }
        return std::nullopt;
    };
    // Skips the program name, which needs argc to be at least 1. The views point into argv.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return parseAppOptions(args, environment("XDG_DATA_HOME"), environment("HOME"));
}

// The default port is written out here and in AppOptions::port; change both together.
std::string usageText() {
    return "Usage: quarvel [options]\n"
           "\n"
           "Starts the Quarvel homework solver and shows its window in the web browser.\n"
           "\n"
           "Options:\n"
           "  --port N          port on 127.0.0.1 to serve the window on (default 8517, 0 = any "
           "free port)\n"
           "  --data-dir DIR    folder for the history, settings and logs\n"
           "                    (default $XDG_DATA_HOME/quarvel or ~/.local/share/quarvel)\n"
           "  --config-url URL  http(s) address of the remote configuration (JSON object)\n"
           "  --no-browser      do not open the browser; only print the address\n"
           "  --lang CODE       language of the texts (default: the browser's language)\n"
           "  --help            show this help and exit\n";
}

} // namespace quarvel::app
