#include "presentation/SolutionCapture.h"

#include "platform/foundation/MainTask.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "presentation/charts/ChartTableViewCell.h"

#include <string>

namespace quarvel {

namespace {

using MaybeImage = std::optional<graphics::Image>;

// Charts settle (animations, the unit circle's instant mode) before they are captured.
constexpr double kChartSettleSeconds = 2.0;

CallbackAwaiter<MaybeImage> captured(std::shared_ptr<const ui::View> view, ui::Rect rect) {
    return CallbackAwaiter<MaybeImage>(
        [view = std::move(view), rect](std::function<void(MaybeImage)> resume) {
            screenshotForCroppingRect(*view, rect, std::move(resume));
        });
}

graphics::Image transparentImage(double width, double height) {
    graphics::Image image;
    image.size = {width, height};
    image.scale = ui::Screen::main().scale();
    return image;
}

bool hasArea(const graphics::Image& image) {
    return image.size.width > 0 && image.size.height > 0;
}

bool wanted(const std::optional<std::set<int>>& sections, int section) {
    return !sections || sections->count(section) != 0;
}

platform::MainTask captureTable(std::shared_ptr<ui::TableView> table,
                                std::optional<std::set<int>> headerSections,
                                std::optional<std::set<int>> footerSections, ImageCallback done) {
    std::vector<graphics::Image> images;
    // Each piece is taken on a later turn, once the display has the scrolled table.
    const auto pieceOf = [&table](const std::shared_ptr<ui::View>& view, ui::Rect rect) {
        const auto remembered = table->contentOffset();
        table->setContentOffset({0, rect.origin.y});
        auto awaiter = captured(view, rect);
        return std::pair{std::move(awaiter), remembered};
    };

    if (const auto header = table->tableHeaderView()) {
        const ui::Rect frame = header->frame().value_or(header->bounds());
        auto [awaiter, remembered] = pieceOf(header, frame);
        co_await platform::delay(0);
        MaybeImage image = co_await awaiter;
        table->setContentOffset(remembered);
        if (image) {
            images.push_back(std::move(*image));
        }
    }

    for (int section = 0; section < table->numberOfSections(); ++section) {
        // The section's header, its rows, then its footer. A header or footer without a view
        // (title only, or none) is a transparent block of its rectangle, kept when it has an area.
        for (const bool isHeader : {true, false}) {
            if (!isHeader) {
                for (int row = 0; row < table->numberOfRows(section); ++row) {
                    const ui::IndexPath path{section, row};
                    const auto remembered = table->contentOffset();
                    table->scrollToRow(path, ui::ScrollPosition::Top);
                    const auto cell = table->cellForRow(path);
                    MaybeImage image;
                    if (cell) {
                        cell->setBackgroundColor(
                            ui::Color::systemColor(ui::SystemColor::SystemBackground));
                        if (std::dynamic_pointer_cast<ChartTableViewCell>(cell)) {
                            co_await platform::delay(kChartSettleSeconds);
                        } else {
                            co_await platform::delay(0);
                        }
                        image = co_await captured(cell, cell->bounds());
                    }
                    table->setContentOffset(remembered);
                    if (image) {
                        images.push_back(std::move(*image));
                    }
                }
            }
            if (!wanted(isHeader ? headerSections : footerSections, section)) {
                continue;
            }
            const ui::Rect rect =
                isHeader ? table->rectForHeader(section) : table->rectForFooter(section);
            const auto view = isHeader ? table->headerView(section) : table->footerView(section);
            MaybeImage image;
            if (view) {
                auto [awaiter, remembered] = pieceOf(view, rect);
                co_await platform::delay(0);
                image = co_await awaiter;
                table->setContentOffset(remembered);
            }
            graphics::Image piece = image
                                        ? std::move(*image)
                                        : transparentImage(table->bounds().width(), rect.height());
            if (hasArea(piece)) {
                images.push_back(std::move(piece));
            }
        }
    }
    done(stackImagesVertically(images));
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
