#pragma once

#include "platform/graphics/ImageRendering.h"
#include "platform/ui/Geometry.h"

#include <coroutine>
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

// Captures a whole table piece by piece: the table header, then per section its header, each
// row scrolled into view (chart rows after a 2-second pause so their drawing settles) and its
// footer, restoring the scroll position after each piece, and stacks the pieces. None for the
// header and footer sets means every section. `done` runs on the main loop.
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
