#include "platform/display/JsonTextWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace quarvel::display {

namespace {

constexpr auto kReplace = nlohmann::json::error_handler_t::replace;

// Bytes a string copies as they are: printable ASCII except the quote and the backslash.
constexpr std::array<bool, 256> plainBytes() {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0x20; byte < 0x80; ++byte) {
        plain[byte] = byte != '"' && byte != '\\';
    }
    return plain;
}
constexpr auto kPlain = plainBytes();

// Whether none of eight bytes needs a closer look: no control byte, quote, backslash or byte of
// 0x80 and above. (Each test is exact for "any byte", which is all that is asked.)
bool plainWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    const auto anyBelow = [](std::uint64_t bytes, std::uint64_t limit) {
        return (bytes - kOnes * limit) & ~bytes & kHighs;
    };
    const std::uint64_t quote = word ^ (kOnes * '"');
    const std::uint64_t backslash = word ^ (kOnes * '\\');
    return ((word & kHighs) | anyBelow(word, 0x20) | anyBelow(quote, 1) | anyBelow(backslash, 1)) ==
           0;
}

bool continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence that starts at `at` (a byte of 0x80 or more),
// or 0 where there is none.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t index) {
        return static_cast<unsigned char>(text[index]);
    };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(at);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return left >= 2 && continuation(byte(at + 1)) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms after E0, no surrogates after ED.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return left >= 3 && continuation(byte(at + 1), low, high) && continuation(byte(at + 2)) ? 3
                                                                                                : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // No overlong forms after F0, nothing past U+10FFFF after F4.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return left >= 4 && continuation(byte(at + 1), low, high) && continuation(byte(at + 2)) &&
                       continuation(byte(at + 3))
                   ? 4
                   : 0;
    }
    return 0;
}

void appendEscape(std::string& out, unsigned char byte) {
    switch (byte) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default: {
        constexpr const char* kHex = "0123456789abcdef";
        const char escaped[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
        out.append(escaped, sizeof escaped);
    }
    }
}

// Whether a text copies into a JSON string as it is.
bool plainText(std::string_view text) {
    std::size_t at = 0;
    for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        if (!plainWord(word)) {
            return false;
        }
    }
    for (; at < text.size(); ++at) {
        if (!kPlain[static_cast<unsigned char>(text[at])]) {
            return false;
        }
    }
    return true;
}

// Room for any number or literal the writer puts after a key.
constexpr std::size_t kValueRoom = 64;

template <typename Integer>
char* writeInteger(char* at, Integer value) {
    return std::to_chars(at, at + 24, value).ptr;
}

// The number as the library writes it; `at` has kValueRoom bytes.
char* writeNumber(char* at, double value) {
    if (!std::isfinite(value)) {
        std::memcpy(at, "null", 4);
        return at + 4;
    }
    // Whole numbers well inside the exact range are the usual case (sizes, offsets, alphas):
    // written as the library writes them, digits and ".0".
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        if (std::signbit(value)) {
            *at++ = '-';
            value = -value;
        }
        at = writeInteger(at, static_cast<std::int64_t>(value));
        std::memcpy(at, ".0", 2);
        return at + 2;
    }
    return nlohmann::detail::to_chars(at, at + kValueRoom, value);
}

} // namespace

JsonTextWriter::JsonTextWriter(std::string& out) : out_(out) {
    out_ += '{';
    levels_.push_back({false, false});
}

JsonTextWriter::~JsonTextWriter() {
    finish();
}

void JsonTextWriter::appendString(std::string& out, std::string_view value) {
    // Most texts need no escapes: one append for a short one.
    if (plainText(value)) {
        constexpr std::size_t kShort = 62;
        if (value.size() <= kShort) {
            std::array<char, kShort + 2> quoted; // NOLINT: filled before use
            quoted[0] = '"';
            if (!value.empty()) { // an empty view may have no data to copy from
                std::memcpy(quoted.data() + 1, value.data(), value.size());
            }
            quoted[value.size() + 1] = '"';
            out.append(quoted.data(), value.size() + 2);
        } else {
            out.reserve(out.size() + value.size() + 2);
            out += '"';
            out.append(value);
            out += '"';
        }
        return;
    }
    const std::size_t start = out.size();
    out += '"';
    std::size_t run = 0;
    for (std::size_t at = 0; at < value.size(); ++at) {
        // Skip plain text a word at a time.
        std::uint64_t word = 0;
        while (at + sizeof word <= value.size()) {
            std::memcpy(&word, value.data() + at, sizeof word);
            if (!plainWord(word)) {
                break;
            }
            at += sizeof word;
        }
        if (at == value.size()) {
            break;
        }
        const auto byte = static_cast<unsigned char>(value[at]);
        if (kPlain[byte]) {
            continue;
        }
        if (byte >= 0x80) {
            const std::size_t length = sequenceLength(value, at);
            if (length == 0) {
                // Broken text is rare: let the library replace it the way it always has.
                out.resize(start);
                out += nlohmann::json(std::string(value)).dump(-1, ' ', false, kReplace);
                return;
            }
            at += length - 1;
            continue;
        }
        out.append(value.data() + run, at - run);
        appendEscape(out, byte);
        run = at + 1;
    }
    out.append(value.data() + run, value.size() - run);
    out += '"';
}

void JsonTextWriter::appendNumber(std::string& out, double value) {
    std::array<char, kValueRoom> digits; // NOLINT: filled before use
    out.append(digits.data(),
               static_cast<std::size_t>(writeNumber(digits.data(), value) - digits.data()));
}

bool JsonTextWriter::key(std::string_view name) {
    if (levels_.empty()) {
        return false;
    }
    Level& top = levels_.back();
    if (top.filled) {
        out_ += ',';
    }
    top.filled = true;
    if (!top.array) {
        appendString(out_, name);
        out_ += ':';
    }
    return true;
}

// A member's comma, key and short value in one append: the writer's most frequent step. Keys
// are short names that need no escapes; any other key takes the general way.
template <typename WriteValue>
void JsonTextWriter::member(std::string_view name, WriteValue writeValue) {
    constexpr std::size_t kKeyRoom = 48;
    if (levels_.empty() || name.size() > kKeyRoom) {
        if (key(name)) {
            std::array<char, kValueRoom> value; // NOLINT: filled before use
            out_.append(value.data(),
                        static_cast<std::size_t>(writeValue(value.data()) - value.data()));
        }
        return;
    }
    std::array<char, kKeyRoom + 4 + kValueRoom> buffer; // NOLINT: filled before use
    char* at = buffer.data();
    Level& top = levels_.back();
    if (top.filled) {
        *at++ = ',';
    }
    if (!top.array) {
        if (!plainText(name)) {
            key(name);
            const auto end = writeValue(buffer.data());
            out_.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
            return;
        }
        *at++ = '"';
        if (!name.empty()) { // an empty view may have no data to copy from
            std::memcpy(at, name.data(), name.size());
            at += name.size();
        }
        *at++ = '"';
        *at++ = ':';
    }
    top.filled = true;
    at = writeValue(at);
    out_.append(buffer.data(), static_cast<std::size_t>(at - buffer.data()));
}

namespace {

char* writeLiteral(char* at, std::string_view literal) {
    std::memcpy(at, literal.data(), literal.size());
    return at + literal.size();
}

} // namespace

void JsonTextWriter::text(std::string_view name, std::string_view value) {
    if (!key(name)) {
        return;
    }
    appendString(out_, value);
}

void JsonTextWriter::number(std::string_view name, double value) {
    member(name, [value](char* at) { return writeNumber(at, value); });
}

void JsonTextWriter::integer(std::string_view name, std::int64_t value) {
    member(name, [value](char* at) { return writeInteger(at, value); });
}

void JsonTextWriter::unsignedInteger(std::string_view name, std::uint64_t value) {
    member(name, [value](char* at) { return writeInteger(at, value); });
}

void JsonTextWriter::flag(std::string_view name, bool value) {
    member(name, [value](char* at) { return writeLiteral(at, value ? "true" : "false"); });
}

void JsonTextWriter::null(std::string_view name) {
    member(name, [](char* at) { return writeLiteral(at, "null"); });
}

void JsonTextWriter::beginObject(std::string_view name) {
    if (levels_.empty()) {
        return;
    }
    member(name, [](char* at) { return writeLiteral(at, "{"); });
    levels_.push_back({false, false});
}

void JsonTextWriter::beginArray(std::string_view name) {
    if (levels_.empty()) {
        return;
    }
    member(name, [](char* at) { return writeLiteral(at, "["); });
    levels_.push_back({true, false});
}

// Either end closes the innermost open container, whichever kind it is; nothing at the floor.
void JsonTextWriter::endObject() {
    if (levels_.size() > floor_) {
        closeTop();
    }
}

void JsonTextWriter::endArray() {
    endObject();
}

void JsonTextWriter::json(std::string_view name, const nlohmann::json& value) {
    if (!key(name)) {
        return;
    }
    // The library writes NaN and infinity as null already.
    out_ += value.dump(-1, ' ', false, kReplace);
}

std::size_t JsonTextWriter::open() {
    const std::size_t outer = floor_;
    floor_ = levels_.size();
    return outer;
}

void JsonTextWriter::close(std::size_t outer) {
    while (levels_.size() > floor_) {
        closeTop();
    }
    floor_ = outer;
}

void JsonTextWriter::finish() {
    floor_ = 0;
    while (!levels_.empty()) {
        closeTop();
    }
}

void JsonTextWriter::closeTop() {
    out_ += levels_.back().array ? ']' : '}';
    levels_.pop_back();
}

} // namespace quarvel::display
