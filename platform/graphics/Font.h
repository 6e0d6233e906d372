#pragma once

#include "platform/graphics/Geometry.h"

#include <string>
#include <string_view>

namespace quarvel::graphics {

struct Font {
    // "system" stands for the platform's user-interface face.
    std::string name = "system";
    double size = 17;
    bool bold = false;

    static Font system(double size) { return {"system", size, false}; }
    static Font boldSystem(double size) { return {"system", size, true}; }
    friend bool operator==(const Font&, const Font&) = default;
};

// Estimated size of `text` laid out in `font`, deterministic on every machine (the real glyph
// widths are known only to the browser that draws the text). Width per code point, in em:
//   space 0.28; "ijl|!.,:;'`" 0.25; "frtI()[]{}\"-/" 0.35; digits 0.56; "mwMW" 0.85;
//   other upper-case letters 0.66; other lower-case letters 0.52; other ASCII 0.6;
//   combining marks 0; East Asian wide characters and emoji 1.0; anything else 0.6.
// Bold text is 5 % wider. Each line ("\n" separated) is 1.2 em high; the width is that of the
// widest line. Bytes that are not valid UTF-8 count 0.6 em each.
Size measureText(std::string_view text, const Font& font);

} // namespace quarvel::graphics
