#pragma once

#include "platform/graphics/ImageRendering.h"
#include "platform/ui/Geometry.h"

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace quarvel {

namespace ui {
class TableView;
class View;
} // namespace ui

using ImageCallback = std::function<void(std::optional<graphics::Image>)>;

// Renders the view as it is shown now, from its top-left corner, cut to the rectangle's size
// (the rectangle's origin is not used). The display draws it; `done` runs on the main loop with
// none when rendering fails.
void screenshotForCroppingRect(const ui::View& view, ui::Rect rect, ImageCallback done);
// The view as a whole.
void screenshot(const ui::View& view, ImageCallback done);

// Joins the images top to bottom, each at the left edge, into one picture as wide as the widest
// and as high as all of them; none for an empty list. An image without bytes stands for a
// transparent block of its size.
std::optional<graphics::Image> stackImagesVertically(const std::vector<graphics::Image>& images);

// A piece of a joined picture: the part of a source inside the rectangle (in the source's
// points; none for the whole source), or without a source a transparent block of the
// rectangle's size.
struct ImagePiece {
    std::optional<std::size_t> source;
    std::optional<ui::Rect> rect;
};
// Joins the pieces top to bottom like stackImagesVertically, decoding each source once. The
// joined picture has the first source's scale (`scale` without sources). Pieces whose source
// is no picture, or whose rectangle misses it, are left out.
std::optional<graphics::Image> stackImagePieces(const std::vector<graphics::Image>& sources,
                                                const std::vector<ImagePiece>& pieces,
                                                double scale);

// Captures a whole table: the table header, then per section its header, its rows and its
// footer, stacked. The display draws the table's whole content at once (in parts as tall as a
// browser canvas allows) and says where each piece lies; the pieces are cut out of it. With
// chart rows the capture waits 2 seconds so their drawing settles. None for the header and
// footer sets means every section. `done` runs on the main loop.
void contentScreenshot(std::shared_ptr<ui::TableView> table,
                       std::optional<std::set<int>> headerSections,
                       std::optional<std::set<int>> footerSections, ImageCallback done);

// Awaits a callback-style operation inside a main-loop task: `start` gets the callback that
// resumes the task with the value. The callback must run later on the main loop, not inside
// `start`.
template <class T>
class CallbackAwaiter {
public:
    using Start = std::function<void(std::function<void(T)>)>;
    explicit CallbackAwaiter(Start start) : start_(std::move(start)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        start_([this, handle](T value) {
            result_.emplace(std::move(value));
            handle.resume();
        });
    }
    T await_resume() { return std::move(*result_); }

private:
    Start start_;
    std::optional<T> result_;
};

} // namespace quarvel
