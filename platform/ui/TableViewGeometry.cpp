/*
 * Turns the stored heights of the table's sections into rectangles, and row rectangles into scroll
 * offsets and the list of visible rows. Nothing is cached: each position is summed anew from the
 * top, first the table header view, then each section's header, rows and footer. Row and footer
 * rectangles start from the section header's, so they share its running sum.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

// Row geometry and scrolling of the table.
namespace quarvel::ui {

namespace {

// A missing frame or a negative or non-finite height counts as 0, so it cannot spoil every y
// summed after it.
double headerViewHeight(const std::shared_ptr<View>& view) {
    if (!view || !view->frame()) {
        return 0;
    }
    const double height = view->frame()->height();
    return std::isfinite(height) && height > 0 ? height : 0;
}

} // namespace

Rect TableView::rectForHeader(int section) const {
    const double width = bounds().width();
    double y = headerViewHeight(tableHeaderView_);
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto& current = sections_[static_cast<std::size_t>(s)];
        if (s == section) {
            return makeRect(0, y, width, current.headerHeight);
        }
        // With a table header of 50 and a first section of header 28, two rows of 44 and no
        // footer, the second section starts at 166.
        y += current.headerHeight + current.footerHeight;
        for (double height : current.heights) {
            y += height;
        }
    }
    return Rect{};
}

Rect TableView::rectForFooter(int section) const {
    if (section < 0 || section >= numberOfSections()) {
        return Rect{};
    }
    const auto& current = sections_[static_cast<std::size_t>(section)];
    double y = rectForHeader(section).maxY();
    for (double height : current.heights) {
        y += height;
    }
    return makeRect(0, y, bounds().width(), current.footerHeight);
}

Rect TableView::rectForRow(IndexPath path) const {
    if (!isValid(path)) {
        return Rect{};
    }
    const auto& section = sections_[static_cast<std::size_t>(path.section)];
    double y = rectForHeader(path.section).maxY();
    for (int r = 0; r < path.row; ++r) {
        y += section.heights[static_cast<std::size_t>(r)];
    }
    return makeRect(0, y, bounds().width(), section.heights[static_cast<std::size_t>(path.row)]);
}

double TableView::visibleHeight() const {
    return frame() ? std::max(0.0, frame()->height()) : 0;
}

double TableView::maximumOffsetY() const {
    const double top = -contentInset().top;
    // Never below the top offset, which keeps the bounds given to std::clamp in order: content of
    // 100 in a height of 400 without insets gives -300, raised to 0.
    return std::max(top, contentSize().height + contentInset().bottom - visibleHeight());
}

bool TableView::scrollToRow(IndexPath path, ScrollPosition position) {
    if (!isValid(path)) {
        return false;
    }
    const Rect row = rectForRow(path);
    const double visible = visibleHeight();
    const double current = contentOffset().y;
    double y = current;
    switch (position) {
    case ScrollPosition::Top:
        y = row.minY();
        break;
    case ScrollPosition::Middle:
        y = row.minY() - (visible - row.height()) / 2;
        break;
    case ScrollPosition::Bottom:
        y = row.maxY() - visible;
        break;
    // Moves the least distance: at offset 100 with height 400, a row from 480 to 524 gives 124.
    case ScrollPosition::None:
        if (row.minY() < current) {
            y = row.minY();
        } else if (row.maxY() > current + visible) {
            y = row.maxY() - visible;
        }
        break;
    }
    y = std::clamp(y, -contentInset().top, maximumOffsetY());
    setContentOffset(Point{contentOffset().x, y});
    // Stored after the offset is set, because a change of the offset supersedes a pending request.
    scrollRequest_ = ScrollRequest{path, position, ++scrollRequests_};
    return true;
}

void TableView::scrollToTop() {
    setContentOffset(Point{contentOffset().x, -contentInset().top});
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> result;
    const bool everything = !frame();
    const double top = contentOffset().y;
    const double bottom = top + visibleHeight();
    for (int s = 0; s < numberOfSections(); ++s) {
        for (int r = 0; r < numberOfRows(s); ++r) {
            const Rect rect = rectForRow(IndexPath{s, r});
            // A collapsed row lying exactly at the top would fail the overlap test, so it has its
            // own, which includes the top edge and excludes the bottom.
            const bool inside = rect.height() > 0 ? rect.minY() < bottom && rect.maxY() > top
                                                  : rect.minY() >= top && rect.minY() < bottom;
            if (everything || inside) {
                result.push_back(IndexPath{s, r});
            }
        }
    }
    return result;
}

} // namespace quarvel::ui
