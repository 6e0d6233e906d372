/*
 * Keeps screen factories in one map, keyed by storyboard and scene name together, and runs the
 * matching one to build a controller on request. A scene has to be registered before it is asked
 * for. A missing entry, a null result or a std::exception from the factory ends as a console
 * warning and a null pointer, so callers test the result.
 */
#include "platform/ui/SceneRegistry.h"

#include "platform/ui/Console.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <exception>

namespace quarvel::ui {

namespace {

std::string sceneName(std::string_view storyboard, std::string_view scene) {
    return "scene \"" + std::string(scene) + "\" of storyboard \"" + std::string(storyboard) + "\"";
}

} // namespace

SceneRegistry& SceneRegistry::shared() {
    static SceneRegistry registry;
    return registry;
}

bool SceneRegistry::registerScene(std::string storyboard, std::string scene, Factory factory) {
    // An empty std::function is turned away here because calling it later in instantiate() would
    // throw std::bad_function_call.
    if (storyboard.empty() || scene.empty() || !factory) {
        return false;
    }
    scenes_[{std::move(storyboard), std::move(scene)}] = std::move(factory);
    return true;
}

bool SceneRegistry::contains(std::string_view storyboard, std::string_view scene) const {
    return scenes_.find(std::pair{std::string(storyboard), std::string(scene)}) != scenes_.end();
}

bool SceneRegistry::containsStoryboard(std::string_view storyboard) const {
    // The map is ordered by the full pair, so this walks the entries and compares the storyboard
    // half of the key.
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [&](const auto& entry) { return entry.first.first == storyboard; });
}

std::shared_ptr<ViewController> SceneRegistry::instantiate(std::string_view storyboard,
                                                           std::string_view scene) const {
    const auto found = scenes_.find(std::pair{std::string(storyboard), std::string(scene)});
    if (found == scenes_.end()) {
        // The extra lookup picks the wording: with a known storyboard the scene name is what
        // failed to match, otherwise the storyboard itself is unknown.
        consoleWarning(containsStoryboard(storyboard)
                           ? "Storyboard \"" + std::string(storyboard) + "\" has no scene \"" +
                                 std::string(scene) + "\""
                           : "Could not find a storyboard named \"" + std::string(storyboard) +
                                 "\"");
        return nullptr;
    }
    try {
        auto built = found->second();
        if (!built) {
            consoleWarning("The " + sceneName(storyboard, scene) + " built no controller");
        }
        return built;
    } catch (const std::exception& error) {
        consoleWarning("Building the " + sceneName(storyboard, scene) + " failed: " + error.what());
        return nullptr;
    }
}

void SceneRegistry::removeAll() {
    scenes_.clear();
}

void SceneRegistry::reportWrongClass(std::string_view storyboard, std::string_view scene) {
    consoleWarning("The " + sceneName(storyboard, scene) +
                   " builds a controller of another class than expected");
}

} // namespace quarvel::ui
