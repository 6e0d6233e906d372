#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace quarvel::ui {

struct ActivityImage {
    std::string png; // the encoded image bytes
};

// What a share sheet shares: images or texts.
using ActivityItem = std::variant<ActivityImage, std::string>;

// The share sheet. Once on screen it hands its items to the display's share handler (the
// browser's share or download), dismisses itself, and then reports through its completion
// whether the items went out (false when no handler is installed).
class ActivityController : public ViewController {
public:
    using ShareHandler = std::function<void(const std::vector<ActivityItem>&)>;
    using CompletionHandler = std::function<void(bool completed)>;

    // On a pad the sheet is a popover, as the platform shows it there.
    explicit ActivityController(std::vector<ActivityItem> items);

    const std::vector<ActivityItem>& items() const { return items_; }
    void setCompletionWithItemsHandler(CompletionHandler handler) {
        completion_ = std::move(handler);
    }

    // Installed by the display; empty to remove.
    static void setShareHandler(ShareHandler handler);

    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    std::vector<ActivityItem> items_;
    CompletionHandler completion_;
    bool shared_ = false;
};

} // namespace quarvel::ui
