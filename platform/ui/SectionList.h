#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quarvel::ui {

// What tables and collections share about their loaded sections. A Section has `header` and
// `footer` views (either may be null) and the `cells` of its rows or items.
namespace sections {

// Null for a section number that does not exist.
template <class Section>
const Section* at(const std::vector<Section>& list, int section) {
    if (section < 0 || section >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(section)];
}

// 0 for a section that does not exist.
template <class Section>
int rowCount(const std::vector<Section>& list, int section) {
    const Section* found = at(list, section);
    return found ? static_cast<int>(found->cells.size()) : 0;
}

template <class Section>
bool contains(const std::vector<Section>& list, IndexPath path) {
    return path.row >= 0 && path.row < rowCount(list, path.section);
}

// The cell at a path that exists, else null.
template <class Section>
auto cellAt(const std::vector<Section>& list, IndexPath path) {
    using Cell = typename decltype(Section::cells)::value_type;
    return contains(list, path) ? list[static_cast<std::size_t>(path.section)]
                                      .cells[static_cast<std::size_t>(path.row)]
                                : Cell{};
}

// The sections' views in display order: each section's header, its cells, its footer.
template <class Section>
void appendViews(const std::vector<Section>& list, std::vector<std::shared_ptr<View>>& views) {
    for (const auto& section : list) {
        if (section.header) {
            views.push_back(section.header);
        }
        for (const auto& cell : section.cells) {
            if (cell) { // a collection leaves out the cells of items far from sight
                views.push_back(cell);
            }
        }
        if (section.footer) {
            views.push_back(section.footer);
        }
    }
}

} // namespace sections

// Reloads that ask for another reload while they run (a data source that reloads from inside
// its callbacks) are not nested: the running one starts over once it is done.
class ReloadGate {
public:
    bool isRunning() const { return running_; }
    // True when a reload is running: the request is remembered, the caller stops.
    bool deferIfRunning() {
        pending_ = pending_ || running_;
        return running_;
    }
    // Runs `load` until no reload was asked for during it.
    template <class Load>
    void run(Load&& load) {
        running_ = true;
        do {
            pending_ = false;
            load();
        } while (pending_);
        running_ = false;
    }

private:
    bool running_ = false;
    bool pending_ = false;
};

} // namespace quarvel::ui
