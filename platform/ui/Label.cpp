/*
 * Writes the state of plain and LaTeX labels, each after the base View's properties. ToastView
 * adds no properties of its own and is written as a Label.
 */
#include "platform/ui/Label.h"

#include "platform/ui/PropertyWriter.h"

#include <cmath>

namespace quarvel::ui {

void Label::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.text("text", text_);
    writer.color("textColor", textColor_);
    writer.font("font", font_);
    writer.text("textAlignment", textAlignmentName(textAlignment_));
    writer.integer("numberOfLines", numberOfLines_);
    writer.flag("adjustsFontSizeToFitWidth", adjustsFontSizeToFitWidth_);
    // Only where set: most labels have none, and every snapshot carries every label.
    if (marksSubscripts_) {
        // A missing key therefore means false to whoever reads the snapshot.
        writer.flag("marksSubscripts", true);
    }
}

void LatexLabel::setFontSize(double size) {
    // Unlike Font::systemFont, which falls back to 17, a bad size here keeps the last good one, at
    // first kDefaultFontSize.
    if (size > 0 && std::isfinite(size)) {
        fontSize_ = size;
    }
}

void LatexLabel::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.text("latex", latex_);
    writer.number("fontSize", fontSize_);
    writer.color("textColor", textColor_);
    writer.text("textAlignment", textAlignmentName(textAlignment_));
}

} // namespace quarvel::ui
