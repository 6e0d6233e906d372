// stackImagesVertically: the pieces of a captured solution joined into one PNG.
#include "presentation/SolutionCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <png.h>

namespace quarvel {

namespace {

// Rows run from top to bottom without padding, four bytes to a pixel, so rgba holds width * height
// * 4 bytes. The copying in stackImagePieces relies on this.
struct Pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

std::optional<Pixels> decodePng(const std::vector<std::uint8_t>& bytes) {
    // libpng's simplified interface requires a zeroed structure with its version set before the
    // first call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    // Asks libpng to convert whatever the file holds to 8-bit RGBA. It must be set before
    // PNG_IMAGE_SIZE, which computes the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    Pixels pixels;
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return pixels;
}

std::optional<std::vector<std::uint8_t>> encodePng(const Pixels& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = pixels.width;
    image.height = pixels.height;
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST; // a shared picture is written once; speed matters more
    png_alloc_size_t size = 0;
    // With no buffer, this call only works out the encoded size; the second call writes into a
    // buffer of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.rgba.data(), 0, nullptr)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.rgba.data(), 0,
                                   nullptr)) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

// Halves round away from zero: 10.5 points at scale 3 are 31.5, hence 32 pixels. Negative values,
// NaN and infinity give 0.
std::uint32_t pixelsOf(double points, double scale) {
    const double pixels = std::round(points * scale);
    return pixels > 0 && std::isfinite(pixels) ? static_cast<std::uint32_t>(pixels) : 0;
}

// PNG's own limit on a side, and a bound on the memory of the joined picture (about 256 MB).
constexpr std::uint64_t kMaximumSide = 0x7fffffff;
// The limit itself is still accepted: a picture 1024 pixels wide may be 65536 tall.
constexpr std::uint64_t kMaximumPixels = 64ULL * 1024 * 1024;

} // namespace

// First decodes the sources, then turns the pieces into placed parts while adding up the size, and
// only then allocates and copies. The result is as wide as its widest part; narrower ones sit at
// the left with transparency beside them. Pixels are never resampled, even where sources differ in
// scale.
std::optional<graphics::Image> stackImagePieces(const std::vector<graphics::Image>& sources,
                                                const std::vector<ImagePiece>& pieces,
                                                double scale) {
    // The first source's scale wins over the argument, which counts only when there are no sources
    // or that scale is not positive.
    if (!sources.empty() && sources.front().scale > 0) {
        scale = sources.front().scale;
    }
    // Written as a negation so that NaN, which fails every comparison, also falls back to 1.
    if (!(scale > 0) || !std::isfinite(scale)) {
        scale = 1;
    }
    // Each source is decoded once, however many pieces come from it.
    std::vector<std::optional<Pixels>> decoded;
    decoded.reserve(sources.size());
    for (const auto& source : sources) {
        // A failed decode still takes its slot, so the indexes in the pieces keep matching the
        // sources. The vector must not change after this loop, as the placed parts point into it.
        decoded.push_back(decodePng(source.bytes));
    }
    struct Placed {
        const Pixels* source = nullptr; // none: transparent
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    std::vector<Placed> placed;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    for (const auto& piece : pieces) {
        Placed part;
        // A piece without a source is a transparent gap of its rectangle's size; without a
        // rectangle either, it has no size and is skipped.
        if (!piece.source) {
            if (!piece.rect) {
                continue;
            }
            part.width = pixelsOf(piece.rect->width(), scale);
            part.height = pixelsOf(piece.rect->height(), scale);
        } else {
            if (*piece.source >= decoded.size() || !decoded[*piece.source]) {
                continue; // not a picture: left out
            }
            const Pixels& source = *decoded[*piece.source];
            part.source = &source;
            part.width = source.width;
            part.height = source.height;
            if (piece.rect) {
                // The part of the source inside the rectangle, in the source's own pixels.
                const double sourceScale =
                    sources[*piece.source].scale > 0 ? sources[*piece.source].scale : scale;
                // Edges are rounded one by one, not the width, so two pieces that share an edge
                // meet without gap or overlap. Each is also kept within the source: at scale 3, a
                // rectangle from 10 to 120 points on a 300-pixel-wide source gives left 30 and
                // right 300, since 360 is cut, and so a width of 270.
                const auto edge = [sourceScale](double points, std::uint32_t limit) {
                    return std::min<std::uint32_t>(pixelsOf(points, sourceScale), limit);
                };
                const std::uint32_t left = edge(piece.rect->minX(), source.width);
                const std::uint32_t top = edge(piece.rect->minY(), source.height);
                const std::uint32_t right = edge(piece.rect->maxX(), source.width);
                const std::uint32_t bottom = edge(piece.rect->maxY(), source.height);
                // Drops rectangles that cover nothing of the source, and keeps the unsigned
                // subtractions below from wrapping.
                if (right <= left || bottom <= top) {
                    continue;
                }
                part.x = left;
                part.y = top;
                part.width = right - left;
                part.height = bottom - top;
            }
        }
        width = std::max<std::uint64_t>(width, part.width);
        height += part.height;
        placed.push_back(part);
    }
    // The sides are tested before the product, so the multiplication cannot overflow 64 bits. All
    // this happens before the large allocation.
    if (width == 0 || height == 0 || width > kMaximumSide || height > kMaximumSide ||
        width * height > kMaximumPixels) {
        return std::nullopt;
    }
    Pixels joined;
    joined.width = static_cast<std::uint32_t>(width);
    joined.height = static_cast<std::uint32_t>(height);
    joined.rgba.assign(static_cast<std::size_t>(width * height * 4), 0); // transparent
    std::size_t y = 0;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (const auto& part : placed) {
        if (part.source) {
            const std::size_t sourceStride = static_cast<std::size_t>(part.source->width) * 4;
            const std::size_t rowBytes = static_cast<std::size_t>(part.width) * 4;
            for (std::uint32_t row = 0; row < part.height; ++row) {
                // Copies row by row because a part's source and the joined picture have different
                // strides in general.
                std::memcpy(joined.rgba.data() + (y + row) * stride,
                            part.source->rgba.data() + (part.y + row) * sourceStride +
                                static_cast<std::size_t>(part.x) * 4,
                            rowBytes);
            }
        }
        // Gaps advance too; their rows keep the zero fill.
        y += part.height;
    }
    auto bytes = encodePng(joined);
    if (!bytes) {
        return std::nullopt;
    }
    graphics::Image result;
    // The size is given in points: 1170 by 3000 pixels at scale 3 become 390 by 1000.
    result.size = {static_cast<double>(width) / scale, static_cast<double>(height) / scale};
    result.scale = scale;
    result.mimeType = "image/png";
    result.bytes = std::move(*bytes);
    return result;
}

std::optional<graphics::Image> stackImagesVertically(const std::vector<graphics::Image>& images) {
    if (images.empty()) {
        return std::nullopt;
    }
    // The pieces come from one screen, so they share its scale.
    const double scale = images.front().scale > 0 ? images.front().scale : 1;
    std::vector<graphics::Image> sources;
    std::vector<ImagePiece> pieces;
    for (const auto& image : images) {
        // An image without bytes becomes a gap of its own size, whereas one whose bytes cannot be
        // decoded is left out without a gap.
        if (image.bytes.empty()) {
            pieces.push_back({std::nullopt, ui::Rect{{}, image.size}});
        } else {
            // The size before the push is the index the image is about to get, so these two lines
            // must keep their order.
            pieces.push_back({sources.size(), std::nullopt});
            sources.push_back(image);
        }
    }
    for (auto& source : sources) {
        // stackImagePieces takes its scale from the first source, which is not the first image
        // when that one is a gap. Setting it on all sources keeps gaps and result on the same
        // scale.
        source.scale = scale;
    }
    return stackImagePieces(sources, pieces, scale);
}

} // namespace quarvel
