/*
 * Parses an SVG into a tree, replaces the words of its readable text nodes and writes the tree out
 * again. The walker visits the nodes and picks character data by its direct parent element, then
 * hands each run to translateText. That function separates the words from the spaces around them
 * and changes the node in place. The caller's function is borrowed by reference throughout the
 * call.
 */
#include "platform/foundation/PictureTexts.h"

#include <array>
#include <pugixml.hpp>
#include <sstream>

namespace quarvel::platform {

namespace {

// The elements whose texts a person reads.
constexpr std::array<std::string_view, 4> kTextElements{"text", "tspan", "textPath", "title"};

// In "svg:text" the character before the last four is ':', so it matches; in "mytext" it is 'y',
// so it does not.
bool showsText(const pugi::xml_node& element) {
    const std::string_view name = element.name();
    for (const auto text : kTextElements) {
        // An SVG inside another document may carry a prefix ("svg:text").
        if (name == text || (name.size() > text.size() && name.ends_with(text) &&
                             name[name.size() - text.size() - 1] == ':')) {
            return true;
        }
    }
    return false;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void translateText(pugi::xml_node text,
                   const std::function<std::string(std::string_view)>& translate) {
    const std::string_view value = text.value();
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && isSpace(value[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(value[end - 1])) {
        --end;
    }
    // A run of nothing but spaces is layout between tags, so the translator is never asked about
    // it.
    if (begin == end) {
        return;
    }
    const std::string_view words = value.substr(begin, end - begin);
    std::string translated = translate(words);
    if (translated == words) {
        return;
    }
    // For "  Open " begin is 2 and end is 6, so two spaces go before the answer and one after.
    // `value` still views the node's own text, so the result is completed before set_value
    // replaces it.
    std::string result(value.substr(0, begin));
    result += translated;
    result += value.substr(end);
    text.set_value(result.c_str());
}

// Walks the tree without recursion: a deep file cannot exhaust the stack.
class TextTranslator : public pugi::xml_tree_walker {
public:
    explicit TextTranslator(const std::function<std::string(std::string_view)>& translate)
        : translate_(translate) {}

    // Character data directly inside other elements, such as the rules in a style element, is
    // passed over. Returning true keeps the walk going; false would end it.
    bool for_each(pugi::xml_node& node) override {
        if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
            showsText(node.parent())) {
            translateText(node, translate_);
        }
        return true;
    }

private:
    const std::function<std::string(std::string_view)>& translate_;
};

} // namespace

std::optional<std::string>
translatedPictureTexts(std::string_view svg,
                       const std::function<std::string(std::string_view)>& translate) {
    pugi::xml_document document;
    // Spaces between two runs of a line are part of what it shows: they are kept as they are.
    const auto parsed = document.load_buffer(
        svg.data(), svg.size(), pugi::parse_full | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    // Calling an empty std::function would throw, so it is refused along with unreadable input.
    if (!parsed || !translate) {
        return std::nullopt;
    }
    TextTranslator translator(translate);
    document.traverse(translator);
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, which could show up as spaces in the picture.
    // The other flag stops pugixml from adding a declaration of its own; one that the source had
    // was parsed into the tree and is written back.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

} // namespace quarvel::platform
