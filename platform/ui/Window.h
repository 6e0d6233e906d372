#pragma once

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarvel::ui {

class FloatingLabelTextField;

// The app's window: a view that holds the root controller's view (and whatever is laid over
// it, such as the loading overlay), the stack of presented controllers, the snapshot the
// display draws and the entry points for the display's input. Make it with std::make_shared.
class Window : public View {
public:
    Window();
    ~Window() override;

    // The key window (the one made key last that is still alive), if any.
    static std::shared_ptr<Window> key();
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // Replaces the root controller: what the old root presented is taken down, the old root
    // disappears and the new one appears (when the window is visible), synchronously.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // The presented controllers from the bottom up.
    std::vector<std::shared_ptr<ViewController>> presentedControllers() const;
    // The top-most presented controller, else the root.
    std::shared_ptr<ViewController> topViewController() const;
    // Presents on the top-most controller (see ViewController::present).
    bool present(std::shared_ptr<ViewController> controller, bool animated,
                 ViewController::Completion completion = {});
    // Dismisses everything the root presents.
    bool dismiss(bool animated, ViewController::Completion completion = {});
    // Something is presented, or a presentation or dismissal is under way.
    bool isPresenting() const;
    bool isTransitioning() const { return transitioning_; }

    // A layout pass over the root controller and the presented ones.
    void layoutControllers();

    // Any view of the window: its own tree, the presented controllers' and the alerts'.
    std::shared_ptr<View> findView(ViewId id) const;

    // The view of this window that takes typed text (a text field or a search bar), if any.
    std::shared_ptr<View> firstResponder() const;
    // The first responder when it is a text field: where a keypad inserts, at its cursor.
    std::shared_ptr<FloatingLabelTextField> editedTextField() const;
    // The first responder of this window resigns.
    void endEditing();

    // The display's input. Each returns false, changing nothing, for an unknown view, a view
    // that cannot take that input, or one that cannot be touched now (hidden, disabled, not
    // interactive, or covered by a presented controller).
    bool tap(ViewId id);
    bool setSelection(ViewId id, std::int64_t location, std::int64_t length);
    bool setText(ViewId id, std::string text);
    // A search bar's search key.
    bool clickSearchButton(ViewId id);
    bool selectSegment(ViewId id, std::int64_t index);
    bool setSliderValue(ViewId id, double value);
    bool selectRow(ViewId id, std::int64_t section, std::int64_t row);
    // A table's edit mode: deletes or moves one row, only while the table is editing.
    bool deleteRow(ViewId id, std::int64_t section, std::int64_t row);
    bool moveRow(ViewId id, std::int64_t fromSection, std::int64_t fromRow, std::int64_t toSection,
                 std::int64_t toRow);
    bool alertAction(ViewId id, std::int64_t index);
    bool scroll(ViewId id, double x, double y);
    // The display reports that a video player's video has loaded.
    bool playerReady(ViewId id);
    // A tap beside the top-most presented controller: closes it when it is a popover.
    bool tapOutsidePresented();

    // Called by the screen when its traits changed: resizes the visible windows and tells
    // their controllers.
    static void screenTraitsDidChange(const TraitCollection& previous);

private:
    friend class ViewController;

    void placeRootView();
    void placePresentedView(ViewController& controller);
    void traitsDidChange(const TraitCollection& previous);
    // The view if it may take input now.
    std::shared_ptr<View> touchableView(ViewId id) const;

    std::shared_ptr<ViewController> root_;
    bool visible_ = false;
    bool transitioning_ = false;
};

} // namespace quarvel::ui
