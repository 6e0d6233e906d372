#pragma once

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::graphics {

// An encoded picture (for example PNG) with its size in points and its pixel scale.
struct Image {
    Size size;
    double scale = 1;
    std::string mimeType;
    std::vector<std::uint8_t> bytes;
    // For a content rendering: where the measured views lie in the target's whole content, in
    // points from its top-left corner (not from the rendered part's).
    std::map<std::string, Rect> regions;
};

// What to render: the display's identifier of a view (or layer tree) and the part of it, from
// its top-left corner, at a pixel scale.
struct ImageRequest {
    std::string targetId;
    Rect rect;
    double scale = 1;
    // Renders the target's whole scrolled content instead of what it shows: the rectangle's
    // origin then selects the part of the content (the display may cut it shorter).
    bool content = false;
    // Views inside the target whose place in the content the image reports.
    std::vector<std::string> measuredIds;
};

using ImageCompletion = std::function<void(std::optional<Image>)>;

// Renders views as images. Only whoever draws can do that (the browser, through the display),
// so the display installs a handler that answers each request later. Without a handler every
// request fails: its completion gets nullopt on the next turn of the main run loop.
class ImageRendering {
public:
    using Handler = std::function<void(const ImageRequest&, ImageCompletion)>;

    static ImageRendering& shared();

    void setHandler(Handler handler);
    bool hasHandler() const;
    // The completion runs once; the handler must call it on the main run loop.
    void request(const ImageRequest& request, ImageCompletion completion);

private:
    mutable std::mutex mutex_;
    Handler handler_;
};

} // namespace quarvel::graphics
