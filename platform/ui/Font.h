#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarvel::ui {

enum class FontWeight { Regular, Medium, Semibold, Bold };

enum class TextStyle {
    Title1,
    Title2,
    Title3,
    Headline,
    Body,
    Callout,
    Subheadline,
    Footnote,
    Caption1
};

// A font by family name and point size. Only names in the registry of installed fonts can be
// created by name; everything else falls back the way the caller decides.
struct Font {
    std::string name;
    double size = 17;
    FontWeight weight = FontWeight::Regular;

    static Font systemFont(double size, FontWeight = FontWeight::Regular);
    static Font preferredFont(TextStyle);
    // The font every label, button and field starts with.
    static Font defaultFont() { return systemFont(17); }
    // nullopt when no font of that name is installed (or the size is not a positive number).
    static std::optional<Font> named(std::string_view name, double size);
    static bool isInstalled(std::string_view name);

    friend bool operator==(const Font&, const Font&) = default;
};

const char* fontWeightName(FontWeight);

} // namespace quarvel::ui
