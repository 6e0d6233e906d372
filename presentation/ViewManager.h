#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace quarvel {

namespace ui {
class Window;
}

// Window-wide helpers: the key window, toasts, the loading overlay and view-tree walks.
class ViewManager {
public:
    ViewManager() = delete;

    static constexpr int kLoadingOverlayTag = 8989;
    // A toast stays fully visible this long, then fades out over kToastFadeDuration.
    static constexpr double kToastVisibleDuration = 3.0;
    static constexpr double kToastFadeDuration = 2.0;

    static std::shared_ptr<ui::Window> keyWindow();
    // A message label near the bottom of the key window's root view that fades and removes
    // itself; nothing without a key window and root screen.
    static void showToast(std::string message);
    // On the main queue: a dark cover with a spinning indicator over the key window, at most one.
    static void showLoadingOverlay();
    // On the main queue: removes the cover.
    static void hideLoadingOverlay();

    // Each view followed by all its subviews, depth first.
    static std::vector<std::shared_ptr<ui::View>>
    allSubviews(const std::vector<std::shared_ptr<ui::View>>& views);
    // Sets aspect-fit on the segment images of every segmented control in the tree, descending
    // into plain views and stack views only.
    static void adjustSegmentedControlImages(ui::View& view);
};

} // namespace quarvel
