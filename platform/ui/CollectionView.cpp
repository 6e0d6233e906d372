#include "platform/ui/CollectionView.h"

#include "platform/ui/PropertyWriter.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quarvel::ui {

namespace {

Size sanitizedSize(Size size) {
    auto clean = [](double value) { return std::isfinite(value) && value > 0 ? value : 0.0; };
    return Size{clean(size.width), clean(size.height)};
}

} // namespace

void CollectionCell::rememberOwnSubviews() {
    contentView();
    ReusableView::rememberOwnSubviews();
}

std::shared_ptr<View> CollectionCell::contentView() {
    if (!contentView_) {
        contentView_ = std::make_shared<View>();
    }
    // A reused cell may have dropped it when it was made while configuring an item.
    if (contentView_->superview().get() != this) {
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
    if (reload_.deferIfRunning()) {
        return;
    }
    auto keepAlive = weak_from_this().lock();
    reload_.run([this] {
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
        std::set<const View*> used;
        const int sectionCount = std::max(0, dataSource->numberOfSections(*this));
        for (int s = 0; s < sectionCount; ++s) {
            Section section;
            section.header = dataSource->supplementaryView(*this, SupplementaryKind::Header, s);
            section.footer = dataSource->supplementaryView(*this, SupplementaryKind::Footer, s);
            const int items = std::max(0, dataSource->numberOfItems(*this, s));
            for (int i = 0; i < items; ++i) {
                auto cell = dataSource->cellForItem(*this, IndexPath{s, i});
                // A cell can show one item only; a repeated or missing cell becomes an empty one.
                if (!cell || !used.insert(cell.get()).second) {
                    cell = std::make_shared<CollectionCell>();
                    used.insert(cell.get());
                }
                std::optional<Size> size;
                if (delegate) {
                    size = delegate->sizeForItem(*this, IndexPath{s, i});
                }
                // The display wraps the items by their sizes; the collection places none.
                const Size itemSize = sanitizedSize(size.value_or(layout_.itemSize));
                section.cells.push_back(std::move(cell));
                section.sizes.push_back(itemSize);
            }
            sections_.push_back(std::move(section));
        }
    });

    std::vector<std::shared_ptr<View>> children;
    sections::appendViews(sections_, children);
    replaceSubviews(std::move(children));
}

bool CollectionView::tapItem(IndexPath path) {
    if (!isValid(path) || !isUserInteractionEnabled() || isHiddenInHierarchy()) {
        return false;
    }
    auto keepAlive = weak_from_this().lock();
    if (auto delegate = delegate_.lock()) {
        delegate->didSelectItem(*this, path);
    }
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
            writer.integer("id", static_cast<std::int64_t>(section.cells[i]->id()));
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
