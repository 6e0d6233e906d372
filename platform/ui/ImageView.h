#pragma once

#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace quarvel::ui {

// An image by name: a picture of the application's resources or a symbol of the icon set.
struct ImageName {
    std::string name;
    bool isSymbol = false;

    static ImageName resource(std::string name) { return ImageName{std::move(name), false}; }
    static ImageName symbol(std::string name) { return ImageName{std::move(name), true}; }
    friend bool operator==(const ImageName&, const ImageName&) = default;
};

class PropertyWriter;
void writeImageName(PropertyWriter& writer, const char* key, const std::optional<ImageName>& image);

class ImageView : public View {
public:
    ImageView() : View(ViewKind::ImageView) {}
    explicit ImageView(std::optional<ImageName> image) : ImageView() { image_ = std::move(image); }

    // Absent means no picture.
    const std::optional<ImageName>& image() const { return image_; }
    void setImage(std::optional<ImageName> image) { image_ = std::move(image); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    // Rotation in radians about the view's centre; non-finite values are ignored.
    double rotationAngle() const { return rotationAngle_; }
    void setRotationAngle(double radians);

    void serializeProperties(PropertyWriter& writer) const override;

private:
    std::optional<ImageName> image_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    double rotationAngle_ = 0;
};

} // namespace quarvel::ui
