/*
 * Keeps a tree of layers with stored property values and keyed animations, and turns it into
 * display items or JSON. addAnimation() fixes an animation's start and end values, starts a timer
 * on the main run loop and stores an entry; the timer later finds the entry by id and finishes it.
 * render() reads opacity and rotation through presentationValue(), which prefers animations to
 * stored values, while json() writes the stored values and lists the animations beside them. Both
 * descend through the sublayers recursively, so they depend on addSublayer() refusing cycles.
 * Subclasses join in through modelValue(), renderContent() and describeContent().
 */
#include "platform/graphics/Layer.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace quarvel::graphics {

// Lives behind a shared_ptr so that timer callbacks can hold it weakly and notice when it is gone.
struct Layer::AnimationStore {
    struct Entry {
        // Tells an animation apart from a later one under the same key, so a timer can only finish
        // the entry it was started for.
        std::uint64_t id = 0;
        AnimationState state;
        std::function<void(bool)> completion;
        platform::TimerHandle timer;
    };
    std::vector<Entry> entries; // in the order they were added
    std::uint64_t nextId = 1;

    // At most one entry matches, because addAnimation() discards the old holder of a key before it
    // adds the new one.
    std::vector<Entry>::iterator find(std::string_view key) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const Entry& e) { return e.state.key == key; });
    }

    // Takes the entry out; an unfinished animation learns on the next turn that it was cut.
    void discard(std::vector<Entry>::iterator entry) {
        entry->timer.cancel();
        // A finished entry that was kept has already reported true, so it must not report again.
        if (!entry->state.finished && entry->completion) {
            // Posted instead of called here, because a completion may add or remove animations and
            // would then change the vector while this erase, or the loop in removeAllAnimations(),
            // is under way. The posted task owns the function, so it does not need the layer.
            platform::RunLoop::main().async(
                [completion = std::move(entry->completion)] { completion(false); });
        }
        entries.erase(entry);
    }

    static void complete(const std::weak_ptr<AnimationStore>& weakStore, std::uint64_t id) {
        const auto store = weakStore.lock();
        if (!store) {
            return;
        }
        const auto entry = std::find_if(store->entries.begin(), store->entries.end(),
                                        [&](const Entry& e) { return e.id == id; });
        if (entry == store->entries.end()) {
            return;
        }
        entry->state.finished = true;
        // Moved out first, since the erase below destroys the entry. After the completion has been
        // called, the iterator must not be used either: adding an animation can reallocate the
        // vector.
        auto completion = std::move(entry->completion);
        if (entry->state.removedOnCompletion) {
            store->entries.erase(entry);
        }
        // Last, so that the completion may add the next animation under the same key.
        if (completion) {
            completion(true);
        }
    }
};

Layer::Layer() : animations_(std::make_shared<AnimationStore>()) {}

Layer::~Layer() {
    for (auto& entry : animations_->entries) {
        entry.timer.cancel();
    }
}

void Layer::setOpacity(double opacity) {
    // std::clamp would pass NaN through, as every comparison with it is false, so NaN is turned
    // into 0 first.
    opacity_ = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
}

void Layer::setRotation(double radians) {
    if (std::isfinite(radians)) {
        rotation_ = radians;
    }
}

bool Layer::addSublayer(std::shared_ptr<Layer> layer) {
    // The new layer's subtree is searched for this layer: if A holds B, then B.addSublayer(A)
    // finds B below A and returns false.
    if (!layer || layer->contains(*this)) {
        return false;
    }
    sublayers_.push_back(std::move(layer));
    return true;
}

bool Layer::removeSublayer(const Layer& layer) {
    // Compares addresses, not names, and takes out the first match only. If the list held the last
    // reference, the erase destroys the layer and the caller's reference dangles.
    const auto found = std::find_if(sublayers_.begin(), sublayers_.end(),
                                    [&](const auto& sublayer) { return sublayer.get() == &layer; });
    if (found == sublayers_.end()) {
        return false;
    }
    sublayers_.erase(found);
    return true;
}

std::size_t Layer::removeSublayers(std::string_view name) {
    return std::erase_if(sublayers_,
                         [&](const auto& sublayer) { return sublayer->name() == name; });
}

bool Layer::contains(const Layer& layer) const {
    if (&layer == this) {
        return true;
    }
    return std::any_of(sublayers_.begin(), sublayers_.end(),
                       [&](const auto& sublayer) { return sublayer->contains(layer); });
}

std::string Layer::addAnimation(BasicAnimation animation, std::string key) {
    auto& loop = platform::RunLoop::main();
    AnimationStore& store = *animations_;
    const std::uint64_t id = store.nextId++;
    // The id counter also advances for animations with a key of their own, so the first unnamed
    // one after two named ones becomes "animation-3".
    if (key.empty()) {
        key = "animation-" + std::to_string(id);
    }
    if (const auto old = store.find(key); old != store.entries.end()) {
        store.discard(old);
    }
    const double duration =
        std::isfinite(animation.duration) && animation.duration > 0 ? animation.duration : 0.0;
    // Missing or non-finite ends take the stored value as it is now; later setter calls do not
    // change them. With opacity 1, a fromValue of 0 and no toValue, the animation runs from 0 to
    // 1.
    const double model = modelValue(animation.property);
    const auto resolved = [&](const std::optional<double>& value) {
        return value && std::isfinite(*value) ? *value : model;
    };

    AnimationStore::Entry entry;
    entry.id = id;
    entry.state = {key,
                   animation.property,
                   resolved(animation.fromValue),
                   resolved(animation.toValue),
                   duration,
                   loop.now(),
                   animation.timing,
                   animation.removedOnCompletion,
                   animation.fillForwards,
                   false};
    entry.completion = std::move(animation.completion);
    // The callback captures the store weakly and the id, not the layer, so a pending timer does
    // not keep a destroyed layer's animations alive. A duration of 0 takes this route too.
    entry.timer = loop.asyncAfter(duration, [weakStore = std::weak_ptr(animations_), id] {
        AnimationStore::complete(weakStore, id);
    });
    store.entries.push_back(std::move(entry));
    return key;
}

void Layer::removeAnimation(std::string_view key) {
    if (const auto entry = animations_->find(key); entry != animations_->entries.end()) {
        animations_->discard(entry);
    }
}

void Layer::removeAllAnimations() {
    // Goes from the front, so the unfinished completions are posted in the order the animations
    // were added.
    while (!animations_->entries.empty()) {
        animations_->discard(animations_->entries.begin());
    }
}

std::optional<AnimationState> Layer::animation(std::string_view key) const {
    const auto entry = animations_->find(key);
    if (entry == animations_->entries.end()) {
        return std::nullopt;
    }
    return entry->state;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : animations_->entries) {
        keys.push_back(entry.state.key);
    }
    return keys;
}

double Layer::modelValue(AnimatedProperty property) const {
    switch (property) {
    case AnimatedProperty::opacity:
        return opacity_;
    case AnimatedProperty::rotation:
        return rotation_;
    case AnimatedProperty::strokeEnd:
        // A plain layer stores no stroke end; it reports the 1 below, a fully drawn stroke.
        // ShapeLayer overrides this.
        break;
    }
    return 1;
}

double Layer::presentationValue(AnimatedProperty property) const {
    const double now = platform::RunLoop::main().now();
    // Walks from the newest entry to the oldest. An entry whose valueAt() gives nothing at this
    // moment is passed over, so an older animation of the same property can still show through.
    for (auto entry = animations_->entries.rbegin(); entry != animations_->entries.rend();
         ++entry) {
        if (entry->state.property != property) {
            continue;
        }
        if (const auto value = entry->state.valueAt(now)) {
            return *value;
        }
    }
    return modelValue(property);
}

void Layer::render(std::vector<DisplayItem>& items) const {
    if (hidden_) {
        return;
    }
    const double halfWidth = frame_.width() / 2;
    const double halfHeight = frame_.height() / 2;
    GroupItem group;
    group.name = name_;
    // Clamped again, because animation ends are only checked for being finite: an animation to 1.5
    // would otherwise leave the range that setOpacity() keeps.
    group.opacity = std::clamp(presentationValue(AnimatedProperty::opacity), 0.0, 1.0);
    // Turns the layer about its centre, not its corner. For a frame at (10, 20) sized 100 by 50
    // the translations are (60, 45) and (-50, -25); without rotation they add up to (10, 20), the
    // frame's origin.
    group.transform =
        AffineTransform::translation(frame_.minX() + halfWidth, frame_.minY() + halfHeight)
            .rotatedBy(presentationValue(AnimatedProperty::rotation))
            .translatedBy(-halfWidth, -halfHeight);
    if (backgroundColor_) {
        group.items.push_back({PathItem{Path::rectangle(bounds()), {}, backgroundColor_, {}, 1}});
    }
    // The order of the pushes is the painting order: background, own content, then sublayers.
    renderContent(group.items);
    for (const auto& sublayer : sublayers_) {
        sublayer->render(group.items);
    }
    items.push_back({std::move(group)});
}

DisplayList Layer::renderedDisplayList() const {
    // Sized to the frame's far corner, because the item keeps its offset in the superlayer: a
    // frame at (10, 20) sized 100 by 50 gives 110 by 70. A hidden layer yields a list without
    // items.
    DisplayList list({frame_.maxX(), frame_.maxY()});
    std::vector<DisplayItem> items;
    render(items);
    for (auto& item : items) {
        list.add(std::move(item));
    }
    return list;
}

void Layer::renderContent(std::vector<DisplayItem>&) const {}

void Layer::describeContent(nlohmann::json&, InterfaceStyle) const {}

nlohmann::json Layer::json(InterfaceStyle style) const {
    // Read once, so that the elapsed times of this layer's animations refer to the same instant.
    // For a finished animation that was kept, the elapsed time goes on growing past its duration.
    const double now = platform::RunLoop::main().now();
    nlohmann::json animations = nlohmann::json::array();
    for (const auto& entry : animations_->entries) {
        const AnimationState& a = entry.state;
        animations.push_back({{"key", a.key},
                              {"keyPath", propertyKeyPath(a.property)},
                              {"from", a.from},
                              {"to", a.to},
                              {"duration", a.duration},
                              {"elapsed", now - a.beginTime},
                              {"timing", timingName(a.timing)},
                              {"removedOnCompletion", a.removedOnCompletion},
                              {"fillForwards", a.fillForwards},
                              {"finished", a.finished}});
    }
    nlohmann::json sublayers = nlohmann::json::array();
    for (const auto& sublayer : sublayers_) {
        sublayers.push_back(sublayer->json(style));
    }
    // The JSON library makes an object of a braced list of pairs that each start with a string,
    // and an array of other lists, so "frame" becomes [x, y, width, height].
    nlohmann::json out = {
        {"kind", "layer"},
        {"name", name_},
        {"frame", {frame_.minX(), frame_.minY(), frame_.width(), frame_.height()}},
        {"opacity", opacity_},
        {"rotation", rotation_},
        {"hidden", hidden_},
        {"backgroundColor", colorJson(backgroundColor_, style)},
        {"masksToBounds", masksToBounds_},
        {"shadow",
         {{"color", shadow_.color.resolved(style).cssText()},
          {"opacity", shadow_.opacity},
          {"offset", {shadow_.offset.width, shadow_.offset.height}},
          {"radius", shadow_.radius}}},
        {"animations", std::move(animations)},
        {"sublayers", std::move(sublayers)}};
    // Runs last, so that a subclass can overwrite entries such as "kind" as well as add its own.
    describeContent(out, style);
    return out;
}

} // namespace quarvel::graphics
