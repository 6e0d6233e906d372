/*
 * Checks how the colour slots, the colour arithmetic and the restyling of views respond to two
 * pieces of shared state: the current palette and the light or dark appearance. A test typically
 * applies a calculator's palette with applyThemePalette, flips the appearance with setDark, and
 * reads the slots back through the palette functions or from a styled view. The tests rely on
 * starting in the light appearance with the neutral palette, so state left over from an earlier
 * test would break them. Appearance matters to the order of calls as well, since adjustedColor
 * changes a colour only while dark is on.
 */
#include "presentation/ColorManager.h"

#include "PresentationTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace quarvel {
namespace {

using ui::Color;

class ColorManagerTest : public testsupport::PresentationFixture {};

// Brightness in the hue-saturation-brightness sense is the largest of the three components; alpha
// plays no part. For 65, 83, 175 out of 255 that is 175 / 255, about 0.686.
double brightnessOf(const Color& color) {
    return std::max({color.red, color.green, color.blue});
}

// Scaled components are floating-point products, so they are compared within a small tolerance.
// Where a test uses EXPECT_EQ instead, the colour is expected to come through untouched, bit for
// bit.
void expectSameColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.red, expected.red, 1e-9);
    EXPECT_NEAR(actual.green, expected.green, 1e-9);
    EXPECT_NEAR(actual.blue, expected.blue, 1e-9);
    EXPECT_NEAR(actual.alpha, expected.alpha, 1e-9);
}

// Light mode must reproduce the palette's own components, while dark mode multiplies the
// brightness by 0.7. The clear slot c5 stays exactly clear in both, which keeps comparisons with
// Color::clear() valid after a switch.
TEST_F(ColorManagerTest, AppliedPaletteIsExactInLightModeAndDarkerInDarkMode) {
    applyThemePalette(AppKey::LE);
    EXPECT_TRUE(palette::lightText());
    expectSameColor(palette::c1(), Color::rgba(65 / 255.0, 83 / 255.0, 175 / 255.0));
    EXPECT_EQ(palette::c5(), Color::clear());
    EXPECT_EQ(palette::textColor(), lightTextColor());

    setDark(true);
    applyThemePalette(AppKey::LE);
    // Same hue and saturation: every component scales with the brightness.
    const Color& dark = palette::c1();
    // The largest component falls from 175 / 255, about 0.686, to about 0.480; the next check
    // shows that the other two shrink by the same factor.
    EXPECT_NEAR(brightnessOf(dark), 0.7 * 175 / 255.0, 1e-9);
    expectSameColor(dark, Color::rgba(0.7 * 65 / 255.0, 0.7 * 83 / 255.0, 0.7 * 175 / 255.0));
    EXPECT_EQ(palette::c5(), Color::clear());
}

// Before any calculator: light greys with dark text; in the dark appearance dark greys with
// light text, so that the bars do not glare over the black page.
TEST_F(ColorManagerTest, PaletteBeforeAnyCalculatorIsTheNeutralOneOfTheAppearance) {
    EXPECT_FALSE(palette::lightText());
    EXPECT_EQ(palette::textColor(), Color::white(0.1));
    expectSameColor(palette::c3(), Color::white(1.0));
    expectSameColor(palette::c4(), Color::white(0.13));
    EXPECT_EQ(palette::all(), neutralPalette());

    // Going back to the neutral palette first means that the dark greys below come from the switch
    // of appearance alone.
    palette::reset();
    setDark(true);
    EXPECT_TRUE(palette::lightText());
    EXPECT_EQ(palette::textColor(), lightTextColor());
    expectSameColor(palette::c3(), Color::white(0.11));
    expectSameColor(palette::c1(), Color::white(0.17));
    expectSameColor(palette::c4(), Color::white(0.87));
    EXPECT_EQ(palette::c5(), Color::clear());
    EXPECT_EQ(palette::all(), neutralPalette());
    // A calculator's palette is current from then on; the neutral one stays at hand.
    applyThemePalette(AppKey::LE);
    // neutralPalette() is worked out for the appearance, not read from the current slots, so it
    // still gives the dark grey 0.11 after a calculator's palette has replaced it.
    EXPECT_NE(palette::all(), neutralPalette());
    expectSameColor(neutralPalette().c3, Color::white(0.11));
}

// The browser reports its appearance after the first screens are built: the slots follow it.
TEST_F(ColorManagerTest, SlotsFollowASwitchOfAppearance) {
    applyThemePalette(AppKey::SFC);
    // Taken as a copy, so it keeps the light value while the slot itself turns dark.
    const Color light = palette::c2();
    const Color grey = Color::white(0.9);
    setDark(true);
    // The expected value has to be computed after setDark(true): in light mode adjustedColor would
    // return the colour unchanged and the comparison would fail.
    expectSameColor(palette::c2(), ColorManager::adjustedColor(light, 0.7));
    // A calculator's palette keeps its own choice of text colour in the dark; only the neutral
    // palette swaps dark text for light.
    EXPECT_FALSE(palette::lightText());
    setDark(false);
    // Exact equality on the way back: switching to dark and back must not leave rounding errors in
    // the slot.
    EXPECT_EQ(palette::c2(), light);

    palette::reset();
    expectSameColor(palette::c1(), grey);
    setDark(true);
    expectSameColor(palette::c1(), Color::white(0.17));
}

// readableColor returns the text colour unchanged when its contrast with the background already
// reaches 4.5, and otherwise a different colour that does reach it. The rows cover failures in
// both directions: text too dark for a dark background and text too light for a white one.
TEST_F(ColorManagerTest, ReadableColourKeepsAReadableTextAndBlendsAnUnreadableOne) {
    const Color purple = Color::rgba(0.07, 0, 0.37);
    const struct {
        Color text;
        Color background;
        bool kept;
    } cases[] = {
        {Color::white(0.9), purple, true},
        {Color::white(0.1), purple, false},                  // dark text on a dark key
        {purple, Color::black(), false},                     // a dark label on a dark window
        {Color::rgba(1, 0.84, 0.25), Color::white(), false}, // yellow on white
        {Color::white(0.1), Color::white(), true},
    };
    for (const auto& row : cases) {
        const Color shown = ColorManager::readableColor(row.text, row.background);
        EXPECT_GE(ColorManager::contrastRatio(shown, row.background), 4.5);
        // Both directions are checked at once: a kept colour must be identical, and a replaced one
        // must really differ.
        EXPECT_EQ(shown == row.text, row.kept) << ColorManager::hexString(row.text);
    }
    // The ends of the WCAG scale: black against white gives (1 + 0.05) / (0 + 0.05) = 21, and a
    // colour against itself gives 1. Black is passed first here, so the result must not depend on
    // which argument is the lighter.
    EXPECT_NEAR(ColorManager::contrastRatio(Color::black(), Color::white()), 21, 1e-9);
    EXPECT_NEAR(ColorManager::contrastRatio(Color::white(0.5), Color::white(0.5)), 1, 1e-9);
}

// Compares each calculator's palette with those of all the others, so a new key that reuses an
// existing palette fails here. Slots c1 to c4 must be opaque; c5 may also be fully clear, but
// nothing in between.
TEST_F(ColorManagerTest, EveryCalculatorHasItsOwnOpaquePalette) {
    for (AppKey key : allAppKeys()) {
        const Palette palette = themePalette(key);
        for (const Color* color : {&palette.c1, &palette.c2, &palette.c3, &palette.c4}) {
            EXPECT_EQ(color->alpha, opaqueAlpha) << rawValue(key);
        }
        EXPECT_TRUE(palette.c5 == Color::clear() || palette.c5.alpha == opaqueAlpha);
        for (AppKey other : allAppKeys()) {
            if (other != key) {
                EXPECT_FALSE(themePalette(other) == palette) << rawValue(key) << rawValue(other);
            }
        }
    }
    EXPECT_EQ(ColorManager::hexString(themePalette(AppKey::RF).c2), "#8e0000");
    EXPECT_FALSE(themePalette(AppKey::UC).lightText);
    EXPECT_EQ(ColorManager::hexString(themePalette(AppKey::HTTIE).c5), "#00b247");
}

// Components are scaled to 255 and cut, not rounded: 0.5 gives 127.5 and so 7f, 0.999 gives
// 254.745 and so fe, and 0.0039 gives 0.9945 and so 00. Alpha is left out of the string, which is
// why the fully transparent blue still reads #0000ff.
TEST_F(ColorManagerTest, HexStringCutsComponentsTowardZero) {
    const struct {
        Color color;
        const char* hex;
    } cases[] = {
        {Color::rgba(1, 0, 0), "#ff0000"},
        {Color::white(0.5), "#7f7f7f"},
        {Color::rgba(0, 0, 1, 0), "#0000ff"},
        {Color::white(1), "#ffffff"},
        {Color::black(), "#000000"},
        {Color{0.999, 0.0039, 0.5, 1, std::nullopt}, "#fe007f"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(ColorManager::hexString(row.color), row.hex) << row.hex;
    }
}

// In light mode the factor is ignored. In the dark it scales the colour components and leaves
// alpha alone: teal at 0.5 goes from (0, 0.5, 0.4) to (0, 0.25, 0.2) with alpha still 0.6. A
// negative factor stops at black and does not produce negative components.
TEST_F(ColorManagerTest, AdjustedColorKeepsBlackClearAndLightModeColours) {
    const Color teal = Color::rgba(0, 0.5, 0.4, 0.6);
    EXPECT_EQ(ColorManager::adjustedColor(teal, 0.7), teal);
    setDark(true);
    EXPECT_EQ(ColorManager::adjustedColor(Color::black(), 0.7), Color::black());
    EXPECT_EQ(ColorManager::adjustedColor(Color::clear(), 0.7), Color::clear());
    expectSameColor(ColorManager::adjustedColor(teal, 0.5), Color::rgba(0, 0.25, 0.2, 0.6));
    EXPECT_EQ(ColorManager::adjustedColor(teal, -1), Color::rgba(0, 0, 0, 0.6));
}

TEST_F(ColorManagerTest, KeysTakeTheirTagColourAndDimmedKeysOnlyTheirAlpha) {
    applyThemePalette(AppKey::BF);
    const struct {
        int tag;
        const Color* background;
    } cases[] = {
        {101, &palette::c2()}, {102, &palette::c3()}, {103, &palette::c1()},
        {104, &palette::c4()}, {105, &palette::c5()},
    };
    for (const auto& row : cases) {
        ui::View key;
        key.setTag(row.tag);
        ColorManager::styleKeypadElement(key);
        EXPECT_EQ(key.backgroundColor(), *row.background) << row.tag;
        EXPECT_EQ(key.alpha(), 1.0);
    }

    ui::View dimmed;
    dimmed.setTag(200);
    dimmed.setBackgroundColor(Color::white(0.3));
    ColorManager::styleKeypadElement(dimmed);
    EXPECT_EQ(dimmed.alpha(), 0.5);
    EXPECT_EQ(dimmed.backgroundColor(), Color::white(0.3));
    setDark(true);
    ColorManager::styleKeypadElement(dimmed);
    // The alpha is set, not multiplied: restyling the view that already stood at 0.5 gives 0.3,
    // not 0.15.
    EXPECT_EQ(dimmed.alpha(), 0.3);
}

// No palette is applied in the first half, so the title, tint and image tint come from the neutral
// palette's dark text. Tag 0 selects no slot, and the background must stay unset while the text
// colours and the shadow are still applied.
TEST_F(ColorManagerTest, ButtonsTakeThePaletteTextColourAndTheKeyShadowInLightModeOnly) {
    ui::FlatButton button; // tag 0
    ColorManager::styleKeypadElement(button);
    EXPECT_EQ(button.titleColor(), darkTextColor());
    EXPECT_EQ(button.tintColor(), darkTextColor());
    EXPECT_EQ(button.imageTintColor(), darkTextColor());
    EXPECT_FALSE(button.backgroundColor().has_value());
    EXPECT_EQ(button.layer().style.shadowOpacity, 0.7);
    EXPECT_EQ(button.layer().style.shadowColor, shadowGrayColor());

    setDark(true);
    applyThemePalette(AppKey::QS);
    ui::Button plain;
    ColorManager::styleKeypadElement(plain);
    EXPECT_EQ(plain.titleColor(), lightTextColor());
    // Comparing with a default LayerStyle proves that the dark appearance adds no shadow setting
    // at all, not merely a fainter one.
    EXPECT_EQ(plain.layer().style, ui::LayerStyle{});
}

// Star views use the same tag numbers as keys, but the slot goes into the filled colour of their
// settings. The shadow lands on the sublayers that exist when the view is styled, so the star
// layer has to be added first.
TEST_F(ColorManagerTest, StarViewsTakeTheFilledColourByTag) {
    applyThemePalette(AppKey::CC);
    ui::StarRatingView stars;
    stars.setTag(104);
    stars.layer().addSublayer(ui::Sublayer{"star", {}, {}, {}, {}, 0});
    ColorManager::styleStarRatingView(stars);
    EXPECT_EQ(stars.settings().filledColor, palette::c4());
    EXPECT_EQ(stars.layer().sublayers.front().style.shadowOpacity, 0.7);

    ui::StarRatingView untagged;
    untagged.settings().filledColor = Color::white(0.2);
    ColorManager::styleStarRatingView(untagged);
    EXPECT_EQ(untagged.settings().filledColor, Color::white(0.2));
}

// These subclasses add nothing; they differ from their bases only in runtime type, which is just
// what the restyling test needs to tell an exact match from a derived one.
class CustomView : public ui::View {};
class CustomFlatButton : public ui::FlatButton {};

// Plain views and stack views are walked through to reach the key nested below them. A subclass is
// neither coloured nor entered, even when its base class would be, and a table view with a known
// tag stays uncoloured too.
TEST_F(ColorManagerTest, RestyleGoesByExactClass) {
    applyThemePalette(AppKey::PC);
    auto root = std::make_shared<ui::View>();
    auto keypad = std::make_shared<ui::StackView>();
    auto row = std::make_shared<ui::View>();
    auto key = std::make_shared<ui::FlatButton>();
    key->setTag(103);
    auto leaf = std::make_shared<ui::View>();
    leaf->setTag(104);
    auto image = std::make_shared<ui::ImageView>();
    image->setTag(101);
    auto field = std::make_shared<ui::FloatingLabelTextField>();
    auto custom = std::make_shared<CustomView>();
    auto hiddenKey = std::make_shared<ui::Button>();
    // This tag would give the button the c1 background if the walk reached it, so an unset
    // background proves that the walk stopped at the custom view.
    hiddenKey->setTag(103);
    auto subclassKey = std::make_shared<CustomFlatButton>();
    subclassKey->setTag(103);
    auto table = std::make_shared<ui::TableView>();
    table->setTag(103);

    root->addSubview(keypad);
    keypad->addSubview(row);
    row->addSubview(key);
    root->addSubview(leaf);
    root->addSubview(image);
    root->addSubview(field);
    root->addSubview(custom);
    custom->addSubview(hiddenKey);
    root->addSubview(subclassKey);
    root->addSubview(table);

    ColorManager::restyleSubviews(*root);
    EXPECT_EQ(key->backgroundColor(), palette::c1());
    // The light text colour on PC's violet is too faint: the title takes a readable white.
    ASSERT_TRUE(key->titleColor().has_value());
    EXPECT_GE(ColorManager::contrastRatio(*key->titleColor(), palette::c1()), 4.5);
    // Contrast could also be reached by darkening the title; this makes sure that it moved toward
    // white.
    EXPECT_GE(key->titleColor()->red, lightTextColor().red);
    EXPECT_EQ(leaf->backgroundColor(), palette::c4());
    EXPECT_EQ(image->backgroundColor(), palette::c2());
    EXPECT_EQ(field->backgroundLayerColor(), primaryBackgroundColor());
    EXPECT_FALSE(hiddenKey->backgroundColor().has_value());
    EXPECT_FALSE(custom->backgroundColor().has_value());
    EXPECT_FALSE(subclassKey->backgroundColor().has_value());
    EXPECT_FALSE(table->backgroundColor().has_value());
    // The root and the row carry no tag, so being walked through must leave them without a
    // background.
    EXPECT_FALSE(root->backgroundColor().has_value());
    EXPECT_FALSE(row->backgroundColor().has_value());
}

// addLightModeShadow leaves a view in the dark untouched, whereas applyCardShadow works in both
// appearances with different values. The card starts with masksToBounds on because clipping to the
// bounds would cut the shadow off; the call has to turn it off.
TEST_F(ColorManagerTest, ShadowsFollowTheAppearance) {
    ui::View view;
    ColorManager::addLightModeShadow(view);
    EXPECT_EQ(view.layer().style.shadowOpacity, 0.23);
    EXPECT_EQ(view.layer().style.shadowRadius, 4);
    EXPECT_EQ(view.layer().style.shadowOffset, (ui::Size{0, 0}));

    ui::Layer card;
    card.style.masksToBounds = true;
    ColorManager::applyCardShadow(card);
    EXPECT_FALSE(card.style.masksToBounds);
    EXPECT_EQ(card.style.shadowOffset, (ui::Size{0, 1.5}));
    EXPECT_EQ(card.style.shadowRadius, 2);

    setDark(true);
    ui::View darkView;
    ColorManager::addLightModeShadow(darkView);
    EXPECT_EQ(darkView.layer().style, ui::LayerStyle{});
    // The same card is styled again, so the dark values must replace the light ones: the offset
    // goes from 1.5 to 0 and the radius from 2 to 1.
    ColorManager::applyCardShadow(card);
    EXPECT_EQ(card.style.shadowOffset, (ui::Size{0, 0}));
    EXPECT_EQ(card.style.shadowRadius, 1);
}

} // namespace
} // namespace quarvel
