#include "platform/foundation/WholeListElements.h"

#include "platform/foundation/JsonValueEnds.h"
#include "platform/foundation/PropertyJson.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarvel::platform {
namespace {

// Whether an element of `kind` may start with `c` in the stored text.
bool mayStart(char c, PropertyValue::Kind kind) {
    using Kind = PropertyValue::Kind;
    switch (kind) {
    case Kind::String:
        return c == '"';
    case Kind::Integer:
        return c == '-' || (c >= '0' && c <= '9');
    case Kind::Double: // a non-finite one is a tagged object
        return c == '-' || (c >= '0' && c <= '9') || c == '{';
    case Kind::Boolean:
        return c == 't' || c == 'f';
    case Kind::Array:
        return c == '[';
    case Kind::Date:
    case Kind::Data:
    case Kind::Dictionary:
        return c == '{';
    }
    return false;
}

bool isSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads the elements of one damaged list text.
class ElementSearch {
public:
    ElementSearch(std::string_view text, const StoredShape& shape)
        : ends_(text), text_(ends_.text()), shape_(shape) {}

    ListElements run() {
        // The list's own opening: what follows it is the list's first element.
        std::size_t at = text_.starts_with('[') ? 1 : 0;
        while (at < text_.size()) {
            if (run_) {
                at = goOnOrClose();
                continue;
            }
            if (!mayStart(text_[at], *shape_.elements)) {
                ++at;
                continue;
            }
            const auto end = ends_.end(at);
            if (!end) {
                ++at;
                continue;
            }
            run_.emplace();
            run_->afterListOpening = followsListOpening(at);
            take(at, *end);
            at = *end;
        }
        if (run_) {
            close();
        }
        return ListElements{std::move(result_), lost()};
    }

private:
    // Values one after another, each after a comma: the elements of one list, read in step.
    struct Run {
        bool afterListOpening = false;
        std::size_t end = 0;
        std::vector<std::pair<PropertyValue, std::pair<std::size_t, std::size_t>>> elements;
    };

    bool followsListOpening(std::size_t at) const {
        while (at > 0 && isSeparator(text_[at - 1]) && text_[at - 1] != ',') {
            --at;
        }
        return at == 1 && text_[0] == '[';
    }

    bool isElement(const PropertyValue& value) const {
        if (value.kind() != *shape_.elements) {
            return false;
        }
        const auto* dictionary = value.as<PropertyDictionary>();
        return dictionary == nullptr ||
               std::all_of(shape_.elementKeys.begin(), shape_.elementKeys.end(),
                           [dictionary](const std::string& key) {
                               return dictionary->find(key) != dictionary->end();
                           });
    }

    // The whole value from `start` to `end` joins the run; it may be an element.
    void take(std::size_t start, std::size_t end) {
        if (mayStart(text_[start], *shape_.elements)) {
            auto decoded = decodeStorageText(text_.substr(start, end - start));
            if (decoded && isElement(*decoded)) {
                run_->elements.emplace_back(std::move(decoded).value(), std::pair(start, end));
            }
        }
        run_->end = end;
    }

    // The run goes on past a comma with the next whole value, or ends; gives where to go on.
    std::size_t goOnOrClose() {
        const std::size_t comma = ends_.skipSpace(run_->end);
        if (comma < text_.size() && text_[comma] == ',') {
            const std::size_t next = ends_.skipSpace(comma + 1);
            if (const auto end = ends_.end(next)) {
                take(next, *end);
                return *end;
            }
        }
        const std::size_t end = run_->end;
        close();
        return end;
    }

    // A run closed by a bracket or brace that closes something more lies inside a value: a
    // record's steps, say, whose record was damaged. The run the list's opening starts is the
    // list's, and so is one that ends where the list does (the text's end, or what is left of a
    // page after it) or at damage.
    void close() {
        const auto closes = [this](std::size_t at) {
            return at < text_.size() && (text_[at] == '}' || text_[at] == ']');
        };
        const std::size_t after = ends_.skipSpace(run_->end);
        const std::size_t next = closes(after) ? ends_.skipSpace(after + 1) : text_.size();
        const bool closedInside = closes(next) || (next < text_.size() && text_[next] == ',');
        if (run_->afterListOpening || !closedInside) {
            for (auto& [element, place] : run_->elements) {
                result_.push_back(std::move(element));
                kept_.push_back(place);
            }
        }
        run_.reset();
    }

    // The damaged stretches between the elements kept, each counted by its length.
    std::size_t lost() const {
        if (kept_.empty()) {
            return 0;
        }
        std::size_t total = 0;
        for (const auto& [start, end] : kept_) {
            total += end - start;
        }
        const std::size_t mean = std::max<std::size_t>(1, total / kept_.size());
        std::size_t count = 0;
        const auto stretch = [&](std::size_t from, std::size_t to) {
            const auto bytes = text_.substr(from, to - from);
            const auto damaged = static_cast<std::size_t>(
                std::count_if(bytes.begin(), bytes.end(), [](char c) { return !isSeparator(c); }));
            if (damaged == 0) {
                return;
            }
            // Pieces of records still show their keys: as many as the most frequent one names.
            std::size_t named = 0;
            for (const auto& key : shape_.elementKeys) {
                const std::string pattern = '"' + key + "\":";
                std::size_t times = 0;
                for (auto at = bytes.find(pattern); at != std::string_view::npos;
                     at = bytes.find(pattern, at + pattern.size())) {
                    ++times;
                }
                named = std::max(named, times);
            }
            count += std::max({std::size_t{1}, (damaged + mean / 2) / mean, named});
        };
        std::size_t from = text_.starts_with('[') ? 1 : 0;
        for (const auto& [start, end] : kept_) {
            stretch(from, start);
            from = end;
        }
        // The list's closing bracket, where the text ends with it, is no damage.
        std::size_t to = text_.size();
        while (to > from && isSeparator(text_[to - 1])) {
            --to;
        }
        stretch(from, to > from && text_[to - 1] == ']' ? to - 1 : to);
        return count;
    }

    JsonValueEnds ends_;
    std::string_view text_;
    const StoredShape& shape_;
    std::optional<Run> run_;
    PropertyArray result_;
    std::vector<std::pair<std::size_t, std::size_t>> kept_;
};

} // namespace

ListElements wholeListElements(std::string_view text, const StoredShape& shape) {
    if (shape.kind != PropertyValue::Kind::Array || !shape.elements) {
        return {};
    }
    return ElementSearch(text, shape).run();
}

} // namespace quarvel::platform
