/*
 * Checks what chart and drawing views hand over when they are serialised, together with the
 * property writer that carries the values. Each test changes a view, serialises it again and looks
 * at the resulting JSON. A chart carries a revision that grows with its changes, while a drawing
 * view calls its handler during serialisation and reuses the result until it is marked dirty or
 * resized. Layer animations depend on the virtual clock, so their elapsed time is exact.
 */
#include "platform/charts/ChartModel.h"
#include "platform/display/ViewSerializer.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/DrawingView.h"
#include "platform/ui/PropertyWriter.h"
#include "tests/platform/VirtualClockFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>

namespace quarvel::ui {
namespace {

using Json = nlohmann::json;
using display::serializeTree;
namespace charts = quarvel::charts;
namespace graphics = quarvel::graphics;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Every call serialises the view afresh, which for a drawing view may run the draw handler; some
// tests call this for that effect alone. The result is a copy, so it outlives the temporary tree.
Json propsOf(const View& view) {
    return serializeTree(view)["props"];
}

charts::Series seriesOf(std::string name, std::vector<charts::DataPoint> points = {}) {
    charts::Series series;
    series.name = std::move(name);
    series.data = std::move(points);
    return series;
}

charts::ChartOptions chartWith(std::vector<charts::DataPoint> points) {
    charts::ChartModel model;
    model.title = "f(x)";
    model.series.push_back(seriesOf("f", std::move(points)));
    return model.options();
}

TEST(ChartView, SerialisesTheOptionWithARevisionThatGrowsOnEveryChange) {
    auto view = std::make_shared<ChartView>();
    const Json first = serializeTree(*view);
    EXPECT_EQ(first["kind"], "chart");
    EXPECT_TRUE(first["props"]["options"].is_null());
    EXPECT_EQ(first["props"]["revision"], 0);

    // The second point has no finite y and the third is empty. Both become null in the data, which
    // keeps the later points at their positions in the list.
    auto options = chartWith({charts::DataPoint::xy(0, 1), charts::DataPoint::xy(1, nan),
                              charts::DataPoint{}, charts::DataPoint::xy(3, 4)});
    options.xAxis.tickInterval = 1;
    // A function cannot travel in JSON, so the view calls it for the tick values and sends the
    // finished texts: the tick at 1 becomes [1,"t1"].
    options.xAxis.labels.formatter = [](double value) {
        return "t" + std::to_string(static_cast<int>(value));
    };
    view->drawChart(options);
    Json props = propsOf(*view);
    EXPECT_EQ(props["revision"], 1);
    const Json& option = props["options"];
    EXPECT_EQ(option["title"]["text"], "f(x)");
    EXPECT_EQ(option["series"][0]["data"], Json::parse("[[0,1],null,null,[3,4]]"));
    EXPECT_EQ(option["xAxis"]["quarvelLabels"][1], Json::parse(R"([1,"t1"])"));
    EXPECT_EQ(option["quarvel"]["language"]["decimalPoint"], ".");
    EXPECT_EQ(option["dataZoom"][0]["type"], "inside"); // scrolling is on by default

    // The changes run in this order on the same view and build on each other; the checks after the
    // loop look at the state they leave together.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"refresh", [&] { view->refreshChart(chartWith({charts::DataPoint::value(2)})); }},
        {"series", [&] { view->updateSeries({seriesOf("g")}); }},
        {"scroll off", [&] { view->setScrollEnabled(false); }},
        {"clear background", [&] { view->setClearBackground(true); }},
    };
    std::int64_t revision = 1;
    for (const auto& [name, change] : changes) {
        change();
        // Only growth is required, so a change may raise the revision by more than one step.
        EXPECT_GT(propsOf(*view)["revision"].get<std::int64_t>(), revision) << name;
        revision = propsOf(*view)["revision"].get<std::int64_t>();
    }
    props = propsOf(*view);
    EXPECT_EQ(props["options"]["series"][0]["name"], "g");
    // The entry disappears altogether when scrolling is off; it is not left behind as an empty
    // list.
    EXPECT_FALSE(props["options"].contains("dataZoom"));
    EXPECT_EQ(props["options"]["backgroundColor"], "transparent");
    // Serialising changes nothing.
    EXPECT_EQ(propsOf(*view)["revision"], revision);
}

// A raw subtree keeps its shape, and numbers JSON cannot hold become null.
class RawJsonView : public View {
public:
    Json value;
    void serializeProperties(PropertyWriter& writer) const override { writer.json("raw", value); }
};

// Records the primitive calls, as a writer without its own json() form sees them.
class RecordingWriter final : public PropertyWriter {
public:
    // Every entry ends with a space, the closing brackets included, so the expected text has a
    // trailing space too.
    std::string log;
    void text(std::string_view key, std::string_view value) override {
        add(key, "'" + std::string(value) + "'");
    }
    // The suffix d separates a double from an integer in the log: 1.5 is cut to "1d", while the
    // integer -3 is logged as "-3". Finiteness is tested first because converting NaN or infinity
    // to int is undefined.
    void number(std::string_view key, double value) override {
        add(key,
            std::isfinite(value) ? std::to_string(static_cast<int>(value)) + "d" : "nonfinite");
    }
    void integer(std::string_view key, std::int64_t value) override {
        add(key, std::to_string(value));
    }
    void flag(std::string_view key, bool value) override { add(key, value ? "true" : "false"); }
    void null(std::string_view key) override { add(key, "null"); }
    void beginObject(std::string_view key) override { add(key, "{"); }
    void endObject() override { log += "} "; }
    void beginArray(std::string_view key) override { add(key, "["); }
    void endArray() override { log += "] "; }

private:
    // Array elements come with an empty key and are logged without a "key:" prefix.
    void add(std::string_view key, const std::string& value) {
        log += (key.empty() ? "" : std::string(key) + ":") + value + " ";
    }
};

// The same value takes two routes: through the serialiser, where non-finite numbers must end as
// null, and through the base json(), which has to break it down into primitive calls. In the
// second route the numbers still arrive as they are, leaving their treatment to the writer.
TEST(PropertyWriterJson, WritesSubtreesWithNonFiniteNumbersAsNull) {
    const Json value = {{"a", {1.5, nan, std::numeric_limits<double>::infinity(), "x"}},
                        {"b", {{"c", true}, {"d", nullptr}, {"e", -3}}}};
    RawJsonView view;
    view.value = value;
    EXPECT_EQ(propsOf(view)["raw"], Json::parse(R"({"a":[1.5,null,null,"x"],
                                                   "b":{"c":true,"d":null,"e":-3}})"));

    RecordingWriter writer;
    writer.json("raw", value);
    EXPECT_EQ(writer.log, "raw:{ a:[ 1d nonfinite nonfinite 'x' ] b:{ c:true d:null e:-3 } } ")
        << "the base form passes every value through the primitives";
}

class DrawingViewTest : public testsupport::VirtualClockFixture {
protected:
    // The fixture owns the view, and the handler stored in the view points back to the fixture to
    // count its calls. The text it draws holds characters that need escaping in SVG.
    std::shared_ptr<DrawingView> view = std::make_shared<DrawingView>();
    int calls = 0;

    void SetUp() override {
        VirtualClockFixture::SetUp();
        view->setFrame(makeRect(10, 20, 100, 50));
        view->setDrawHandler([this](graphics::DrawingContext& context, const graphics::Rect& rect) {
            ++calls;
            context.strokeRect(rect);
            context.drawText("a < b & \"c\"", graphics::Point{5, 5}, graphics::TextAttributes{});
        });
    }
};

TEST_F(DrawingViewTest, DrawsOnceUntilAskedOrResized) {
    const Json props = propsOf(*view);
    EXPECT_EQ(serializeTree(*view)["kind"], "drawing");
    const std::string svg = props["svg"];
    EXPECT_NE(svg.find("width=\"100\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("a &lt; b &amp; &quot;c&quot;"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("a < b"), std::string::npos) << svg;
    EXPECT_TRUE(props["layers"].is_null());

    // Serialised a second time with nothing changed: the stored drawing is used and the count
    // stays at 1.
    propsOf(*view);
    EXPECT_EQ(calls, 1);
    view->setNeedsDisplay();
    EXPECT_TRUE(view->needsDisplay());
    propsOf(*view);
    EXPECT_EQ(calls, 2);
    // Only the size matters to the drawing, since the handler draws in the view's own coordinates;
    // a new origin keeps the stored result.
    view->setFrame(makeRect(0, 0, 100, 50)); // moved, same size
    propsOf(*view);
    EXPECT_EQ(calls, 2);
    view->setFrame(makeRect(0, 0, 80, 50));
    EXPECT_NE(propsOf(*view)["svg"].get<std::string>().find("width=\"80\""), std::string::npos);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(view->drawCount(), 3);
}

TEST_F(DrawingViewTest, WithoutAPositiveSizeNothingIsDrawn) {
    // The frames are none at all, zero width, NaN width and negative height. NaN is worth its own
    // row because a test such as width <= 0 is false for it.
    for (const auto& frame :
         {std::optional<Rect>{}, std::optional{makeRect(0, 0, 0, 40)},
          std::optional{makeRect(0, 0, nan, 40)}, std::optional{makeRect(0, 0, 40, -1)}}) {
        view->setFrame(frame);
        EXPECT_EQ(propsOf(*view)["svg"], "");
        EXPECT_TRUE(view->displayList().items().empty());
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(DrawingViewTest, AHandlerMayReplaceItselfWhileDrawing) {
    // The running handler replaces itself, which works only if the view keeps the old callable
    // alive until it returns. The new one is empty, so the second serialisation has nothing to
    // call and the count stays at 1.
    view->setDrawHandler([this](graphics::DrawingContext&, const graphics::Rect&) {
        ++calls;
        view->setDrawHandler({});
    });
    propsOf(*view);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(view->needsDisplay()); // replacing the handler asked for another drawing
    propsOf(*view);
    EXPECT_EQ(calls, 1);
}

// One animation lasts 1 s and is removed at its end; the other lasts 0.5 s and is kept. At 0.25 s
// both are listed, and later only the kept one remains, with its elapsed time held at 0.5 however
// far the clock moves.
TEST_F(DrawingViewTest, LayersTravelWithTheirAnimationsElapsedTimeCappedAtTheEnd) {
    auto root = graphics::Layer::make();
    root->setFrame(graphics::Rect::make(0, 0, 100, 50));
    auto arc = graphics::ShapeLayer::make();
    arc->setFrame(graphics::Rect::make(25, 0, 50, 50));
    arc->setPath(graphics::Path::arc({25, 25}, 20, 0, std::numbers::pi, true));
    arc->setStrokeColor(graphics::Color::rgba(1, 0, 0));
    arc->setFillColor(std::nullopt);
    root->addSublayer(arc);
    view->setLayerTree(root);

    graphics::BasicAnimation stroke;
    stroke.property = graphics::AnimatedProperty::strokeEnd;
    stroke.fromValue = 0;
    stroke.toValue = 1;
    stroke.duration = 1;
    arc->addAnimation(stroke, "circle");
    graphics::BasicAnimation turn;
    turn.property = graphics::AnimatedProperty::rotation;
    turn.toValue = std::numbers::pi;
    turn.duration = 0.5;
    turn.removedOnCompletion = false;
    turn.fillForwards = true;
    arc->addAnimation(turn, "turn");

    loop().advance(0.25);
    Json layers = propsOf(*view)["layers"];
    const Json& shape = layers["sublayers"][0];
    EXPECT_EQ(shape["kind"], "shape");
    EXPECT_EQ(shape["strokeEnd"], 1.0); // the model value; the animation shows the change
    ASSERT_EQ(shape["animations"].size(), 2u);
    EXPECT_EQ(shape["animations"][0]["keyPath"], "strokeEnd");
    EXPECT_DOUBLE_EQ(shape["animations"][0]["elapsed"].get<double>(), 0.25);
    EXPECT_EQ(shape["animations"][1]["keyPath"], "transform.rotation.z");
    EXPECT_DOUBLE_EQ(shape["animations"][1]["to"].get<double>(), std::numbers::pi);

    loop().advance(5);
    // This assignment replaces the tree that shape refers to, so shape must not be read from here
    // on.
    layers = propsOf(*view)["layers"];
    const Json& kept = layers["sublayers"][0]["animations"];
    ASSERT_EQ(kept.size(), 1u); // the stroke animation was removed on completion
    EXPECT_EQ(kept[0]["key"], "turn");
    EXPECT_EQ(kept[0]["finished"], true);
    EXPECT_DOUBLE_EQ(kept[0]["elapsed"].get<double>(), 0.5);
    loop().advance(5);
    // If the elapsed time kept growing, a finished tree would look changed at every serialisation.
    EXPECT_EQ(propsOf(*view)["layers"], layers) << "a finished tree no longer changes";
}

} // namespace
} // namespace quarvel::ui
