#include "platform/foundation/StorePageScan.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace quarvel::platform {

using namespace storefile;

namespace {

// A record of two texts has a header of its own size and two serial types: 3 to 19 bytes.
constexpr std::size_t kSmallestRecordHeader = 3;
constexpr std::size_t kLargestRecordHeader = 19;

bool isTreePageType(unsigned char type) {
    return type == indexLeaf || type == indexInterior || type == tableLeaf || type == tableInterior;
}

// The entry of `byPage` whose page is nearest to `page` (the lower one of two as near); `byPage`
// is not empty.
template <class Map>
typename Map::iterator nearest(Map& byPage, std::size_t page) {
    auto above = byPage.lower_bound(page);
    if (above == byPage.begin()) {
        return above;
    }
    const auto below = std::prev(above);
    return above == byPage.end() || page - below->first <= above->first - page ? below : above;
}

class Scanner {
public:
    Scanner(std::string_view file, const StoreLayout& layout,
            const std::function<bool(std::string_view)>& isKnownKey)
        : file_(file), layout_(layout), usable_(layout.usable()), isKnownKey_(isKnownKey),
          pages_((file.size() + layout.pageSize - 1) / layout.pageSize), taken_(pages_ + 1),
          holdsCells_(pages_ + 1) {}

    std::vector<ScannedCell> scan() {
        // The cells sound page headers list come first: the overflow pages they name are the
        // table's own, whatever a damaged page elsewhere seems to hold.
        std::vector<PageSearch> searches;
        for (std::size_t number = 1; number <= pages_; ++number) {
            if (!layout_.freePages.contains(static_cast<std::uint32_t>(number))) {
                readPage(number, searches);
            }
        }
        for (auto& search : searches) {
            if (!taken_[search.page]) {
                searchPage(search);
            }
        }
        joinUnreached();
        return std::move(found_);
    }

private:
    // A page to search byte by byte, with the cells its header listed that read whole.
    struct PageSearch {
        std::size_t page = 0;
        std::size_t header = 0;
        std::vector<std::pair<std::size_t, std::size_t>> read;
        std::set<std::string> keysRead;
    };

    // The bytes of a page that the file still has (fewer at a cut end).
    std::string_view page(std::size_t number) const {
        return pageOf(file_, layout_.pageSize, number);
    }

    void readPage(std::size_t number, std::vector<PageSearch>& searches) {
        const auto bytes = page(number);
        const std::size_t header = number == 1 ? fileHeaderSize : 0;
        if (bytes.size() <= header) {
            return;
        }
        const auto type = static_cast<unsigned char>(bytes[header]);
        if (type == tableLeaf || type == tableInterior) {
            holdsCells_[number] = true; // the schema's table, not the store's
            return;
        }
        // Where the page header holds together, its cells that read whole are taken; the rest of
        // the page is searched only when one of them does not.
        PageSearch search{number, header, {}, {}};
        const std::size_t before = found_.size();
        const bool whole = (type == indexLeaf || type == indexInterior) &&
                           readListed(bytes, header, type, search.read);
        holdsCells_[number] = whole || found_.size() > before;
        if (whole) {
            return;
        }
        for (auto cell = found_.begin() + static_cast<std::ptrdiff_t>(before); cell != found_.end();
             ++cell) {
            search.keysRead.insert(cell->key);
        }
        searches.push_back(std::move(search));
    }

    // Any byte may start a record. Cells do not overlap, so the search goes on after each one
    // found, and skips the cells already read; another copy of a key read here is an old one.
    void searchPage(PageSearch& search) {
        const auto bytes = page(search.page);
        std::sort(search.read.begin(), search.read.end());
        auto next = search.read.begin();
        const std::size_t first = found_.size();
        for (std::size_t at = search.header; at < bytes.size();) {
            if (next != search.read.end() && at >= next->first) {
                at = std::max(at, next->second);
                ++next;
                continue;
            }
            const std::size_t before = found_.size();
            const auto end = readRecord(bytes, at, std::nullopt, false);
            if (end && search.keysRead.contains(found_.back().key)) {
                found_.resize(before);
                lengths_.resize(before);
                lastPages_.resize(before);
            }
            at = end ? *end : at + 1;
        }
        if (found_.size() > first) {
            holdsCells_[search.page] = true;
        }
    }

    // Reads the cells a sound page header lists, from the first in the page on, noting in `read`
    // where each that reads whole lies; false when the header does not hold together or a listed
    // cell does not read whole or overlaps another.
    bool readListed(std::string_view bytes, std::size_t header, unsigned char type,
                    std::vector<std::pair<std::size_t, std::size_t>>& read) {
        const std::size_t headerSize = type == indexLeaf ? 8 : 12;
        if (bytes.size() < header + headerSize) {
            return false;
        }
        const std::size_t cells = bigEndian(bytes, header + 3, 2);
        const std::size_t pointers = header + headerSize;
        if (pointers + 2 * cells > std::min(bytes.size(), usable_)) {
            return false;
        }
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < cells; ++i) {
            // An interior page's cell starts with its child page's number.
            starts.push_back(bigEndian(bytes, pointers + 2 * i, 2) +
                             (type == indexInterior ? 4 : 0));
        }
        std::sort(starts.begin(), starts.end());
        std::size_t free = pointers + 2 * cells;
        for (const std::size_t at : starts) {
            // Cells never share bytes: one that does is damage, and each byte is copied once.
            const auto payload = at >= free ? varint(bytes, at) : std::nullopt;
            const auto end = payload ? readRecord(bytes, at + payload->second, payload->first, true)
                                     : std::nullopt;
            if (!end) {
                return false;
            }
            read.emplace_back(at, *end);
            free = *end;
        }
        return true;
    }

    // Reads a record of two texts that starts at `at`. Its size is `listedSize` where the cell
    // gives one, else what the record's own header says. Gives where the cell ends when it is
    // one, even if its value could not be read to the end.
    std::optional<std::size_t> readRecord(std::string_view bytes, std::size_t at,
                                          std::optional<std::uint64_t> listedSize, bool listed) {
        // The header's size is one byte: most places fail here, which keeps a search fast.
        if (at >= bytes.size() || static_cast<unsigned char>(bytes[at]) < kSmallestRecordHeader ||
            static_cast<unsigned char>(bytes[at]) > kLargestRecordHeader) {
            return std::nullopt;
        }
        const std::size_t headerSize = static_cast<unsigned char>(bytes[at]);
        const auto keyType = varint(bytes, at + 1);
        const auto valueType = keyType ? varint(bytes, at + 1 + keyType->second) : std::nullopt;
        if (!valueType || headerSize != 1 + keyType->second + valueType->second) {
            return std::nullopt;
        }
        const auto textLength = [](std::uint64_t type) -> std::optional<std::uint64_t> {
            if (type < 13 || type % 2 == 0 || type > 2 * largestPayload + 13) {
                return std::nullopt;
            }
            return (type - 13) / 2;
        };
        const auto keyLength = textLength(keyType->first);
        const auto valueLength = textLength(valueType->first);
        if (!keyLength || !valueLength) {
            return std::nullopt;
        }
        const std::uint64_t size = headerSize + *keyLength + *valueLength;
        if (size > largestPayload || (listedSize && *listedSize != size)) {
            return std::nullopt;
        }
        const std::size_t local = localPayload(size, usable_, (usable_ - 12) * 64 / 255 - 23);
        const bool spills = local < size;
        const std::size_t end = at + local + (spills ? 4 : 0);
        if (end > usable_ || headerSize + *keyLength > local) {
            return std::nullopt;
        }
        const auto record = bytes.substr(std::min(bytes.size(), at), local);
        if (record.size() < headerSize + *keyLength) {
            return std::nullopt; // the key itself was cut off
        }
        // Checked before anything is copied: a search meets many places that look like records.
        const auto key = record.substr(headerSize, static_cast<std::size_t>(*keyLength));
        if (!listed && !isKnownKey_(key)) {
            return std::nullopt;
        }
        ScannedCell cell;
        std::size_t lastPage = 0;
        cell.key = std::string(key);
        cell.listed = listed;
        cell.value = std::string(record.substr(headerSize + static_cast<std::size_t>(*keyLength)));
        const std::size_t wanted = static_cast<std::size_t>(*valueLength);
        if (spills && record.size() == local && end <= bytes.size()) {
            lastPage = followOverflow(bigEndian(bytes, at + local, 4), wanted, cell.value);
        }
        cell.whole = cell.value.size() == wanted;
        found_.push_back(std::move(cell));
        lengths_.push_back(wanted);
        lastPages_.push_back(lastPage);
        return end;
    }

    // The text an overflow page holds after its link to the next one.
    std::string_view overflowText(std::size_t number) const {
        const auto bytes = page(number);
        return bytes.size() <= 4 ? std::string_view() : bytes.substr(4, usable_ - 4);
    }

    // Appends what the overflow pages from `first` on hold, up to `wanted` bytes in all; gives
    // the last page taken (0 for none). A page serves one value only, so a chain stops where
    // another took a page, and one page of a tree is never taken for an overflow page.
    std::size_t followOverflow(std::uint32_t first, std::size_t wanted, std::string& value) {
        std::size_t last = 0;
        for (std::uint32_t next = first; value.size() < wanted;) {
            if (next < 2 || next > pages_ || taken_[next]) {
                break;
            }
            const auto bytes = page(next);
            if (bytes.size() < 4 || isTreePageType(static_cast<unsigned char>(bytes[0]))) {
                break;
            }
            taken_[next] = true;
            last = next;
            value.append(overflowText(next).substr(0, wanted - value.size()));
            if (bytes.size() < usable_) {
                break; // the file ends inside this page
            }
            next = bigEndian(bytes, 0, 4);
        }
        return last;
    }

    // The pages no chain reached that are neither free nor hold cells keep what damage cut off a
    // value's chain. Each run of them that their links still join goes to the value of a known key
    // read in part whose chain ended nearest to it, as SQLite gives a value's next overflow page
    // the free page nearest to the one before; a value's runs are joined in that order too. A byte
    // that no stored text holds goes between the pieces, so that no element is read across a gap;
    // where one run is exactly the part a value misses, the value is read whole.
    void joinUnreached() {
        // The values cut, by the last page their chain took (the largest where two share one).
        std::map<std::size_t, std::size_t> cutByLastPage;
        for (std::size_t i = 0; i < found_.size(); ++i) {
            if (found_[i].whole || !isKnownKey_(found_[i].key)) {
                continue;
            }
            const auto [place, added] = cutByLastPage.emplace(lastPages_[i], i);
            if (!added && lengths_[i] > lengths_[place->second]) {
                place->second = i;
            }
        }
        if (cutByLastPage.empty()) {
            keepUnclaimed();
            return;
        }
        std::map<std::size_t, std::map<std::size_t, std::vector<std::size_t>>> runsByCut;
        for (auto& [head, run] : unreachedRuns()) {
            runsByCut[nearest(cutByLastPage, head)->second].emplace(head, std::move(run));
        }
        for (auto& [cut, runs] : runsByCut) {
            std::vector<std::vector<std::size_t>> ordered;
            for (std::size_t last = lastPages_[cut]; !runs.empty();) {
                const auto next = nearest(runs, last);
                last = next->second.back();
                ordered.push_back(std::move(next->second));
                runs.erase(next);
            }
            join(cut, ordered);
        }
    }

    // Where damage took a value's cell with its key, no value read in part claims its overflow
    // pages: their runs, nearest after nearest, make a cell of no key, for the owner to tell
    // whose it is.
    void keepUnclaimed() {
        auto runs = unreachedRuns();
        ScannedCell cell;
        std::size_t pages = 0;
        for (const auto& [head, run] : runs) {
            pages += run.size();
        }
        cell.value.reserve(runs.size() + pages * (usable_ - 4));
        for (std::size_t last = 0; !runs.empty();) {
            const auto next = nearest(runs, last);
            last = next->second.back();
            cell.value.push_back('\0');
            for (const auto number : next->second) {
                cell.value.append(overflowText(number));
            }
            runs.erase(next);
        }
        if (!cell.value.empty()) {
            found_.push_back(std::move(cell));
        }
    }

    // The runs of unreached pages, each by its first page, in the order their links give.
    std::map<std::size_t, std::vector<std::size_t>> unreachedRuns() const {
        std::vector<bool> unreached(pages_ + 1);
        for (std::size_t number = 2; number <= pages_; ++number) {
            unreached[number] = !taken_[number] && !holdsCells_[number] &&
                                !layout_.freePages.contains(static_cast<std::uint32_t>(number)) &&
                                !overflowText(number).empty();
        }
        const auto link = [&](std::size_t number) -> std::optional<std::size_t> {
            const std::size_t next = bigEndian(page(number), 0, 4);
            return next <= pages_ && next != number && unreached[next] ? std::optional(next)
                                                                       : std::nullopt;
        };
        std::vector<bool> linkedTo(pages_ + 1);
        for (std::size_t number = 2; number <= pages_; ++number) {
            if (const auto next = unreached[number] ? link(number) : std::nullopt) {
                linkedTo[*next] = true;
            }
        }
        std::map<std::size_t, std::vector<std::size_t>> runs;
        std::vector<bool> joined(pages_ + 1);
        for (const bool heads : {true, false}) { // then what only loops lead to
            for (std::size_t number = 2; number <= pages_; ++number) {
                if (!unreached[number] || joined[number] || (heads && linkedTo[number])) {
                    continue;
                }
                auto& run = runs[number];
                for (std::optional<std::size_t> at = number; at && !joined[*at]; at = link(*at)) {
                    joined[*at] = true;
                    run.push_back(*at);
                }
            }
        }
        return runs;
    }

    void join(std::size_t cut, const std::vector<std::vector<std::size_t>>& runs) {
        auto& cell = found_[cut];
        const std::size_t wanted = lengths_[cut];
        const std::size_t perPage = usable_ - 4;
        const std::size_t missing = wanted - std::min(wanted, cell.value.size());
        if (runs.size() == 1 && runs.front().size() == (missing + perPage - 1) / perPage) {
            for (const auto number : runs.front()) {
                cell.value.append(overflowText(number).substr(0, wanted - cell.value.size()));
            }
            cell.whole = cell.value.size() == wanted;
            return;
        }
        for (const auto& run : runs) {
            cell.value.push_back('\0');
            for (const auto number : run) {
                cell.value.append(overflowText(number));
            }
        }
    }

    std::string_view file_;
    const StoreLayout& layout_;
    std::size_t usable_;
    const std::function<bool(std::string_view)>& isKnownKey_;
    std::size_t pages_;
    // Pages a value's chain took, and pages that hold cells or belong to a tree.
    std::vector<bool> taken_;
    std::vector<bool> holdsCells_;
    std::vector<ScannedCell> found_;
    // The length each found cell's value has, as its record says.
    std::vector<std::size_t> lengths_;
    // The last overflow page each found cell's chain took (0 for none).
    std::vector<std::size_t> lastPages_;
};

} // namespace

std::vector<ScannedCell> scanStorePages(std::string_view file, const StoreLayout& layout,
                                        const std::function<bool(std::string_view)>& isKnownKey) {
    return Scanner(file, layout, isKnownKey).scan();
}

} // namespace quarvel::platform
