#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quarvel::ui {

class ViewController;

// Builds screens by storyboard name and scene identifier (e.g. "LEMain" /
// "CalculateViewController"). Each scene is a factory registered by the code that owns the
// screen; the screen builds its views in code.
// Scenes are registered from one function called at start-up (app/Scenes.cpp), never from
// static initialisers, which the linker drops from a static library.
class SceneRegistry {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    static SceneRegistry& shared();

    SceneRegistry() = default;
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    // Registering a scene again replaces its factory. Refused (false) for an empty name or
    // factory.
    bool registerScene(std::string storyboard, std::string scene, Factory factory);
    bool contains(std::string_view storyboard, std::string_view scene) const;
    bool containsStoryboard(std::string_view storyboard) const;

    // A new controller of the scene; nullptr with a console line for an unknown storyboard or
    // scene, or a factory that builds nothing or fails.
    std::shared_ptr<ViewController> instantiate(std::string_view storyboard,
                                                std::string_view scene) const;
    // The same, as the class the caller expects; nullptr with a console line when the scene
    // builds another class.
    template <class Controller>
    std::shared_ptr<Controller> instantiate(std::string_view storyboard,
                                            std::string_view scene) const {
        auto built = instantiate(storyboard, scene);
        if (!built) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<Controller>(built);
        if (!typed) {
            reportWrongClass(storyboard, scene);
        }
        return typed;
    }

    void removeAll();

private:
    static void reportWrongClass(std::string_view storyboard, std::string_view scene);

    std::map<std::pair<std::string, std::string>, Factory, std::less<>> scenes_;
};

} // namespace quarvel::ui
