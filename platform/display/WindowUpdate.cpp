/*
 * Builds the text that brings a page from one version of the window to the next, or gives it the
 * whole window when there are no earlier records. Records that are new or whose text differs are
 * copied over in their present order, then the ids found only in the earlier window are listed.
 * Both lookups use binary search in sorted vectors.
 */
#include "platform/display/WindowUpdate.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quarvel::display {

namespace {

// Looks at the id alone, so a search can probe with an empty text.
bool byId(const std::pair<std::uint64_t, std::string_view>& left,
          const std::pair<std::uint64_t, std::string_view>& right) {
    return left.first < right.first;
}

} // namespace

std::string windowUpdateJson(std::uint64_t version, std::string_view answered,
                             const WindowRecords& now, const WindowRecords* before) {
    std::string out;
    if (before == nullptr) {
        // The whole window: every record, a comma each and the members around them.
        out.reserve(now.layers.size() + now.text.size() + now.views.size() + answered.size() + 128);
    }
    // With earlier records the base is one less than the version: 8 is sent on base 7. So `before`
    // must hold what was published as the version directly before.
    out.append("{\"version\":")
        .append(std::to_string(version))
        .append(",\"base\":")
        .append(std::to_string(before != nullptr && version > 0 ? version - 1 : 0));
    out.append(",\"answered\":").append(answered);
    out.append(",\"window\":").append(now.layers.empty() ? "null" : now.layers);
    // The earlier records by id, and the ids now: sorted lists, one allocation each.
    std::vector<std::pair<std::uint64_t, std::string_view>> earlier;
    if (before != nullptr) {
        earlier.reserve(before->views.size());
        for (const auto& record : before->views) {
            earlier.emplace_back(record.id, before->json(record));
        }
        std::sort(earlier.begin(), earlier.end(), byId);
    }
    out.append(",\"views\":[");
    bool first = true;
    for (const auto& record : now.views) {
        const auto text = now.json(record);
        const auto found = std::lower_bound(earlier.begin(), earlier.end(),
                                            std::pair(record.id, std::string_view()), byId);
        // lower_bound may stop at the end or at the next higher id, hence all three tests. Without
        // earlier records the list is empty and every record is written.
        if (found != earlier.end() && found->first == record.id && found->second == text) {
            continue;
        }
        if (!first) {
            out += ',';
        }
        first = false;
        out += text;
    }
    out.append("],\"removed\":[");
    if (before != nullptr) {
        std::vector<std::uint64_t> present;
        present.reserve(now.views.size());
        for (const auto& record : now.views) {
            present.push_back(record.id);
        }
        std::sort(present.begin(), present.end());
        first = true;
        for (const auto& record : before->views) {
            // With 3, 5, 8 before and 3, 8, 9 now, this lists 5; the new 9 has already gone out
            // among the views.
            if (!std::binary_search(present.begin(), present.end(), record.id)) {
                if (!first) {
                    out += ',';
                }
                first = false;
                out += std::to_string(record.id);
            }
        }
    }
    out.append("]}");
    return out;
}

} // namespace quarvel::display
