/*
 * Keeps the values and hooks shared between shell and presentation in process-wide statics; the
 * calculator and the tab index are atomics, the hooks a plain struct.
 */
#include "presentation/ShellServices.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace quarvel {

namespace {

std::atomic<std::uint8_t> currentAppKeyByte{noAppKeyByte};
std::atomic<std::size_t> solutionTabIndexValue{1};

// Built on first use with every hook empty; a reference obtained earlier sees hooks installed
// later.
ShellHooks& installedHooks() {
    static ShellHooks hooks;
    return hooks;
}

} // namespace

std::optional<AppKey> currentAppKey() {
    return appKeyFromByte(currentAppKeyByte.load());
}

void setCurrentAppKey(std::optional<AppKey> key) {
    currentAppKeyByte.store(appKeyByte(key));
}

std::size_t solutionTabIndex() {
    return solutionTabIndexValue.load();
}

void setSolutionTabIndex(std::size_t index) {
    solutionTabIndexValue.store(index);
}

void installShellHooks(ShellHooks hooks) {
    installedHooks() = std::move(hooks);
}

const ShellHooks& shellHooks() {
    return installedHooks();
}

} // namespace quarvel
