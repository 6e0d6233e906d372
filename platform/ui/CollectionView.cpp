/*
 * Keeps a grid's sections, item sizes and cells in step with a data source, holding cells only for
 * items near the visible part. reloadData, layout and scrolling all enter load: a full pass asks
 * for sections and sizes again through loadSections, and every pass lets loadCellsNearSight fill
 * or recycle cells within the ranges that itemsNearSight estimates. Cells, headers and footers go
 * back to reuse pools, from which the data source can dequeue them. Within a section, sizes and
 * cells run in parallel, and a null cell marks an item not loaded.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/PropertyWriter.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quarvel::ui {

namespace {

// Negative, NaN and infinite values become 0, so a bad size from a delegate cannot spoil the
// running sums of the line estimate.
double nonNegative(double value) {
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

Size sanitizedSize(Size size) {
    return Size{nonNegative(size.width), nonNegative(size.height)};
}

// Lines a little wider than the room still fit: the display measures in fractions of a pixel.
constexpr double lineWidthTolerance = 0.5;

} // namespace

void CollectionCell::rememberOwnSubviews() {
    // Puts the content view in place before the base class records the cell's own subviews.
    contentView();
    ReusableView::rememberOwnSubviews();
}

std::shared_ptr<View> CollectionCell::contentView() {
    if (!contentView_) {
        contentView_ = std::make_shared<View>();
    }
    // A reused cell may have dropped it when it was made while configuring an item.
    if (contentView_->superview().get() != this) {
        // Index 0 puts it ahead of subviews added to the cell directly.
        insertSubview(contentView_, 0);
    }
    return contentView_;
}

void CollectionView::registerCell(const std::string& reuseIdentifier,
                                  ReusePool<CollectionCell>::Factory factory) {
    cellPool_.registerFactory(reuseIdentifier, std::move(factory));
}

void CollectionView::registerSupplementaryView(SupplementaryKind kind,
                                               const std::string& reuseIdentifier,
                                               ReusePool<CollectionReusableView>::Factory factory) {
    (kind == SupplementaryKind::Header ? headerPool_ : footerPool_)
        .registerFactory(reuseIdentifier, std::move(factory));
}

std::shared_ptr<CollectionCell>
CollectionView::dequeueReusableCell(const std::string& reuseIdentifier) {
    return cellPool_.dequeue(reuseIdentifier);
}

std::shared_ptr<CollectionReusableView>
CollectionView::dequeueSupplementaryView(SupplementaryKind kind,
                                         const std::string& reuseIdentifier) {
    return (kind == SupplementaryKind::Header ? headerPool_ : footerPool_).dequeue(reuseIdentifier);
}

bool CollectionView::isValid(IndexPath path) const {
    return sections::contains(sections_, path);
}

int CollectionView::numberOfItems(int section) const {
    return sections::rowCount(sections_, section);
}

std::shared_ptr<CollectionCell> CollectionView::cellForItem(IndexPath path) const {
    return sections::cellAt(sections_, path);
}

Size CollectionView::sizeForItem(IndexPath path) const {
    return isValid(path) ? sections_[static_cast<std::size_t>(path.section)]
                               .sizes[static_cast<std::size_t>(path.row)]
                         : Size{};
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(SupplementaryKind kind,
                                                                          int section) const {
    const Section* current = sections::at(sections_, section);
    if (current == nullptr) {
        return nullptr;
    }
    return kind == SupplementaryKind::Header ? current->header : current->footer;
}

void CollectionView::reloadData() {
    load(true);
}

void CollectionView::layoutSubviews() {
    load(false);
}

void CollectionView::contentOffsetDidChange() {
    load(false);
}

void CollectionView::load(bool full) {
    // Data source calls made during a run may reload or scroll this view. Such a nested call ends
    // here and leaves the outer run to repeat its pass, so sections_ is not rebuilt under a loop
    // that is walking it.
    if (reload_.deferIfRunning()) {
        return;
    }
    // Callbacks may drop the last outside reference to this view; this one lasts until load
    // returns.
    auto keepAlive = weak_from_this().lock();
    bool askSections = full;
    bool changed = false;
    reload_.run([&] {
        if (askSections) {
            loadSections();
            changed = true;
        }
        askSections = true; // a reload asked for meanwhile asks for everything again
        // The call stands on the left of || so that it runs even when changed is already true.
        changed = loadCellsNearSight() || changed;
    });
    // Subviews are replaced once, after all passes, and not at all when scrolling stayed within
    // the loaded range.
    if (changed) {
        std::vector<std::shared_ptr<View>> children;
        sections::appendViews(sections_, children);
        replaceSubviews(std::move(children));
    }
}

void CollectionView::loadSections() {
    // Recycled before the data source is asked, so the pools can hand these views out again in
    // this same load.
    for (auto& section : sections_) {
        for (auto& cell : section.cells) {
            cellPool_.recycle(std::move(cell));
        }
        headerPool_.recycle(std::move(section.header));
        footerPool_.recycle(std::move(section.footer));
    }
    sections_.clear();
    auto dataSource = dataSource_.lock();
    if (!dataSource) {
        return;
    }
    auto delegate = delegate_.lock();
    const int sectionCount = std::max(0, dataSource->numberOfSections(*this));
    for (int s = 0; s < sectionCount; ++s) {
        Section section;
        section.header = dataSource->supplementaryView(*this, SupplementaryKind::Header, s);
        section.footer = dataSource->supplementaryView(*this, SupplementaryKind::Footer, s);
        const int items = std::max(0, dataSource->numberOfItems(*this, s));
        for (int i = 0; i < items; ++i) {
            // Without a delegate, or when it gives no size, the layout's itemSize applies.
            std::optional<Size> size;
            if (delegate) {
                size = delegate->sizeForItem(*this, IndexPath{s, i});
            }
            section.sizes.push_back(sanitizedSize(size.value_or(layout_.itemSize)));
        }
        // One empty slot per size, so an index valid for sizes is valid for cells;
        // loadCellsNearSight fills the slots.
        section.cells.resize(section.sizes.size());
        sections_.push_back(std::move(section));
    }
}

bool CollectionView::loadCellsNearSight() {
    // One range per section, in the order of sections_, so near[s] matches sections_[s].
    const auto near = itemsNearSight();
    bool changed = false;
    std::set<const View*> used;
    // Far cells are recycled in a first walk over all sections, so that the second can dequeue
    // them for items coming near.
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        auto& cells = sections_[s].cells;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int item = static_cast<int>(i);
            if (!cells[i]) {
                continue;
            }
            if (item < near[s].begin || item >= near[s].end) {
                cellPool_.recycle(std::move(cells[i]));
                // A null slot is what the second walk takes as the request for a cell.
                cells[i] = nullptr;
                changed = true;
            } else {
                used.insert(cells[i].get());
            }
        }
    }
    auto dataSource = dataSource_.lock();
    if (!dataSource) {
        return changed;
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        for (int i = near[s].begin; i < near[s].end; ++i) {
            auto& slot = sections_[s].cells[static_cast<std::size_t>(i)];
            if (slot) {
                continue;
            }
            auto cell = dataSource->cellForItem(*this, IndexPath{static_cast<int>(s), i});
            // A cell can show one item only; a repeated or missing cell becomes an empty one.
            if (!cell || !used.insert(cell.get()).second) {
                cell = std::make_shared<CollectionCell>();
                used.insert(cell.get());
            }
            slot = std::move(cell);
            changed = true;
        }
    }
    return changed;
}

// Lines as the display wraps them: the insets around the whole grid, a header and a footer on
// lines of their own, the line spacing between any two lines. The items on lines within a
// screen above or below the visible part are near sight.
std::vector<CollectionView::ItemRange> CollectionView::itemsNearSight() const {
    std::vector<ItemRange> ranges;
    // Starts with all items near sight. This stands when lines cannot be estimated: no frame, an
    // empty or non-finite one, or horizontal scrolling.
    for (const auto& section : sections_) {
        ranges.push_back({0, static_cast<int>(section.cells.size())});
    }
    const auto& bounds = frame();
    if (!bounds || layout_.scrollDirection != Axis::Vertical || !(bounds->width() > 0) ||
        !(bounds->height() > 0) || !std::isfinite(bounds->width()) ||
        !std::isfinite(bounds->height())) {
        return ranges;
    }
    const auto& inset = contentInset();
    const auto& sectionInset = layout_.sectionInset;
    const double room = bounds->width() - nonNegative(inset.left) - nonNegative(inset.right) -
                        nonNegative(sectionInset.left) - nonNegative(sectionInset.right);
    const double lineSpacing = nonNegative(layout_.minimumLineSpacing);
    const double itemSpacing = nonNegative(layout_.minimumInteritemSpacing);

    struct Line {
        std::size_t section;
        ItemRange items;
        double top;
        double bottom;
    };
    std::vector<Line> lines;
    double y = nonNegative(inset.top) + nonNegative(sectionInset.top);
    // Spacing goes before a line, not after it, so the first has none and y ends at the last
    // line's bottom. With spacing 10 from y 0, heights 20 and 50 give lines at 0 to 20 and 30 to
    // 80.
    auto addLine = [&](std::size_t section, ItemRange items, double height) {
        if (!lines.empty()) {
            y += lineSpacing;
        }
        lines.push_back({section, items, y, y + height});
        y += height;
    };
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& sizes = sections_[s].sizes;
        if (sections_[s].header) {
            // An empty item range: the line takes up height but is skipped when ranges are
            // collected.
            addLine(s, {}, nonNegative(layout_.headerReferenceSize.height));
        }
        const int count = static_cast<int>(sizes.size());
        // Fills lines greedily. The first item is taken whatever its width, so each round moves
        // on. With room 320 and spacing 10, items 100 wide add up to 100, 210 and 320, so three
        // fit; a fourth would need 430.
        for (int first = 0; first < count;) {
            double width = sizes[static_cast<std::size_t>(first)].width;
            double height = sizes[static_cast<std::size_t>(first)].height;
            int end = first + 1;
            while (end < count &&
                   width + itemSpacing + sizes[static_cast<std::size_t>(end)].width <=
                       room + lineWidthTolerance) {
                width += itemSpacing + sizes[static_cast<std::size_t>(end)].width;
                height = std::max(height, sizes[static_cast<std::size_t>(end)].height);
                ++end;
            }
            addLine(s, {first, end}, height);
            first = end;
        }
        if (sections_[s].footer) {
            addLine(s, {}, nonNegative(layout_.footerReferenceSize.height));
        }
    }
    const double visible = bounds->height();
    const double contentHeight = y + nonNegative(sectionInset.bottom) + nonNegative(inset.bottom);
    // The display keeps the offset within the content; so does the estimate.
    const double offset =
        std::clamp(contentOffset().y, 0.0, std::max(0.0, contentHeight - visible));
    // From one screen above the visible part to one below: with height 600 and offset 1000, lines
    // touching 400 to 2200 count.
    const double top = offset - visible;
    const double bottom = offset + 2 * visible;
    // From here a section with no line in the window must end up with an empty range, not the full
    // one set above.
    for (auto& range : ranges) {
        range = {};
    }
    for (const auto& line : lines) {
        if (line.items.begin == line.items.end || line.bottom < top || line.top > bottom) {
            continue;
        }
        auto& range = ranges[line.section];
        if (range.begin == range.end) {
            range = line.items;
        } else {
            // Lines run from top to bottom, so a section's lines in the window are neighbours and
            // moving the end suffices: a range of 3 to 6 followed by 6 to 9 becomes 3 to 9.
            range.end = line.items.end;
        }
    }
    return ranges;
}

bool CollectionView::tapItem(IndexPath path) {
    if (!isValid(path) || !isUserInteractionEnabled() || isHiddenInHierarchy()) {
        return false;
    }
    // Keeps the view alive if the delegate releases it while handling the selection.
    auto keepAlive = weak_from_this().lock();
    if (auto delegate = delegate_.lock()) {
        delegate->didSelectItem(*this, path);
    }
    // True means the tap was accepted, even when no delegate was there to hear of it.
    return true;
}

void CollectionView::serializeProperties(PropertyWriter& writer) const {
    ScrollView::serializeProperties(writer);
    writer.beginObject("layout");
    writer.size("itemSize", layout_.itemSize);
    writer.insets("sectionInset", layout_.sectionInset);
    writer.number("minimumLineSpacing", layout_.minimumLineSpacing);
    writer.number("minimumInteritemSpacing", layout_.minimumInteritemSpacing);
    writer.size("headerReferenceSize", layout_.headerReferenceSize);
    writer.size("footerReferenceSize", layout_.footerReferenceSize);
    writer.text("scrollDirection",
                layout_.scrollDirection == Axis::Vertical ? "vertical" : "horizontal");
    writer.endObject();
    writer.beginArray("sections");
    for (const auto& section : sections_) {
        writer.beginObject({});
        // A missing header or footer is written as null, so each section entry has the same keys.
        if (section.header) {
            writer.integer("header", static_cast<std::int64_t>(section.header->id()));
        } else {
            writer.null("header");
        }
        if (section.footer) {
            writer.integer("footer", static_cast<std::int64_t>(section.footer->id()));
        } else {
            writer.null("footer");
        }
        writer.beginArray("items");
        for (std::size_t i = 0; i < section.cells.size(); ++i) {
            writer.beginObject({});
            // An item far from sight has no cell: the display keeps its place.
            if (section.cells[i]) {
                writer.integer("id", static_cast<std::int64_t>(section.cells[i]->id()));
            } else {
                writer.null("id");
            }
            writer.number("width", section.sizes[i].width);
            writer.number("height", section.sizes[i].height);
            writer.endObject();
        }
        writer.endArray();
        writer.endObject();
    }
    writer.endArray();
}

} // namespace quarvel::ui
