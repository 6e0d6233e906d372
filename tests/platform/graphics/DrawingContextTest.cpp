/*
 * Checks colours, paths, text sizes and the drawing context, mostly against exact text. A
 * DrawingContext turns its calls into items of a display list, which is then written as SVG or
 * JSON, so the expected strings fix number format, attribute order and escaping as well as
 * geometry. Angles are in radians and y grows downwards, which makes a positive turn look
 * clockwise.
 */
#include "platform/graphics/DrawingContext.h"

#include "platform/graphics/Color.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>

namespace quarvel::graphics {
namespace {

constexpr double pi = std::numbers::pi;

// The leading # is optional and letter case does not matter; the text comes back in upper case
// with the # added. Five digits or a letter beyond F give no colour.
TEST(Color, HexTextRoundTripsAndRejectsBadText) {
    struct Row {
        const char* input;
        std::optional<std::string> hex;
    };
    const Row rows[] = {
        {"#FF0000", "#FF0000"},   {"#000cff", "#000CFF"},   {"00E13A", "#00E13A"},
        {"#11223380", "#112233"}, {"#12345", std::nullopt}, {"#GG0000", std::nullopt},
        {"", std::nullopt},       {"#", std::nullopt},
    };
    for (const auto& row : rows) {
        const auto color = Color::fromHex(row.input);
        const std::optional<std::string> actual =
            color ? std::optional(color->hexText()) : std::nullopt;
        EXPECT_EQ(actual, row.hex) << "input " << row.input;
    }
    // hexText leaves alpha out, so the last byte is checked here: 0x80 is 128, and 128 / 255 is
    // about 0.502.
    EXPECT_NEAR(Color::fromHex("#11223380")->alpha, 128 / 255.0, 1e-12);
    EXPECT_EQ(Color::rgba(1, 0, 0, 0.5).cssText(), "rgba(255,0,0,0.5)");
}

TEST(Color, HueSaturationBrightness) {
    // With saturation 0.7 the two weaker channels are 1 - 0.7 = 0.3, and 0.3 * 255 = 76.5 rounds
    // up to 77, which is 4D.
    EXPECT_EQ(Color::hsb(0, 0.7, 1).hexText(), "#FF4D4D");     // light red
    EXPECT_EQ(Color::hsb(1.0 / 3, 1, 1).hexText(), "#00FF00"); // green
    EXPECT_EQ(Color::hsb(1.08, 1, 1).hexText(),
              Color::hsb(0.08, 1, 1).hexText());            // a hue above 1 wraps
    EXPECT_EQ(Color::hsb(0.5, 2, -1).hexText(), "#000000"); // clamped
}

// The sweep is signed, clockwise being positive. An end on the wrong side of the start is shifted
// by a full turn: -pi/2 clockwise becomes -pi/2 + 2 pi = 3 pi/2. Several turns in the right
// direction stop at one, while a full turn against it folds to 0.
TEST(Path, ArcSweepFollowsDirectionAndWraps) {
    struct Row {
        double start, end;
        bool clockwise;
        double sweep;
    };
    const Row rows[] = {
        {0, pi / 2, true, pi / 2},
        {0, -pi / 2, false, -pi / 2},
        {0, -pi / 2, true, 3 * pi / 2},
        {0, pi / 2, false, -3 * pi / 2},
        {0, -2 * pi, false, -2 * pi},
        {0, 2 * pi, true, 2 * pi},
        {0, 6 * pi, true, 2 * pi},
        {0, 2 * pi, false, 0},
        {1, 1, true, 0},
    };
    for (const auto& row : rows) {
        const Path::Arc arc{{0, 0}, 1, row.start, row.end, row.clockwise};
        EXPECT_NEAR(Path::sweepOf(arc), row.sweep, 1e-12)
            << row.start << " -> " << row.end << (row.clockwise ? " cw" : " ccw");
    }
}

TEST(Path, SvgDataOfLinesArcsAndShapes) {
    Path path;
    path.moveTo({0, 0});
    path.lineTo({10, 0});
    path.close();
    EXPECT_EQ(path.svgData(), "M 0 0 L 10 0 Z");

    // Quarter arc counter-clockwise on screen: from (20, 10) up to (10, 0).
    EXPECT_EQ(Path::arc({10, 10}, 10, 0, -pi / 2, false).svgData(), "M 20 10 A 10 10 0 0 0 10 0");
    // A full turn needs two half arcs.
    EXPECT_EQ(Path::arc({0, 0}, 1, 0, 2 * pi, true).svgData(),
              "M 1 0 A 1 1 0 0 1 -1 0 A 1 1 0 0 1 1 0");
    // The centre is (15, 10) and the radii are 15 and 10. The outline is split at its leftmost
    // point because SVG does not draw an arc whose two ends coincide.
    EXPECT_EQ(Path::ellipse(Rect::make(0, 0, 30, 20)).svgData(),
              "M 30 10 A 15 10 0 0 1 0 10 A 15 10 0 0 1 30 10 Z");
    // A negative width is turned round: x = 1 with width -1 covers 0 to 1.
    EXPECT_EQ(Path::rectangle(Rect::make(1, 2, -1, 3)).svgData(), "M 0 2 L 1 2 L 1 5 L 0 5 Z");
    // A line without a current point starts there; a bad radius adds nothing.
    Path loose;
    loose.lineTo({3, 4});
    loose.addArc({0, 0}, -1, 0, 1, true);
    loose.addArc({0, 0}, std::numeric_limits<double>::quiet_NaN(), 0, 1, true);
    EXPECT_EQ(loose.svgData(), "M 3 4");
}

TEST(DrawingContext, SmallDrawingToSvg) {
    DrawingContext context({100, 50});
    context.setStrokeColor(*Color::fromHex("#FF0000"));
    context.setLineWidth(2);
    context.move({0, 0});
    context.addLine({10, 10});
    context.strokePath();
    context.strokePath(); // the current path was used up: nothing more is drawn
    context.setFillColor(Color::rgba(0, 0, 1, 0.5));
    context.fillEllipse(Rect::make(0, 0, 10, 10));
    context.setLineDash(0, {4, 2});
    context.strokePath(Path::arc({50, 25}, 10, 0, pi, true));
    // XML does not allow the control character \x01, and it is missing from the expected text.
    // With no colour in the attributes the text comes out black, not in the blue fill set above.
    const Rect box =
        context.drawText("a<b & \"c\"\x01", Point{5, 6}, {Font::system(12), std::nullopt});

    EXPECT_EQ(context.displayList().items().size(), 4u);
    EXPECT_EQ(box.origin, (Point{5, 6}));
    const std::string svg = context.displayList().svg();
    EXPECT_EQ(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" "
                   "viewBox=\"0 0 100 50\">"
                   "<path d=\"M 0 0 L 10 10\" fill=\"none\" stroke=\"#FF0000\" stroke-width=\"2\"/>"
                   "<path d=\"M 10 5 A 5 5 0 0 1 0 5 A 5 5 0 0 1 10 5 Z\" fill=\"#0000FF\" "
                   "fill-opacity=\"0.5\"/>"
                   "<path d=\"M 60 25 A 10 10 0 0 1 40 25\" fill=\"none\" "
                   "stroke=\"#FF0000\" stroke-width=\"2\" stroke-dasharray=\"4 2\"/>"
                   "<text xml:space=\"preserve\" dominant-baseline=\"text-before-edge\" x=\"5\" "
                   "y=\"6\" font-family=\"system-ui, -apple-system, sans-serif\" font-size=\"12\" "
                   "fill=\"#000000\">a&lt;b &amp; &quot;c&quot;</text></svg>");
}

TEST(DrawingContext, SaveAndRestoreBringBackStyleAndTransform) {
    DrawingContext context({10, 10});
    context.setLineWidth(2);
    context.saveGState();
    context.translateBy(5, 6);
    // The newest transform reaches a point first: (1, 0) is turned to (0, 1) and then moved by (5,
    // 6) to (5, 7).
    context.rotateBy(pi / 2);
    context.setLineWidth(7);
    context.setLineDash(1, {2, 2});
    context.setStrokeColor(Color::white());
    const Point turned = context.ctm().apply({1, 0});
    EXPECT_NEAR(turned.x, 5, 1e-12);
    EXPECT_NEAR(turned.y, 7, 1e-12); // +90° turns the x axis downwards on screen
    context.strokeRect(Rect::make(0, 0, 1, 1));
    context.restoreGState();
    context.restoreGState(); // unbalanced: ignored
    context.strokeRect(Rect::make(0, 0, 1, 1));

    EXPECT_TRUE(context.ctm().isIdentity());
    EXPECT_EQ(context.strokeStyle().width, 2);
    EXPECT_TRUE(context.strokeStyle().dash.empty());
    EXPECT_EQ(context.strokeStyle().color, Color::black());
    const auto& items = context.displayList().items();
    ASSERT_EQ(items.size(), 2u);
    // Width 7 is still there after the restore, so an item holds the style and transform of the
    // moment it was drawn.
    EXPECT_EQ(std::get<PathItem>(items[0].content).stroke->width, 7);
    EXPECT_FALSE(std::get<PathItem>(items[0].content).transform.isIdentity());
    EXPECT_TRUE(std::get<PathItem>(items[1].content).transform.isIdentity());
}

TEST(DrawingContext, InvalidStyleValuesAreIgnored) {
    DrawingContext context({10, 10});
    // A refused value leaves the earlier one in place, here width 1 and no dash. The two patterns
    // fail because one adds up to zero and the other has a negative length.
    context.setLineWidth(-1);
    context.setLineWidth(std::numeric_limits<double>::infinity());
    context.setLineDash(0, {0, 0});
    context.setLineDash(0, {3, -1});
    EXPECT_EQ(context.strokeStyle().width, 1);
    EXPECT_TRUE(context.strokeStyle().dash.empty());
}

TEST(DisplayList, JsonIsValidEvenWithNonFiniteNumbersAndBadUtf8) {
    DrawingContext context({10, 10});
    // JSON has no NaN, so the coordinate is written as 0. The stray byte \xFF becomes U+FFFD,
    // which is EF BF BD in UTF-8.
    context.strokePath(Path::line({0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}));
    context.drawText("bad \xFF byte", Point{1, 2}, {Font::boldSystem(10), Color::white()});
    const auto parsed = nlohmann::json::parse(context.displayList().jsonText());
    ASSERT_EQ(parsed["items"].size(), 2u);
    EXPECT_EQ(parsed["items"][0]["d"], "M 0 0 L 0 1");
    EXPECT_EQ(parsed["items"][1]["text"], "bad \xEF\xBF\xBD byte");
    EXPECT_EQ(parsed["items"][1]["font"]["bold"], true);
    EXPECT_NE(context.displayList().svg().find("bad \xEF\xBF\xBD byte"), std::string::npos);
}

// The widest line gives the width, and each line adds 1.2 em of height, so empty text is still 12
// high at size 10. A multi-byte UTF-8 sequence counts as one character, and repeated spaces count
// in full: 5.6 * 4 + 6 + 2.8 * 3 = 36.8.
TEST(TextMetrics, WidthByCharacterClassAndLines) {
    struct Row {
        const char* text;
        double width;
        double height;
    };
    // Font size 10: widths in em x 10; one line is 12 high.
    const Row rows[] = {
        {"", 0, 12},
        {"0.5", 5.6 + 2.5 + 5.6, 12},
        {"Wi", 8.5 + 2.5, 12},
        {"ab\ncdef", 19.1, 24},
        {"\xCF\x80", 6, 12},
        {"\xE4\xB8\xAD", 10, 12},
        {"25%   01", 5.6 * 4 + 6 + 2.8 * 3, 12},
    };
    for (const auto& row : rows) {
        const Size size = measureText(row.text, Font::system(10));
        EXPECT_NEAR(size.width, row.width, 1e-9) << '"' << row.text << '"';
        EXPECT_NEAR(size.height, row.height, 1e-9) << '"' << row.text << '"';
    }
    EXPECT_NEAR(measureText("ab", Font::boldSystem(10)).width, 10.92, 1e-9);
}

} // namespace
} // namespace quarvel::graphics
