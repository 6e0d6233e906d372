#include "platform/ui/DrawingView.h"

#include "platform/graphics/Layer.h"
#include "platform/ui/PropertyWriter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace quarvel::ui {

namespace {

bool drawable(const Size& size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 &&
           size.height > 0;
}

// An animation that has run its course reports its duration as elapsed, so the tree (and with
// it the snapshot) stops changing once every animation has ended.
void capElapsed(nlohmann::json& layer) {
    if (auto animations = layer.find("animations"); animations != layer.end()) {
        for (auto& animation : *animations) {
            const double duration = animation.value("duration", 0.0);
            const double elapsed = animation.value("elapsed", 0.0);
            if (std::isfinite(duration) && std::isfinite(elapsed)) {
                animation["elapsed"] = std::clamp(elapsed, 0.0, std::max(duration, 0.0));
            }
        }
    }
    if (auto sublayers = layer.find("sublayers"); sublayers != layer.end()) {
        for (auto& sublayer : *sublayers) {
            capElapsed(sublayer);
        }
    }
}

} // namespace

DrawingView::DrawingView() : View(ViewKind::Drawing) {}

DrawingView::~DrawingView() = default;

void DrawingView::setDrawHandler(DrawHandler handler) {
    handler_ = std::move(handler);
    needsDisplay_ = true;
}

bool DrawingView::needsDisplay() const {
    return needsDisplay_ || drawnSize_ != bounds().size;
}

void DrawingView::displayIfNeeded() const {
    if (!needsDisplay()) {
        return;
    }
    const Size size = bounds().size;
    // Cleared before drawing: a handler that asks for another drawing gets it next time.
    needsDisplay_ = false;
    drawnSize_ = size;
    if (!drawable(size)) {
        displayList_ = graphics::DisplayList();
        svg_.emplace(graphics::InterfaceStyle::Light, std::string());
        blank_ = true;
        return;
    }
    graphics::DrawingContext context({size.width, size.height});
    draw(context, graphics::Rect::make(0, 0, size.width, size.height));
    displayList_ = context.takeDisplayList();
    svg_.reset();
    blank_ = false;
    ++drawCount_;
}

const graphics::DisplayList& DrawingView::displayList() const {
    displayIfNeeded();
    return displayList_;
}

void DrawingView::draw(graphics::DrawingContext& context, const graphics::Rect& rect) const {
    if (handler_) {
        // A copy: the handler may replace itself while it runs.
        const DrawHandler handler = handler_;
        handler(context, rect);
    }
}

void DrawingView::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    displayIfNeeded();
    // System colours follow the appearance the window is written in.
    const auto style = writer.interfaceStyle();
    if (!blank_ && (!svg_ || svg_->first != style)) {
        svg_.emplace(style, displayList_.svg(style));
    }
    writer.text("svg", svg_->second);
    if (layerTree_) {
        auto tree = layerTree_->json(style);
        capElapsed(tree);
        writer.json("layers", tree);
    } else {
        writer.null("layers");
    }
}

} // namespace quarvel::ui
