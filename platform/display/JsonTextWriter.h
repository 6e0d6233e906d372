#pragma once

#include "platform/ui/PropertyWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::display {

// Writes properties straight into compact JSON text, with no document in between. The text
// reads as nlohmann's dump(-1, ' ', false, replace) of the same values would: numbers in its
// format, NaN and infinity as null, text that is not valid UTF-8 with replacement characters.
// Keys keep the order they were written in. The writer starts inside an object, which finish()
// (or the destructor) closes.
class JsonTextWriter final : public ui::PropertyWriter {
public:
    // Appends to `out`.
    explicit JsonTextWriter(std::string& out);
    ~JsonTextWriter() override;
    JsonTextWriter(const JsonTextWriter&) = delete;
    JsonTextWriter& operator=(const JsonTextWriter&) = delete;

    void text(std::string_view key, std::string_view value) override;
    void number(std::string_view key, double value) override;
    void integer(std::string_view key, std::int64_t value) override;
    void unsignedInteger(std::string_view key, std::uint64_t value);
    void flag(std::string_view key, bool value) override;
    void null(std::string_view key) override;
    void beginObject(std::string_view key) override;
    void endObject() override;
    void beginArray(std::string_view key) override;
    void endArray() override;
    void json(std::string_view key, const nlohmann::json& value) override;

    // Fences off what one producer writes: its extra end calls cannot close what lies outside,
    // and close() ends whatever it left open. close() takes the value open() returned.
    std::size_t open();
    void close(std::size_t outer);

    // Closes every open object and array; later calls write nothing.
    void finish();

    // JSON string and number forms, as the writer writes them.
    static void appendString(std::string& out, std::string_view value);
    static void appendNumber(std::string& out, double value);

private:
    // Opens the next member; false once finished.
    bool key(std::string_view name);
    // Writes a member whose value `writeValue(char*)` puts in a buffer of 64 bytes and returns
    // the end of.
    template <typename WriteValue>
    void member(std::string_view name, WriteValue writeValue);
    void closeTop();

    std::string& out_;
    // Per open container: whether it is an array, and whether it holds a member yet.
    struct Level {
        bool array;
        bool filled;
    };
    std::vector<Level> levels_;
    std::size_t floor_ = 1;
};

} // namespace quarvel::display
