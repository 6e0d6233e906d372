#include "platform/display/WindowUpdate.h"

#include <unordered_map>
#include <unordered_set>

namespace quarvel::display {

std::string windowUpdateJson(std::uint64_t version, std::string_view answered,
                             const WindowRecords& now, const WindowRecords* before) {
    std::string out = "{\"version\":" + std::to_string(version) + ",\"base\":" +
                      std::to_string(before != nullptr && version > 0 ? version - 1 : 0);
    out.append(",\"answered\":").append(answered);
    out.append(",\"window\":").append(now.layers.empty() ? "null" : now.layers);
    std::unordered_map<std::uint64_t, const std::string*> earlier;
    if (before != nullptr) {
        earlier.reserve(before->views.size());
        for (const auto& [id, text] : before->views) {
            earlier.emplace(id, &text);
        }
    }
    out.append(",\"views\":[");
    bool first = true;
    for (const auto& [id, text] : now.views) {
        const auto found = earlier.find(id);
        if (before != nullptr && found != earlier.end() && *found->second == text) {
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
            present.insert(record.first);
        }
        first = true;
        for (const auto& record : before->views) {
            if (!present.contains(record.first)) {
                if (!first) {
                    out += ',';
                }
                first = false;
                out += std::to_string(record.first);
            }
        }
    }
    out.append("]}");
    return out;
}

} // namespace quarvel::display
