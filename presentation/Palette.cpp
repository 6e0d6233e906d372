/*
 * Holds the fixed colour table of the calculators and the one current palette that the palette::
 * functions read. applyThemePalette() copies a table row, adjusted for the appearance, into five
 * slots; until then a slot is filled with a neutral grey when first read. The palette:: readers
 * reach the shared state through current(), which compares the appearance with the one last seen
 * and renews the slots after a switch. themePalette() and neutralPalette() build their results
 * without touching that state.
 */
#include "presentation/Palette.h"

#include "core/CaseTable.h"
#include "presentation/ColorManager.h"
#include "presentation/Colors.h"

#include <array>
#include <optional>

namespace quarvel {
namespace {

using ui::Color;

// Goes with every theme colour to ColorManager::adjustedColor. The neutral greys do not pass
// through it, as they have their own list for the dark appearance.
constexpr double kPaletteAdjustment = 0.7;

// The arrays hold red, green and blue from 0 to 1 without alpha, which opaque() adds when a row is
// read. Only c5 may be absent.
struct PaletteRow {
    AppKey key;
    bool lightText;
    std::array<double, 3> c1;
    std::array<double, 3> c2;
    std::array<double, 3> c3;
    std::array<double, 3> c4;
    std::optional<std::array<double, 3>> c5; // nullopt: clear
};

// Turns a byte from 0 to 255 into a component from 0 to 1: b(65) is 65 / 255.0, about 0.255. The
// divisor must stay a double, since an integer division would give 0 for every byte below 255.
constexpr double b(int byte) {
    return byte / 255.0;
}

// Stands in the c5 column of the table; themePalette() turns it into Color::clear().
constexpr std::nullopt_t clear = std::nullopt;

// One row per calculator, in case order.
constexpr std::array<PaletteRow, appKeyCount> kPalettes{{
    {AppKey::LE,
     true,
     {b(65), b(83), b(175)},
     {b(4), b(43), b(127)},
     {b(119), b(127), b(225)},
     {1, b(62), b(127)},
     clear},
    {AppKey::RF,
     true,
     {b(198), b(40), b(40)},
     {b(142), 0, 0},
     {1, b(95), b(82)},
     {b(62), b(114), 1},
     clear},
    {AppKey::PY,
     true,
     {0, b(78), b(109)},
     {0, b(38), b(66)},
     {b(86), b(146), b(181)},
     {b(127), b(216), b(87)},
     clear},
    {AppKey::PQ,
     true,
     {0.29, 0.08, 0.55},
     {0.07, 0, 0.37},
     {0.49, 0.26, 0.74},
     {0.8, 0.86, 0.22},
     clear},
    {AppKey::BF,
     true,
     {0.51, 0.46, 0.08},
     {0.32, 0.29, 0},
     {0.71, 0.64, 0.27},
     {0.33, 0.78, 0.85},
     std::array<double, 3>{0, 0.59, 0.65}},
    {AppKey::FX, true, {0.13, 0.59, 0.95}, {0, 0.41, 0.75}, {0.43, 0.78, 1}, {0.78, 1, 0}, clear},
    {AppKey::FQ,
     true,
     {0.22, 0.56, 0.24},
     {0, 0.38, 0.06},
     {0.42, 0.75, 0.41},
     {0.96, 0.49, 0},
     clear},
    {AppKey::ROP,
     true,
     {0.85, 0.11, 0.38},
     {0.63, 0, 0.22},
     {1, 0.36, 0.55},
     {0.39, 0.87, 0.09},
     clear},
    {AppKey::PC, true, {0.49, 0.3, 1}, {0.25, 0.11, 0.8}, {0.71, 0.49, 1}, {1, 0.32, 0.32}, clear},
    {AppKey::AC,
     true,
     {0, 0.3, 0.25},
     {0, 0.15, 0.1},
     {0.22, 0.47, 0.42},
     {0.96, 0.26, 0.21},
     clear},
    {AppKey::SFC,
     false,
     {0.5, 0.8, 0.77},
     {0.31, 0.6, 0.58},
     {0.7, 1, 0.97},
     {1, 0.65, 0.15},
     clear},
    {AppKey::SC, true, {0.87, 0.17, 0}, {0.64, 0, 0}, {1, 0.39, 0.2}, {0.27, 0.35, 0.39}, clear},
    {AppKey::RT,
     true,
     {b(236), b(78), b(39)},
     {b(179), b(36), b(24)},
     {b(238), b(124), b(73)},
     {b(68), b(84), b(92)},
     clear},
    {AppKey::IT,
     true,
     {1, 0.43, 0.25},
     {0.77, 0.24, 0.07},
     {1, 0.63, 0.43},
     {0.27, 0.35, 0.39},
     clear},
    {AppKey::PM,
     false,
     {0.3, 0.69, 0.31},
     {0.03, 0.5, 0.14},
     {0.5, 0.89, 0.49},
     {0.9, 0.22, 0.21},
     clear},
    {AppKey::UC,
     false,
     {1, 0.62, 0.5},
     {0.79, 0.44, 0.33},
     {1, 0.82, 0.69},
     {0.7, 0.87, 0.86},
     std::array<double, 3>{0.51, 0.68, 0.66}},
    {AppKey::AT,
     true,
     {0.75, 0.21, 0.05},
     {0.53, 0, 0},
     {0.98, 0.41, 0.23},
     {0.27, 0.35, 0.39},
     std::array<double, 3>{0.11, 0.19, 0.23}},
    {AppKey::SCT,
     false,
     {0.85, 0.26, 0.08},
     {0.62, 0, 0},
     {1, 0.46, 0.26},
     {0.7, 0.87, 0.86},
     std::array<double, 3>{0.51, 0.68, 0.66}},
    {AppKey::APC,
     false,
     {1, 0.67, 0},
     {0.78, 0.49, 0},
     {1, 0.87, 0.29},
     {0.93, 0.25, 0.48},
     std::array<double, 3>{0.71, 0, 0.31}},
    {AppKey::SPC,
     false,
     {1, 0.77, 0},
     {0.78, 0.58, 0},
     {1, 0.96, 0.31},
     {0.93, 0.25, 0.48},
     std::array<double, 3>{0.71, 0, 0.31}},
    {AppKey::SL,
     false,
     {1, 0.84, 0.25},
     {0.78, 0.65, 0},
     {1, 1, 0.45},
     {0.93, 0.25, 0.48},
     std::array<double, 3>{0.71, 0, 0.31}},
    {AppKey::LI,
     false,
     {1, 0.9, 0.5},
     {0.79, 0.7, 0.31},
     {1, 1, 0.69},
     {0.93, 0.25, 0.48},
     std::array<double, 3>{0.71, 0, 0.31}},
    {AppKey::PLF,
     false,
     {1, 0.44, 0},
     {0.77, 0.24, 0},
     {1, 0.63, 0.25},
     {0.93, 0.25, 0.48},
     std::array<double, 3>{0.71, 0, 0.31}},
    {AppKey::EGD,
     false,
     {1, 0.56, 0},
     {0.77, 0.38, 0},
     {1, 0.75, 0.27},
     {0.93, 0.25, 0.48},
     std::array<double, 3>{0.71, 0, 0.31}},
    {AppKey::CC,
     false,
     {0, 0.78, 0.33},
     {0, 0.59, 0.14},
     {0.37, 0.99, 0.51},
     {0.9, 0.22, 0.21},
     std::array<double, 3>{0.67, 0, 0.05}},
    {AppKey::FOAP,
     false,
     {0, 0.9, 0.46},
     {0, 0.7, 0.28},
     {0.4, 1, 0.65},
     {0.9, 0.22, 0.21},
     std::array<double, 3>{0.67, 0, 0.05}},
    {AppKey::FOAC,
     false,
     {0.41, 0.94, 0.68},
     {0.17, 0.74, 0.49},
     {0.62, 1, 0.88},
     {0.9, 0.22, 0.21},
     std::array<double, 3>{0.67, 0, 0.05}},
    {AppKey::BC,
     true,
     {0.19, 0.31, 1},
     {0, 0.15, 0.79},
     {0.48, 0.49, 1},
     {0, 0.9, 0.46},
     std::array<double, 3>{0, 0.7, 0.28}},
    {AppKey::BE,
     true,
     {0.24, 0.35, 1},
     {0, 0.19, 0.79},
     {0.51, 0.53, 1},
     {0, 0.9, 0.46},
     std::array<double, 3>{0, 0.7, 0.28}},
    {AppKey::BEF,
     false,
     {0.33, 0.43, 1},
     {0, 0.26, 0.79},
     {0.56, 0.61, 1},
     {0, 0.9, 0.46},
     std::array<double, 3>{0, 0.7, 0.28}},
    {AppKey::BD,
     false,
     {0.55, 0.62, 1},
     {0.35, 0.44, 0.8},
     {0.75, 0.81, 1},
     {0, 0.9, 0.46},
     std::array<double, 3>{0, 0.7, 0.28}},
    {AppKey::QS,
     true,
     {0.1, 0.14, 0.49},
     {0, 0, 0.32},
     {0.33, 0.29, 0.68},
     {0, 0.9, 0.46},
     std::array<double, 3>{0, 0.7, 0.28}},
    {AppKey::CO,
     true,
     {0.19, 0.25, 0.62},
     {0, 0.1, 0.44},
     {0.4, 0.42, 0.82},
     {0, 0.9, 0.46},
     std::array<double, 3>{0, 0.7, 0.28}},
    {AppKey::HTTIE,
     true,
     {0.25, 0.32, 0.71},
     {0, 0.16, 0.52},
     {0.46, 0.49, 0.91},
     {0, 0.9, 0.46},
     std::array<double, 3>{0, 0.7, 0.28}},
}};

// themePalette() uses the key's numeric value as the row index and never compares the row's own
// key, so a row out of place would give a calculator the colours of another. A new calculator
// needs its row at the position of its case.
static_assert(rowsFollowCaseOrder(kPalettes));

Color opaque(const std::array<double, 3>& rgb) {
    return Color::rgba(rgb[0], rgb[1], rgb[2], opaqueAlpha);
}

// The current palette. A colour slot gets its default at its first read, adjusted for the
// appearance of that moment; a later switch of appearance adjusts the slots again (the browser
// reports its appearance only after the first screens are built).
struct CurrentPalette {
    bool lightText = false;
    // Empty until a calculator's palette is applied. While it is empty, lightText above is not
    // used and the slots hold neutral greys.
    std::optional<AppKey> key;
    std::optional<bool> dark; // the appearance the filled slots are adjusted for
    // Indexes 0 to 4 are c1 to c5.
    std::array<std::optional<Color>, 5> slots;
};

// Overwrites the whole state from the fixed table, never from colours already in the slots, so
// repeated calls and switches of appearance do not adjust a colour twice. It takes the state as a
// parameter because current() calls it too.
void fillSlots(CurrentPalette& state, AppKey key) {
    const Palette palette = themePalette(key);
    state.key = key;
    state.lightText = palette.lightText;
    state.dark = isDarkInterface();
    // The order here decides which colour each slot index means and must match the indexes used by
    // c1() to c5(). The pointers refer to the local palette, which outlives the loop.
    const std::array<const Color*, 5> colors{&palette.c1, &palette.c2, &palette.c3, &palette.c4,
                                             &palette.c5};
    for (std::size_t index = 0; index < colors.size(); ++index) {
        state.slots.at(index) = ColorManager::adjustedColor(*colors.at(index), kPaletteAdjustment);
    }
}

CurrentPalette& current() {
    static CurrentPalette palette;
    const bool dark = isDarkInterface();
    // On the first call, and on the first after reset(), no appearance is recorded yet, so nothing
    // is renewed.
    if (palette.dark && *palette.dark != dark) {
        if (palette.key) {
            fillSlots(palette, *palette.key);
        } else {
            // Without a calculator the slots are only emptied; slot() fills each again with the
            // grey of the new appearance when it is next read.
            palette.slots = {};
        }
    }
    // Recorded even when no slot is filled, so that greys read later are tied to an appearance and
    // a switch after that is noticed.
    palette.dark = dark;
    return palette;
}

// The neutral palette's greys c1 to c4 (c5 is clear). The light ones are darkened for the dark
// appearance by more than the calculators' colours: a light bar would glare over the black page,
// so there the bars are dark, the accent light and the text on them light.
constexpr std::array<double, 4> kNeutralLightGreys{0.9, 0.5, 1.0, 0.13};
// Parallel to the light list, index by index: c1 goes from 0.9 to 0.17 and c4 from 0.13 to 0.87.
constexpr std::array<double, 4> kNeutralDarkGreys{0.17, 0.3, 0.11, 0.87};

// Index 4, which is c5, lies past the four greys and therefore gets the clear colour.
Color defaultSlot(std::size_t index) {
    const auto& greys = isDarkInterface() ? kNeutralDarkGreys : kNeutralLightGreys;
    if (index < greys.size()) {
        return Color::white(greys.at(index), opaqueAlpha);
    }
    return Color::clear();
}

// The reference points into the static state. Applying another palette changes the colour behind
// it, and emptying the slots ends that colour's life, so a caller that keeps a colour across such
// a change must copy it.
const Color& slot(std::size_t index) {
    auto& value = current().slots.at(index);
    if (!value) {
        value = defaultSlot(index);
    }
    return *value;
}

} // namespace

Palette themePalette(AppKey key) {
    // The cast relies on the keys counting up from 0 in table order; at() throws for a value past
    // the last row.
    const auto& row = kPalettes.at(static_cast<std::size_t>(key));
    return Palette{row.lightText,  opaque(row.c1), opaque(row.c2),
                   opaque(row.c3), opaque(row.c4), row.c5 ? opaque(*row.c5) : Color::clear()};
}

void applyThemePalette(AppKey key) {
    // current() may first renew the slots for the former calculator after a switch of appearance;
    // fillSlots() then replaces all of them, so the new key wins.
    fillSlots(current(), key);
}

Palette neutralPalette() {
    // lightText equals the dark flag because the neutral bars are dark exactly in the dark
    // appearance: c1 is 0.17 there and takes light text.
    return Palette{isDarkInterface(), defaultSlot(0), defaultSlot(1),
                   defaultSlot(2),    defaultSlot(3), defaultSlot(4)};
}

namespace palette {

bool lightText() {
    const auto& state = current();
    // The neutral palette's text is light in the dark appearance.
    return state.key ? state.lightText : isDarkInterface();
}
const Color& c1() {
    return slot(0);
}
const Color& c2() {
    return slot(1);
}
const Color& c3() {
    return slot(2);
}
const Color& c4() {
    return slot(3);
}
const Color& c5() {
    return slot(4);
}
const Color& textColor() {
    return lightText() ? lightTextColor() : darkTextColor();
}
Palette all() {
    // Copies the colours, so the result stays as it is when the current palette changes later.
    return Palette{lightText(), c1(), c2(), c3(), c4(), c5()};
}
void reset() {
    // Also forgets the recorded appearance and the key, and ends the life of colours that c1() to
    // c5() returned by reference.
    current() = CurrentPalette{};
}

} // namespace palette

} // namespace quarvel
