#include "app/AppOptions.h"
#include "app/DisplayHost.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::optional<std::string> environment(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    using namespace quarvel::app;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = parseAppOptions(args, environment("XDG_DATA_HOME"), environment("HOME"));
    if (const auto* error = std::get_if<OptionError>(&parsed)) {
        std::cerr << "quarvel: " << error->message << "\n\n" << usageText();
        return 2;
    }
    const auto& options = std::get<AppOptions>(parsed);
    if (options.showHelp) {
        std::cout << usageText();
        return 0;
    }
    return runWithDisplay(options, [] {});
}
