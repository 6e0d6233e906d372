// stackImagesVertically: the pieces of a captured solution joined into one PNG.
#include "presentation/SolutionCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <png.h>

namespace quarvel {

namespace {

struct Pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

std::optional<Pixels> decodePng(const std::vector<std::uint8_t>& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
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

std::uint32_t pixelsOf(double points, double scale) {
    const double pixels = std::round(points * scale);
    return pixels > 0 && std::isfinite(pixels) ? static_cast<std::uint32_t>(pixels) : 0;
}

// PNG's own limit on a side, and a bound on the memory of the joined picture (about 256 MB).
constexpr std::uint64_t kMaximumSide = 0x7fffffff;
constexpr std::uint64_t kMaximumPixels = 64ULL * 1024 * 1024;

} // namespace

std::optional<graphics::Image> stackImagesVertically(const std::vector<graphics::Image>& images) {
    if (images.empty()) {
        return std::nullopt;
    }
    // The pieces come from one screen, so they share its scale.
    const double scale = images.front().scale > 0 ? images.front().scale : 1;
    std::vector<Pixels> pieces;
    pieces.reserve(images.size());
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    for (const auto& image : images) {
        Pixels piece;
        if (image.bytes.empty()) {
            piece.width = pixelsOf(image.size.width, scale);
            piece.height = pixelsOf(image.size.height, scale);
        } else if (auto decoded = decodePng(image.bytes)) {
            piece = std::move(*decoded);
        } else {
            continue; // not a picture: left out
        }
        width = std::max<std::uint64_t>(width, piece.width);
        height += piece.height;
        pieces.push_back(std::move(piece));
    }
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
    for (const auto& piece : pieces) {
        const std::size_t rowBytes = static_cast<std::size_t>(piece.width) * 4;
        if (!piece.rgba.empty()) {
            for (std::uint32_t row = 0; row < piece.height; ++row) {
                std::memcpy(joined.rgba.data() + (y + row) * stride,
                            piece.rgba.data() + row * rowBytes, rowBytes);
            }
        }
        y += piece.height;
    }
    auto bytes = encodePng(joined);
    if (!bytes) {
        return std::nullopt;
    }
    graphics::Image result;
    result.size = {static_cast<double>(width) / scale, static_cast<double>(height) / scale};
    result.scale = scale;
    result.mimeType = "image/png";
    result.bytes = std::move(*bytes);
    return result;
}

} // namespace quarvel
