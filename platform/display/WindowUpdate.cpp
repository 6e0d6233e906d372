#include "platform/display/WindowUpdate.h"

#include <unordered_map>
#include <unordered_set>

namespace quarvel::display {

std::string windowUpdateJson(std::uint64_t version, std::string_view answered,
                             const WindowRecords& now, const WindowRecords* before) {
    std::string out;
    if (before == nullptr) {
        // The whole window: every record, a comma each and the members around them.
        out.reserve(now.layers.size() + now.text.size() + now.views.size() + answered.size() + 128);
    }
    out.append("{\"version\":")
        .append(std::to_string(version))
        .append(",\"base\":")
        .append(std::to_string(before != nullptr && version > 0 ? version - 1 : 0));
    out.append(",\"answered\":").append(answered);
    out.append(",\"window\":").append(now.layers.empty() ? "null" : now.layers);
    std::unordered_map<std::uint64_t, std::string_view> earlier;
    if (before != nullptr) {
        earlier.reserve(before->views.size());
        for (const auto& record : before->views) {
            earlier.emplace(record.id, before->json(record));
        }
    }
    out.append(",\"views\":[");
    bool first = true;
    for (const auto& record : now.views) {
        const auto text = now.json(record);
        const auto found = earlier.find(record.id);
        if (before != nullptr && found != earlier.end() && found->second == text) {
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
        std::unordered_set<std::uint64_t> present;
        present.reserve(now.views.size());
        for (const auto& record : now.views) {
            present.insert(record.id);
        }
        first = true;
        for (const auto& record : before->views) {
            if (!present.contains(record.id)) {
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
