/*
 * Keeps the identity of the calculators in one table, from which raw values, titles and index
 * lookups are read. Keys go to rows by their enumerator value, and texts or numbers come back to
 * keys through checked lookups that give nullopt when nothing fits. A second table groups the keys
 * for display, and headings and titles pass through the shared Strings object when they are asked
 * for. The language functions at the end choose a video language from a fixed list, with "en" as
 * the fallback.
 */
#include "core/AppKey.h"

#include "core/CaseTable.h"
#include "platform/foundation/LocalizedStrings.h"

#include <algorithm>

namespace quarvel {

namespace {

// Both texts are views of string literals, so the views handed out by rawValue and title stay
// valid for the whole run.
struct AppKeyRow {
    AppKey key;
    std::string_view raw;
    std::string_view title;
};

// Case order; the title doubles as the localization key.
constexpr std::array<AppKeyRow, appKeyCount> appKeyRows{{
    {AppKey::LE, "LE", "Linear Equation"},
    {AppKey::RF, "RF", "Reduce fractions"},
    {AppKey::PY, "PY", "Pythagoras"},
    {AppKey::PQ, "PQ", "p-q Formula"},
    {AppKey::BF, "BF", "Binomial Formula"},
    {AppKey::FX, "FX", "Find X"},
    {AppKey::FQ, "FQ", "Factorising Quadratics"},
    {AppKey::ROP, "ROP", "Rule of Proportion"},
    {AppKey::PC, "PC", "Percentage Calculator"},
    {AppKey::AC, "AC", "AC Method"},
    {AppKey::SFC, "SFC", "Simple Fraction Calculator"},
    {AppKey::SC, "SC", "Circle and Sphere"},
    {AppKey::RT, "RT", "Right Triangle"},
    {AppKey::IT, "IT", "Isosceles Triangle"},
    {AppKey::PM, "PM", "Pyramid"},
    {AppKey::UC, "UC", "Unit Circle"},
    {AppKey::AT, "AT", "Arbitrary Triangle"},
    {AppKey::SCT, "SCT", "Sine Cosine Tangent"},
    {AppKey::APC, "APC", "Advanced Power Calculator"},
    {AppKey::SPC, "SPC", "Simple Power Calculator"},
    {AppKey::SL, "SL", "Simple Logarithm"},
    {AppKey::LI, "LI", "Logarithmic Identities"},
    {AppKey::PLF, "PLF", "Power and Logarithmic function"},
    {AppKey::EGD, "EGD", "Exponential Growth and Decay"},
    {AppKey::CC, "CC", "Circular Cone"},
    {AppKey::FOAP, "FOAP", "Frustum of a Pyramid"},
    {AppKey::FOAC, "FOAC", "Frustum of a Cone"},
    {AppKey::BC, "BC", "Binomial Coefficient"},
    {AppKey::BE, "BE", "Bernoulli Experiment"},
    {AppKey::BEF, "BEF", "Bernoulli Formula"},
    {AppKey::BD, "BD", "Binomial Distribution"},
    {AppKey::QS, "QS", "Quick Stochastics"},
    {AppKey::CO, "CO", "Combinatorics"},
    {AppKey::HTTIE, "HTTIE", "Hypothesis Test - Type I Error"},
}};

// row() and appKeyFromIndex use the enumerator value as the array index, so a misplaced row would
// give a key another calculator's texts. A forgotten row is caught as well: the array would be
// padded with a zeroed last row, whose key LE does not match index 33.
static_assert(rowsFollowCaseOrder(appKeyRows));

struct CategoryRow {
    std::string_view headingKey;
    std::vector<AppKey> keys;
};

// Display order of the selection screen.
const std::vector<CategoryRow>& categoryRows() {
    using enum AppKey;
    // SC stands in two rows, so the 34 keys make 35 entries. No compile-time check ties these rows
    // to the enumeration: a new key has to be entered here by hand to appear in a category.
    static const std::vector<CategoryRow> rows{
        {"fractionalArithmetic", {RF, SFC}},
        {"solutionMethods", {BF, ROP, PC}},
        {"algebra", {PQ, FX, FQ, AC}},
        {"geometry", {PY, LE, RT, IT, AT, SC}},
        {"trigonometry", {UC, SCT}},
        {"exponentiationAndLogarithm", {SPC, SL, LI, PLF, EGD, APC}},
        {"geometricBodies", {SC, PM, CC, FOAP, FOAC}},
        {"stochastics", {BC, BE, BEF, BD, QS, CO, HTTIE}},
    };
    return rows;
}

// Only searched for membership, so the order has no effect.
constexpr std::array<std::string_view, 11> videoLanguages{"de", "zh", "ja", "en", "es", "ko",
                                                          "pt", "ru", "fr", "id", "hi"};

const AppKeyRow& row(AppKey key) {
    // Every enumerator is below appKeyCount; a value forged from an out-of-range integer
    // falls back on the first row rather than reading past the table.
    const auto index = static_cast<std::size_t>(key);
    return index < appKeyRows.size() ? appKeyRows[index] : appKeyRows[0];
}

} // namespace

const std::array<AppKey, appKeyCount>& allAppKeys() {
    // Copied from the table at compile time, so the key order cannot drift from the rows. The
    // static storage keeps the returned reference valid.
    static constexpr std::array<AppKey, appKeyCount> keys = [] {
        std::array<AppKey, appKeyCount> result{};
        for (std::size_t i = 0; i < appKeyRows.size(); ++i) {
            result[i] = appKeyRows[i].key;
        }
        return result;
    }();
    return keys;
}

std::string_view rawValue(AppKey key) {
    return row(key).raw;
}

std::optional<AppKey> appKeyFromRawValue(std::string_view raw) {
    // Whole texts are compared, so "BE" does not find the row of "BEF".
    const auto found = std::find_if(appKeyRows.begin(), appKeyRows.end(),
                                    [raw](const AppKeyRow& r) { return r.raw == raw; });
    if (found == appKeyRows.end()) {
        return std::nullopt;
    }
    return found->key;
}

std::optional<AppKey> appKeyFromIndex(long long index) {
    // The range is checked while the number is still signed; cast first, -1 would become a huge
    // index.
    if (index < 0 || index >= static_cast<long long>(appKeyCount)) {
        return std::nullopt;
    }
    return appKeyRows[static_cast<std::size_t>(index)].key;
}

// The byte is the enumerator value, so UC is kept as 15 and a missing key as 34.
std::uint8_t appKeyByte(std::optional<AppKey> key) {
    return key ? static_cast<std::uint8_t>(*key) : noAppKeyByte;
}

std::optional<AppKey> appKeyFromByte(std::uint8_t byte) {
    // The byte 34 needs no case of its own: it equals appKeyCount, so the range check already
    // turns it into nullopt.
    return appKeyFromIndex(byte);
}

std::string_view title(AppKey key) {
    return row(key).title;
}

std::string localizedTitle(AppKey key) {
    return platform::Strings::shared().localized(title(key));
}

// Replaces the built-in enumerator comparison, under which LE (0) would come before AC (9); here
// AC comes first. Ordered containers such as std::map<AppKey, ...> follow this order too. The raw
// texts are all different, so two distinct keys never compare as equivalent.
bool operator<(AppKey a, AppKey b) {
    return rawValue(a) < rawValue(b);
}
bool operator<=(AppKey a, AppKey b) {
    return rawValue(a) <= rawValue(b);
}
bool operator>(AppKey a, AppKey b) {
    return rawValue(a) > rawValue(b);
}
bool operator>=(AppKey a, AppKey b) {
    return rawValue(a) >= rawValue(b);
}

std::vector<AppKeyCategory> appKeyCategories() {
    // Headings are looked up on each call so a change of language shows at once.
    std::vector<AppKeyCategory> categories;
    categories.reserve(categoryRows().size());
    for (const auto& category : categoryRows()) {
        categories.push_back({std::string(category.headingKey),
                              platform::Strings::shared().localized(category.headingKey),
                              category.keys});
    }
    return categories;
}

std::string preferredLanguageCode(std::string_view localeIdentifier) {
    const std::string language = platform::Strings::normalizedLanguage(localeIdentifier);
    const bool offered =
        std::find(videoLanguages.begin(), videoLanguages.end(), language) != videoLanguages.end();
    return offered ? language : std::string("en");
}

std::string preferredLanguageCode() {
    // The app's own language goes through the same list, so one without videos also ends at "en".
    return preferredLanguageCode(platform::Strings::shared().language());
}

} // namespace quarvel
