#pragma once

#include "platform/graphics/Animation.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DisplayList.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::graphics {

// A node of a retained layer tree in the manner of Core Animation: model properties, sublayers
// and animations by key. Layers are shared (std::shared_ptr) like the reference platform's
// reference-counted layers. Animation timing runs on RunLoop::main(); completions fire there,
// so with the virtual clock they are exact. A destroyed layer drops its pending animations
// without calling their completions. Shadows travel in json() only; render() leaves them out.
class Layer {
public:
    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Position and size in the superlayer; the layer's own coordinates start at (0, 0).
    const Rect& frame() const { return frame_; }
    void setFrame(Rect frame) { frame_ = frame; }
    Rect bounds() const { return {{0, 0}, frame_.size}; }
    double opacity() const { return opacity_; }
    void setOpacity(double opacity); // clamped to 0...1
    // Rotation about the centre in radians; positive turns clockwise on screen.
    double rotation() const { return rotation_; }
    void setRotation(double radians); // non-finite values are ignored
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }

    struct Shadow {
        Color color = Color::black();
        double opacity = 0;
        Size offset{0, -3};
        double radius = 3;
        friend bool operator==(const Shadow&, const Shadow&) = default;
    };
    const Shadow& shadow() const { return shadow_; }
    void setShadow(const Shadow& shadow) { shadow_ = shadow; }

    // Sublayers are drawn in order, later ones on top. Adding null, the layer itself or one of
    // its ancestors is refused (returns false), since the tree would then hold a cycle.
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    bool addSublayer(std::shared_ptr<Layer> layer);
    bool removeSublayer(const Layer& layer);
    // Removes every direct sublayer with this name; returns how many went.
    std::size_t removeSublayers(std::string_view name);
    void removeAllSublayers() { sublayers_.clear(); }
    // True when `layer` is this layer or lies anywhere below it.
    bool contains(const Layer& layer) const;

    // Adds an animation under `key`, replacing the animation held under that key (whose
    // completion then runs with false). An empty key gets a generated one. Returns the key.
    std::string addAnimation(BasicAnimation animation, std::string key = {});
    // Removes the animation; an unfinished one reports false to its completion.
    void removeAnimation(std::string_view key);
    void removeAllAnimations();
    std::optional<AnimationState> animation(std::string_view key) const;
    std::vector<std::string> animationKeys() const;

    // The property's value as the layer stores it.
    virtual double modelValue(AnimatedProperty property) const;
    // The value shown now: the model value, or the value of the last added animation of the
    // property that shows something at RunLoop::main().now().
    double presentationValue(AnimatedProperty property) const;

    // The layer tree as shown now (presentation values), in the superlayer's coordinates.
    void render(std::vector<DisplayItem>& items) const;
    DisplayList renderedDisplayList() const;
    // The layer tree with model values and its animations (with the seconds already elapsed),
    // for a client that plays the animations itself; system colours as they look in `style`.
    nlohmann::json json(InterfaceStyle style = InterfaceStyle::Light) const;

protected:
    // Adds what the layer itself paints (above its background, below its sublayers).
    virtual void renderContent(std::vector<DisplayItem>& items) const;
    // Adds the properties of a subclass.
    virtual void describeContent(nlohmann::json& out, InterfaceStyle style) const;

private:
    struct AnimationStore;

    std::string name_;
    Rect frame_;
    double opacity_ = 1;
    double rotation_ = 0;
    bool hidden_ = false;
    std::optional<Color> backgroundColor_;
    bool masksToBounds_ = false;
    Shadow shadow_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::shared_ptr<AnimationStore> animations_;
};

} // namespace quarvel::graphics
