/*
 * Holds the image view's checked rotation setter and writes its state after the properties of the
 * base View. writeImageName is a free function, so other views can write an optional image in the
 * same form.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/PropertyWriter.h"

#include <cmath>

namespace quarvel::ui {

void writeImageName(PropertyWriter& writer, const char* key,
                    const std::optional<ImageName>& image) {
    if (!image) {
        writer.null(key);
        return;
    }
    writer.beginObject(key);
    writer.text("name", image->name);
    writer.flag("symbol", image->isSymbol);
    writer.endObject();
}

void ImageView::setRotationAngle(double radians) {
    // A rejected angle leaves the previous one in place. Accepted angles are not reduced to one
    // turn: 7 stays 7.
    if (std::isfinite(radians)) {
        rotationAngle_ = radians;
    }
}

void ImageView::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writeImageName(writer, "image", image_);
    writer.text("contentMode", contentModeName(contentMode_));
    writer.number("rotationAngle", rotationAngle_);
}

} // namespace quarvel::ui
