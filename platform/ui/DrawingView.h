#pragma once

#include "platform/graphics/DisplayList.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quarvel::graphics {
class Layer;
}

namespace quarvel::ui {

// A view that paints its own content, in the manner of a view's draw(rect): the content is drawn
// into a drawing context the size of the view, kept, and drawn again only after setNeedsDisplay()
// or a change of size. On top of it the view may show a tree of graphics layers (shape layers
// with animations), which the client plays itself.
class DrawingView : public View {
public:
    // Receives a context the size of the view and the rectangle to fill (the view's bounds).
    using DrawHandler =
        std::function<void(graphics::DrawingContext& context, const graphics::Rect& rect)>;

    DrawingView();
    ~DrawingView() override;

    // Replaces the handler and marks the content for drawing.
    void setDrawHandler(DrawHandler handler);
    void setNeedsDisplay() { needsDisplay_ = true; }
    // True after setNeedsDisplay() and when the size differs from the last drawing's.
    bool needsDisplay() const;
    // Draws now when needed. The display calls this (through serialisation) before each
    // snapshot, so a view never shows stale content.
    void displayIfNeeded() const;
    // What the last drawing recorded, drawn first when needed. A view without a positive size
    // draws nothing.
    const graphics::DisplayList& displayList() const;
    // How many times the content was drawn.
    int drawCount() const { return drawCount_; }

    // The layers shown above the drawn content, in the view's coordinates; null for none.
    const std::shared_ptr<graphics::Layer>& layerTree() const { return layerTree_; }
    void setLayerTree(std::shared_ptr<graphics::Layer> layer) { layerTree_ = std::move(layer); }

    // "svg": the drawn content as SVG text ("" when nothing was drawn); "layers": the layer tree
    // with model values and its animations (seconds elapsed, capped at the duration), or null.
    void serializeProperties(PropertyWriter& writer) const override;

protected:
    // Paints the content; the base calls the draw handler.
    virtual void draw(graphics::DrawingContext& context, const graphics::Rect& rect) const;

private:
    DrawHandler handler_;
    mutable bool needsDisplay_ = true;
    mutable std::optional<Size> drawnSize_;
    mutable graphics::DisplayList displayList_;
    // The drawing as SVG, in the appearance it was last written for.
    mutable std::optional<std::pair<graphics::InterfaceStyle, std::string>> svg_;
    mutable bool blank_ = false; // nothing drawable: the SVG stays empty
    mutable int drawCount_ = 0;
    std::shared_ptr<graphics::Layer> layerTree_;
};

} // namespace quarvel::ui
