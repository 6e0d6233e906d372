// The snapshot text is written straight into a string; it must mean what the JSON library's
// document of the same properties, dumped with replacement of broken UTF-8, means.
#include "../ui/ControllerTestSupport.h"
#include "PageDefaults.h"
#include "platform/display/JsonTextWriter.h"
#include "platform/display/ViewSerializer.h"
#include "platform/display/WindowSnapshot.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/RoleView.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ToolbarController.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using quarvel::display::JsonTextWriter;
using Json = nlohmann::json;
namespace ui = quarvel::ui;
namespace display = quarvel::display;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::string libraryText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string writtenString(std::string_view value) {
    std::string out;
    JsonTextWriter::appendString(out, value);
    return out;
}

std::string writtenNumber(double value) {
    std::string out;
    JsonTextWriter::appendNumber(out, value);
    return out;
}

TEST(JsonTextWriter, StringsReadAsTheLibraryWritesThem) {
    const std::vector<std::string> cases = {
        "",
        "Step 1    Calculate",
        "\\frac{3}{4} \\cdot \"x\"",
        std::string("\b\f\n\r\t\x01\x1f\x7f", 8) + std::string(1, '\0') + "end",
        "ℝ · π ² ü 😀",
        "\xff",                 // never a byte of UTF-8
        "a\x80z",               // lone continuation byte
        "\xc0\x80",             // overlong NUL
        "\xe0\x9f\xbf",         // overlong three-byte form
        "\xed\xa0\x80",         // surrogate
        "\xf4\x90\x80\x80",     // past U+10FFFF
        "\xf0\x8f\xbf\xbf",     // overlong four-byte form
        "ok \xe2\x82",          // cut short at the end
        "\xe2\x82 then more",   // cut short in the middle
        "\xc3\xa4\xf5\xc3\xa4", // a good one, a bad lead byte, a good one
    };
    for (const auto& text : cases) {
        EXPECT_EQ(writtenString(text), libraryText(Json(text)))
            << Json(text).dump(-1, ' ', true, Json::error_handler_t::replace);
    }
}

// Random bytes drawn mostly from the lead and continuation ranges reach every branch of the
// UTF-8 check, valid and broken.
TEST(JsonTextWriter, RandomByteStringsReadAsTheLibraryWritesThem) {
    std::mt19937 random(20261214);
    const std::vector<unsigned char> bytes = {
        'a',  '"',  '\\', '\n', 0x01, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc1,
        0xc2, 0xdf, 0xe0, 0xe1, 0xec, 0xed, 0xee, 0xef, 0xf0, 0xf1, 0xf3, 0xf4, 0xf5, 0xff};
    std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
    std::uniform_int_distribution<int> length(0, 8);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) {
            text += static_cast<char>(bytes[pick(random)]);
        }
        ASSERT_EQ(writtenString(text), libraryText(Json(text)))
            << Json(text).dump(-1, ' ', true, Json::error_handler_t::replace);
    }
}

TEST(JsonTextWriter, NumbersReadAsTheLibraryWritesThem) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.5,
                                  0.1,
                                  1.0 / 3,
                                  2.5,
                                  1e-7,
                                  1e15 - 1,
                                  1e15,
                                  -1e15,
                                  1e16,
                                  1e300,
                                  -1e-300,
                                  4.9e-324,
                                  1.7976931348623157e308,
                                  9007199254740993.0,
                                  123456789012345.0,
                                  100.0,
                                  390.0};
    for (int exponent = -20; exponent <= 20; ++exponent) {
        for (const double mantissa : {1.0, 1.5, 7.0, 123456789.0, 0.1}) {
            values.push_back(mantissa * std::pow(10.0, exponent));
            values.push_back(-mantissa * std::pow(10.0, exponent));
        }
    }
    std::mt19937_64 random(14);
    for (int i = 0; i < 20000; ++i) {
        // Any bit pattern, and whole numbers of every size below the exact range.
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
        values.push_back(static_cast<double>(static_cast<std::int64_t>(bits >> (bits % 64)) >> 11));
    }
    for (const double value : values) {
        ASSERT_EQ(writtenNumber(value), libraryText(Json(value))) << value;
    }
    EXPECT_EQ(writtenNumber(kNaN), "null");
    EXPECT_EQ(writtenNumber(-kInfinity), "null");
}

// A view that writes what no real view does all at once: numbers JSON cannot hold, broken
// text, keys that need escapes or are long, keys in arrays, keyless members in objects, a library
// subtree, unbalanced calls.
class OddView : public ui::View {
public:
    void serializeProperties(ui::PropertyWriter& writer) const override {
        writer.endObject(); // nothing open: ignored
        writer.endArray();
        View::serializeProperties(writer);
        writer.number("nan", kNaN);
        writer.number("infinity", kInfinity);
        writer.number("negativeZero", -0.0);
        writer.number("third", 1.0 / 3);
        writer.integer("smallest", std::numeric_limits<std::int64_t>::min());
        writer.text("broken", "a\xff\xc0\x80 b \xed\xa0\x80");
        writer.text("controls", std::string("\t\n\x01\x7f\"\\", 6));
        writer.text("ke\"y\xff", "value");
        writer.integer("quoted \"key\"", 2);
        writer.flag(std::string(60, 'k'), false);
        writer.text("long", std::string(100, 'x'));
        writer.beginObject("nested");
        writer.beginArray("list");
        writer.integer("ignored key", 1);
        writer.beginObject({});
        writer.null("n");
        writer.endObject();
        writer.beginArray({});
        writer.endArray();
        writer.endArray();
        writer.flag({}, true);
        writer.endObject();
        writer.json("tree", Json{{"z", kNaN},
                                 {"a", Json::array({1, kInfinity, "x\xff", nullptr, -2.5})},
                                 {"c", {{"d", -0.0}, {"e", Json::object()}}}});
        writer.beginObject("open");
        writer.text("inside", "left open");
    }
};

// The library's document of the same tree, with the controllers' views under their roles.
Json withRoles(Json node, const ui::View& view) {
    if (const auto* role = dynamic_cast<const ui::RoleView*>(&view)) {
        node["kind"] = role->role();
    }
    for (std::size_t index = 0; index < view.subviews().size(); ++index) {
        node["children"][index] = withRoles(node["children"][index], *view.subviews()[index]);
    }
    return node;
}

std::multiset<std::string> kindsIn(const Json& node) {
    std::multiset<std::string> kinds = {node["kind"].get<std::string>()};
    for (const auto& child : node["children"]) {
        kinds.merge(kindsIn(child));
    }
    return kinds;
}

Json libraryTree(const ui::View& view) {
    return Json::parse(libraryText(display::serializeTree(view)));
}

class SnapshotText : public quarvel::testsupport::WindowFixture {
protected:
    // A page of real controls and odd views, nested.
    std::shared_ptr<ui::ViewController> page() const {
        auto controller = std::make_shared<ui::ViewController>();
        auto label = std::make_shared<ui::Label>();
        label->setText("Step 1 \xff ℝ");
        label->setFrame(ui::Rect{{kNaN, 2}, {kInfinity, 0.5}});
        auto latex = std::make_shared<ui::LatexLabel>();
        latex->setLatex("\\frac{1}{2} \\cdot \\color{#ff3333}{x}");
        auto field = std::make_shared<ui::FloatingLabelTextField>();
        field->setText("1/2");
        auto odd = std::make_shared<OddView>();
        odd->addSubview(std::make_shared<OddView>());
        odd->subviews().front()->addSubview(label);
        controller->view()->addSubview(odd);
        controller->view()->addSubview(latex);
        controller->view()->addSubview(field);
        return controller;
    }
};

TEST_F(SnapshotText, TreeTextMeansWhatTheLibraryDocumentMeans) {
    const auto root = page();
    ui::Screen::main().setUserInterfaceStyle(ui::UserInterfaceStyle::Dark);
    const auto& view = *root->view();
    EXPECT_EQ(Json::parse(display::serializeTreeText(view)), libraryTree(view));
}

TEST_F(SnapshotText, WindowNodesNameControllersViewsByTheirRole) {
    auto tabs = std::make_shared<ui::TabsController>(
        std::vector<std::shared_ptr<ui::ViewController>>{page(), page()}, 1);
    window->setRootViewController(std::make_shared<ui::ToolbarController>(tabs));
    window->makeKeyAndVisible();
    auto alert = std::make_shared<ui::AlertController>("Error \xff", "Contradicting inputs");
    alert->addAction({"OK", ui::AlertActionStyle::Default, {}});
    ASSERT_TRUE(window->present(alert, true));
    loop().runUntilIdle();

    const auto snapshot = Json::parse(display::windowSnapshotJson(*window, 3));
    EXPECT_EQ(snapshot["root"], withRoles(libraryTree(*window), *window));
    ASSERT_EQ(snapshot["alerts"].size(), 1U);
    EXPECT_EQ(snapshot["alerts"][0], withRoles(libraryTree(*alert->view()), *alert->view()));
    const auto kinds = kindsIn(snapshot["root"]);
    EXPECT_EQ(kinds.count("toolbar"), 1U);
    EXPECT_EQ(kinds.count("tabBar"), 1U);
}

// A window's records leave out the base properties at their defaults, and the page's table
// fills in just those: every record filled in is its view with every property.
TEST_F(SnapshotText, RecordsFilledInWithThePageDefaultsAreTheWholeViews) {
    auto content = page();
    auto styled = std::make_shared<ui::View>();
    styled->setTag(3);
    styled->setAlpha(0.5);
    styled->setUserInteractionEnabled(false);
    styled->setTintColor(ui::Color::rgba(0, 0, 1));
    styled->layer().style.borderWidth = 1;
    content->view()->addSubview(styled);
    auto outlined = std::make_shared<ui::View>();
    ui::Sublayer border;
    border.name = "border";
    outlined->layer().addSublayer(border);
    content->view()->addSubview(outlined);
    window->setRootViewController(std::make_shared<ui::ToolbarController>(content));
    window->makeKeyAndVisible();
    auto alert = std::make_shared<ui::AlertController>("Error", "Contradicting inputs");
    ASSERT_TRUE(window->present(alert, true));
    loop().runUntilIdle();

    const auto records = display::windowRecords(*window);
    quarvel::testsupport::PageViews shown;
    std::size_t bare = 0;
    for (const auto& record : records.views) {
        const auto json = Json::parse(records.json(record));
        if (!json["props"].contains("hidden")) {
            ++bare;
        }
        shown[record.id] = quarvel::testsupport::recordAsShown(json);
    }
    EXPECT_GT(bare, 0U);
    EXPECT_EQ(shown, quarvel::testsupport::wholeTree(*window));

    // The table is a plain view's base properties, all of them and nothing else; its record
    // carries none.
    const ui::View plain;
    EXPECT_EQ(libraryTree(plain)["props"], quarvel::testsupport::pageViewDefaults());
    std::string text;
    std::vector<display::ViewRecord> plainRecords;
    display::appendRecords(text, plainRecords, plain, display::NodeKinds::Exact);
    EXPECT_EQ(Json::parse(text)["props"], Json::object());
}

} // namespace
