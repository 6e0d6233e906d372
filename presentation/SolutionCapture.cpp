#include "presentation/SolutionCapture.h"

#include "platform/foundation/MainTask.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "presentation/charts/ChartTableViewCell.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace quarvel {

namespace {

using MaybeImage = std::optional<graphics::Image>;

// Charts settle (animations, the unit circle's instant mode) before they are captured.
constexpr double kChartSettleSeconds = 2.0;

// A browser draws canvases at most this many pixels high (taller ones it scales down).
constexpr double kMaximumCanvasPixels = 16384;

// The part of the view's whole content from `top` down, as tall as a canvas allows, with the
// places of the measured views.
CallbackAwaiter<MaybeImage> capturedContent(std::shared_ptr<const ui::View> view, double top,
                                            std::vector<std::string> measuredIds) {
    return CallbackAwaiter<MaybeImage>(
        [view = std::move(view), top,
         measuredIds = std::move(measuredIds)](std::function<void(MaybeImage)> resume) {
            graphics::ImageRequest request;
            request.targetId = std::to_string(view->id());
            request.scale = std::max(1.0, ui::Screen::main().scale());
            request.rect = ui::Rect::make(0, top, view->bounds().width(),
                                          std::floor(kMaximumCanvasPixels / request.scale) - 1);
            request.content = true;
            request.measuredIds = measuredIds;
            graphics::ImageRendering::shared().request(request, std::move(resume));
        });
}

bool wanted(const std::optional<std::set<int>>& sections, int section) {
    return !sections || sections->count(section) != 0;
}

// One piece of the joined picture: a view drawn in the table, or a transparent block. A header
// or footer that is not drawn is a transparent block of its rectangle's height.
struct TablePiece {
    std::string viewId;
    double blockHeight = 0;
};

std::vector<TablePiece> piecesOf(ui::TableView& table,
                                 const std::optional<std::set<int>>& headerSections,
                                 const std::optional<std::set<int>>& footerSections,
                                 bool& hasChart) {
    std::vector<TablePiece> pieces;
    if (const auto header = table.tableHeaderView()) {
        pieces.push_back({std::to_string(header->id()), 0});
    }
    for (int section = 0; section < table.numberOfSections(); ++section) {
        for (const bool isHeader : {true, false}) {
            if (!isHeader) {
                for (int row = 0; row < table.numberOfRows(section); ++row) {
                    const auto cell = table.cellForRow({section, row});
                    if (!cell) {
                        continue;
                    }
                    cell->setBackgroundColor(
                        ui::Color::systemColor(ui::SystemColor::SystemBackground));
                    hasChart = hasChart || std::dynamic_pointer_cast<ChartTableViewCell>(cell);
                    pieces.push_back({std::to_string(cell->id()), 0});
                }
            }
            if (!wanted(isHeader ? headerSections : footerSections, section)) {
                continue;
            }
            const ui::Rect rect =
                isHeader ? table.rectForHeader(section) : table.rectForFooter(section);
            const auto view = isHeader ? table.headerView(section) : table.footerView(section);
            pieces.push_back({view ? std::to_string(view->id()) : std::string(), rect.height()});
        }
    }
    return pieces;
}

platform::MainTask captureTable(std::shared_ptr<ui::TableView> table,
                                std::optional<std::set<int>> headerSections,
                                std::optional<std::set<int>> footerSections, ImageCallback done) {
    bool hasChart = false;
    const std::vector<TablePiece> pieces =
        piecesOf(*table, headerSections, footerSections, hasChart);
    std::vector<std::string> measured;
    for (const auto& piece : pieces) {
        if (!piece.viewId.empty()) {
            measured.push_back(piece.viewId);
        }
    }
    // The display gets the new backgrounds first; charts settle before they are drawn.
    co_await platform::delay(hasChart ? kChartSettleSeconds : 0);

    MaybeImage first = co_await capturedContent(table, 0, std::move(measured));
    if (!first) {
        done(std::nullopt);
        co_return;
    }
    const std::map<std::string, ui::Rect> regions = first->regions;
    std::vector<graphics::Image> sources;
    sources.push_back(std::move(*first));
    double top = 0; // of the part drawn last, in the content
    const double width = table->bounds().width();
    std::vector<ImagePiece> stacked;
    for (const auto& piece : pieces) {
        const auto found = piece.viewId.empty() ? regions.end() : regions.find(piece.viewId);
        if (found == regions.end()) {
            if (width > 0 && piece.blockHeight > 0) {
                stacked.push_back({std::nullopt, ui::Rect::make(0, 0, width, piece.blockHeight)});
            }
            continue; // a row the display does not show is left out
        }
        const ui::Rect rect = found->second;
        const double bottom = top + sources.back().size.height;
        constexpr double kSlack = 0.5;
        if ((rect.minY() < top - kSlack || rect.maxY() > bottom + kSlack) &&
            std::abs(rect.minY() - top) > kSlack) {
            // Beyond the part drawn: the next part starts at this piece.
            MaybeImage next = co_await capturedContent(table, rect.minY(), {});
            if (!next) {
                continue;
            }
            sources.push_back(std::move(*next));
            top = rect.minY();
        }
        stacked.push_back({sources.size() - 1, ui::Rect::make(rect.minX(), rect.minY() - top,
                                                              rect.width(), rect.height())});
    }
    done(stackImagePieces(sources, stacked, sources.front().scale));
}

} // namespace

void screenshotForCroppingRect(const ui::View& view, ui::Rect rect, ImageCallback done) {
    graphics::ImageRequest request;
    request.targetId = std::to_string(view.id());
    request.rect = ui::Rect{{}, rect.size};
    request.scale = ui::Screen::main().scale();
    graphics::ImageRendering::shared().request(request, std::move(done));
}

void screenshot(const ui::View& view, ImageCallback done) {
    screenshotForCroppingRect(view, view.bounds(), std::move(done));
}

void contentScreenshot(std::shared_ptr<ui::TableView> table,
                       std::optional<std::set<int>> headerSections,
                       std::optional<std::set<int>> footerSections, ImageCallback done) {
    if (!table) {
        platform::RunLoop::main().async([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    captureTable(std::move(table), std::move(headerSections), std::move(footerSections),
                 std::move(done));
}

} // namespace quarvel
