/*
 * Builds Font values by routes that treat bad input differently. systemFont and preferredFont
 * always yield a font, with 17 points standing in for an unusable size, while named yields nothing
 * when the name is not in the fixed table or the size is unusable. The weight travels as data on
 * the value, and fontWeightName gives the text that PropertyWriter::font writes for it.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarvel::ui {

namespace {

// Fonts the client ships; a name outside this list does not exist on this platform.
constexpr std::array<std::string_view, 12> kInstalledFonts{
    "Avenir-Book",          "Avenir-Medium",       "Avenir-Heavy",  "Avenir-Black",
    "Avenir-Light",         "Avenir-Roman",        "HelveticaNeue", "HelveticaNeue-Bold",
    "HelveticaNeue-Medium", "HelveticaNeue-Light", "Menlo-Regular", "Courier",
};

// Not an entry of kInstalledFonts, so named("System", 17) gives nullopt; this font is obtained
// through systemFont.
constexpr const char* kSystemFontName = "System";

} // namespace

Font Font::systemFont(double size, FontWeight weight) {
    // NaN fails every comparison, so the negated test catches it along with zero and negatives;
    // infinity passes that test and needs isfinite.
    if (!(size > 0) || !std::isfinite(size)) {
        size = 17;
    }
    return Font{kSystemFontName, size, weight};
}

Font Font::preferredFont(TextStyle style) {
    switch (style) {
    case TextStyle::Title1:
        return systemFont(28);
    case TextStyle::Title2:
        return systemFont(22);
    case TextStyle::Title3:
        return systemFont(20);
    case TextStyle::Headline:
        return systemFont(17, FontWeight::Semibold);
    case TextStyle::Body:
        return systemFont(17);
    case TextStyle::Callout:
        return systemFont(16);
    case TextStyle::Subheadline:
        return systemFont(15);
    case TextStyle::Footnote:
        return systemFont(13);
    case TextStyle::Caption1:
        return systemFont(12);
    }
    // Reached only by a value outside the enumerators, which gets the same font as Body.
    return systemFont(17);
}

bool Font::isInstalled(std::string_view name) {
    return std::find(kInstalledFonts.begin(), kInstalledFonts.end(), name) != kInstalledFonts.end();
}

std::optional<Font> Font::named(std::string_view name, double size) {
    if (!isInstalled(name) || !(size > 0) || !std::isfinite(size)) {
        return std::nullopt;
    }
    return Font{std::string(name), size, FontWeight::Regular};
}

const char* fontWeightName(FontWeight weight) {
    switch (weight) {
    case FontWeight::Regular:
        return "regular";
    case FontWeight::Medium:
        return "medium";
    case FontWeight::Semibold:
        return "semibold";
    case FontWeight::Bold:
        return "bold";
    }
    return "regular";
}

} // namespace quarvel::ui
