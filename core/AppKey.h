#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel {

// The identity of each calculator. The raw value (the case name) names its screen ("<raw>Main"),
// images, history entries ("appKey"), palette and tutorial videos.
enum class AppKey : std::uint8_t {
    LE,
    RF,
    PY,
    PQ,
    BF,
    FX,
    FQ,
    ROP,
    PC,
    AC,
    SFC,
    SC,
    RT,
    IT,
    PM,
    UC,
    AT,
    SCT,
    APC,
    SPC,
    SL,
    LI,
    PLF,
    EGD,
    CC,
    FOAP,
    FOAC,
    BC,
    BE,
    BEF,
    BD,
    QS,
    CO,
    HTTIE,
};

inline constexpr std::size_t appKeyCount = 34;

// Where a key is kept in one byte, this value (one past the last case) means "no calculator".
inline constexpr std::uint8_t noAppKeyByte = 34;

// The 34 keys in case order.
const std::array<AppKey, appKeyCount>& allAppKeys();

// The case name, "LE" to "HTTIE".
std::string_view rawValue(AppKey key);

// The key whose case name equals `raw` exactly (case-sensitive); nullopt for any other text.
std::optional<AppKey> appKeyFromRawValue(std::string_view raw);

// The key at case index 0..33; nullopt for any other number, 34 ("no calculator") included.
std::optional<AppKey> appKeyFromIndex(long long index);

// One-byte form: the case index, or noAppKeyByte for no key.
std::uint8_t appKeyByte(std::optional<AppKey> key);
std::optional<AppKey> appKeyFromByte(std::uint8_t byte);

// The English title, which is also the key of the localized title.
std::string_view title(AppKey key);
// The title in the current language (the English title when no table has it).
std::string localizedTitle(AppKey key);

// Keys order by their raw value texts (AC < APC < AT < ... < UC), not by case order.
bool operator<(AppKey a, AppKey b);
bool operator<=(AppKey a, AppKey b);
bool operator>(AppKey a, AppKey b);
bool operator>=(AppKey a, AppKey b);

// One field of mathematics on the selection screen. The circle-and-sphere calculator stands in
// two fields.
struct AppKeyCategory {
    std::string headingKey; // localization key of the heading, e.g. "fractionalArithmetic"
    std::string title;      // the heading in the current language
    std::vector<AppKey> keys;
};

// The eight fields in display order, each with its calculators in display order.
std::vector<AppKeyCategory> appKeyCategories();

// The language code used to choose tutorial videos: the code of `localeIdentifier` ("de",
// "de-DE", "zh_Hans_CN", ...) when it is one of de, zh, ja, en, es, ko, pt, ru, fr, id, hi;
// otherwise "en".
std::string preferredLanguageCode(std::string_view localeIdentifier);
// The same for the current language of the app.
std::string preferredLanguageCode();

} // namespace quarvel
