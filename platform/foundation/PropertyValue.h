#pragma once

#include "platform/foundation/Expected.h"

#include <chrono>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quarvel::platform {

class PropertyValue;

using PropertyArray = std::vector<PropertyValue>;
using PropertyDictionary = std::map<std::string, PropertyValue>;
using PropertyDate = std::chrono::system_clock::time_point;
using PropertyData = std::vector<std::uint8_t>;

// Why a typed read gave no value.
enum class ReadError {
    Missing,    // no value under the key
    WrongType,  // a value of another kind is there
    Unreadable, // the stored bytes could not be read back (storage failure or damaged record)
};

std::string_view describe(ReadError error);

template <class T>
using ReadResult = Expected<T, ReadError>;

// Readers of stored or external documents refuse deeper nesting, so that a hostile document cannot
// exhaust the stack.
inline constexpr int maxPropertyListDepth = 512;

// One value of a property list: a tree of texts, numbers, flags, dates, byte strings, arrays and
// dictionaries. A default-constructed value is the empty text.
class PropertyValue {
public:
    enum class Kind { String, Integer, Double, Boolean, Date, Data, Array, Dictionary };

    PropertyValue() = default;
    PropertyValue(std::string text) : storage_(std::move(text)) {}
    PropertyValue(std::string_view text) : storage_(std::string(text)) {}
    PropertyValue(const char* text) : storage_(std::string(text == nullptr ? "" : text)) {}
    // Every integer type whose values all fit in 64 signed bits.
    template <std::integral I>
    requires(!std::same_as<I, bool> && (std::is_signed_v<I> || sizeof(I) < 8))
        PropertyValue(I number)
        : storage_(static_cast<std::int64_t>(number)) {}
    template <std::floating_point F>
    PropertyValue(F number) : storage_(static_cast<double>(number)) {}
    PropertyValue(bool flag) : storage_(flag) {}
    PropertyValue(PropertyDate date) : storage_(date) {}
    PropertyValue(PropertyData bytes) : storage_(std::move(bytes)) {}
    PropertyValue(PropertyArray array) : storage_(std::move(array)) {}
    PropertyValue(PropertyDictionary dictionary) : storage_(std::move(dictionary)) {}

    Kind kind() const noexcept { return static_cast<Kind>(storage_.index()); }

    // The value as T when it is of that kind, else null. T is one of std::string, std::int64_t,
    // double, bool, PropertyDate, PropertyData, PropertyArray, PropertyDictionary.
    template <class T>
    const T* as() const noexcept {
        return std::get_if<T>(&storage_);
    }
    template <class T>
    T* as() noexcept {
        return std::get_if<T>(&storage_);
    }

    // Typed read of this value. Reading double also accepts an integer (converted); every other
    // kind must match exactly.
    template <class T>
    ReadResult<T> read() const {
        if constexpr (std::same_as<T, PropertyValue>) {
            return *this;
        } else {
            if constexpr (std::same_as<T, double>) {
                if (const auto* integer = as<std::int64_t>()) {
                    return static_cast<double>(*integer);
                }
            }
            if (const auto* value = as<T>()) {
                return *value;
            }
            return ReadError::WrongType;
        }
    }

    // Calls visitor(content) with the value's content, whose type is one of those of as<T>().
    template <class Visitor>
    decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), storage_);
    }

    // Member of a dictionary value; null when this is no dictionary or has no such key.
    const PropertyValue* find(std::string_view key) const;

    // Typed read of a dictionary member: Missing when the key is absent, WrongType when the member
    // (or this value itself) is of another kind.
    template <class T>
    ReadResult<T> read(std::string_view key) const {
        if (as<PropertyDictionary>() == nullptr) {
            return ReadError::WrongType;
        }
        if (const auto* member = find(key)) {
            return member->read<T>();
        }
        return ReadError::Missing;
    }

    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;

private:
    std::variant<std::string, std::int64_t, double, bool, PropertyDate, PropertyData, PropertyArray,
                 PropertyDictionary>
        storage_;
};

std::string_view describe(PropertyValue::Kind kind);

// Typed read of a dictionary member, as PropertyValue::read(key).
template <class T>
ReadResult<T> read(const PropertyDictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(std::string(key));
    if (found == dictionary.end()) {
        return ReadError::Missing;
    }
    return found->second.read<T>();
}

// Dates as ISO 8601 text in UTC, "2024-05-01T12:30:00Z", with up to nine fraction digits when the
// date has a fraction of a second ("2024-05-01T12:30:00.25Z").
std::string formatIsoDate(PropertyDate date);
// Reads the form formatIsoDate writes (fraction optional, 1 to 9 digits, "Z" required). Empty for
// any other text or a date outside the representable range.
std::optional<PropertyDate> parseIsoDate(std::string_view text);

// Standard base64 (RFC 4648, with padding). Decoding skips ASCII whitespace and rejects anything
// else that is not part of the alphabet.
std::string encodeBase64(const PropertyData& bytes);
std::optional<PropertyData> decodeBase64(std::string_view text);

} // namespace quarvel::platform
