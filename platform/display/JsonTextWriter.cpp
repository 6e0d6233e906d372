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

template <typename Integer>
void appendInteger(std::string& out, Integer value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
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
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Whole numbers well inside the exact range are the usual case (sizes, offsets, alphas):
    // written as the library writes them, digits and ".0".
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        if (std::signbit(value)) {
            out += '-';
            value = -value;
        }
        appendInteger(out, static_cast<std::int64_t>(value));
        out += ".0";
        return;
    }
    std::array<char, 64> digits{};
    const char* end =
        nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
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

void JsonTextWriter::text(std::string_view name, std::string_view value) {
    if (!key(name)) {
        return;
    }
    appendString(out_, value);
}

void JsonTextWriter::number(std::string_view name, double value) {
    if (!key(name)) {
        return;
    }
    appendNumber(out_, value);
}

void JsonTextWriter::integer(std::string_view name, std::int64_t value) {
    if (!key(name)) {
        return;
    }
    appendInteger(out_, value);
}

void JsonTextWriter::unsignedInteger(std::string_view name, std::uint64_t value) {
    if (!key(name)) {
        return;
    }
    appendInteger(out_, value);
}

void JsonTextWriter::flag(std::string_view name, bool value) {
    if (!key(name)) {
        return;
    }
    out_ += value ? "true" : "false";
}

void JsonTextWriter::null(std::string_view name) {
    if (!key(name)) {
        return;
    }
    out_ += "null";
}

void JsonTextWriter::beginObject(std::string_view name) {
    if (!key(name)) {
        return;
    }
    out_ += '{';
    levels_.push_back({false, false});
}

void JsonTextWriter::beginArray(std::string_view name) {
    if (!key(name)) {
        return;
    }
    out_ += '[';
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
