// The display's input, delivered to the view it names.
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/RoleView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/VideoPlayerView.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <limits>

namespace quarvel::ui {

namespace {

// Goes depth first, parent before child, and the first view with the id wins. Null when nothing
// matches.
std::shared_ptr<View> findIn(const std::shared_ptr<View>& view, ViewId id) {
    if (view->id() == id) {
        return view;
    }
    for (const auto& child : view->subviews()) {
        if (auto found = findIn(child, id)) {
            return found;
        }
    }
    return nullptr;
}

// One hidden or non-interactive ancestor is enough to block the view, so the whole path to the top
// of the tree is checked.
bool interactiveUpTheTree(const View& view) {
    std::shared_ptr<const View> parent;
    for (const View* current = &view; current != nullptr; current = parent.get()) {
        if (current->isHidden() || !current->isUserInteractionEnabled()) {
            return false;
        }
        parent = current->superview();
    }
    return true;
}

// Guards the narrowing casts to int below. Without it a row of 4294967296 would turn into row 0
// and the input would act on the wrong row.
bool fitsInt(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Gives null for a null view as well as for one of another type, so after touchableView callers
// need to test only this result. The pointer does not own the view.
template <class Target>
Target* as(const std::shared_ptr<View>& view) {
    return dynamic_cast<Target*>(view.get());
}

} // namespace

std::shared_ptr<View> Window::touchableView(ViewId id) const {
    // Only the top layer takes input: what a presented controller covers cannot be touched.
    const auto chain = presentedControllers();
    // With nothing presented the layer is the window itself, which is null here unless a shared
    // pointer owns it.
    std::shared_ptr<View> layer = chain.empty()
                                      ? std::const_pointer_cast<View>(weak_from_this().lock())
                                      : chain.back()->view();
    auto view = layer ? findIn(layer, id) : nullptr;
    if (!view || !interactiveUpTheTree(*view)) {
        return nullptr;
    }
    // Only the touched view's own enabled state is looked at, while the hidden and interactive
    // flags above were checked on its ancestors too.
    if (const auto* control = as<Control>(view); control && !control->isEnabled()) {
        return nullptr;
    }
    return view;
}

bool Window::tap(ViewId id) {
    auto view = touchableView(id);
    if (!view) {
        return false;
    }
    // The kind decides this cast without a runtime check, which works because subclasses keep the
    // kind of their base. The branches after it test the actual type, and a view that matches none
    // of them takes no tap.
    if (isButtonKind(view->kind())) {
        return static_cast<Button&>(*view).tap();
    }
    if (auto* field = as<FloatingLabelTextField>(view)) {
        return field->tap();
    }
    if (auto* toggle = as<Switch>(view)) {
        return toggle->toggle();
    }
    if (auto* search = as<SearchBar>(view)) {
        return search->becomeFirstResponder();
    }
    if (auto* role = as<RoleView>(view)) {
        return role->handleTap();
    }
    return false;
}

bool Window::setSelection(ViewId id, std::int64_t location, std::int64_t length) {
    auto view = touchableView(id);
    auto* field = as<FloatingLabelTextField>(view);
    // A null field covers both a refused touch and a view that is not a text field.
    if (field == nullptr || location < 0 || length < 0) {
        return false;
    }
    field->setSelectedRange(TextRange{location, length});
    return true;
}

bool Window::setText(ViewId id, std::string text) {
    auto view = touchableView(id);
    // Only search bars take text this way; a FloatingLabelTextField gives false.
    auto* search = as<SearchBar>(view);
    if (search == nullptr) {
        return false;
    }
    search->typeText(std::move(text));
    return true;
}

bool Window::clickSearchButton(ViewId id) {
    const auto view = touchableView(id);
    auto* search = as<SearchBar>(view);
    if (search == nullptr) {
        return false;
    }
    search->clickSearchButton();
    return true;
}

bool Window::selectSegment(ViewId id, std::int64_t index) {
    auto view = touchableView(id);
    auto* control = as<SegmentedControl>(view);
    if (control == nullptr || !fitsInt(index)) {
        return false;
    }
    return control->tapSegment(static_cast<int>(index));
}

bool Window::setSliderValue(ViewId id, double value) {
    auto view = touchableView(id);
    // NaN and infinity are stopped here, before they can reach a control. Both a slider and a star
    // rating take their value through this one entry point.
    if (view == nullptr || !std::isfinite(value)) {
        return false;
    }
    if (auto* slider = as<Slider>(view)) {
        return slider->slide(static_cast<float>(value));
    }
    if (auto* stars = as<StarRatingView>(view)) {
        return stars->touchRating(value);
    }
    return false;
}

bool Window::selectRow(ViewId id, std::int64_t section, std::int64_t row) {
    auto view = touchableView(id);
    if (view == nullptr || !fitsInt(section) || !fitsInt(row)) {
        return false;
    }
    // Tables and collections share the same path form; for a collection the row number picks the
    // item.
    const IndexPath path{static_cast<int>(section), static_cast<int>(row)};
    if (auto* table = as<TableView>(view)) {
        return table->tapRow(path);
    }
    if (auto* collection = as<CollectionView>(view)) {
        return collection->tapItem(path);
    }
    return false;
}

bool Window::deleteRow(ViewId id, std::int64_t section, std::int64_t row) {
    auto view = touchableView(id);
    auto* table = as<TableView>(view);
    // The editing and range checks come before the casts and the commit, so a refused delete never
    // reaches the table.
    if (table == nullptr || !table->isEditing() || !fitsInt(section) || !fitsInt(row)) {
        return false;
    }
    return table->commitDelete(IndexPath{static_cast<int>(section), static_cast<int>(row)});
}

bool Window::moveRow(ViewId id, std::int64_t fromSection, std::int64_t fromRow,
                     std::int64_t toSection, std::int64_t toRow) {
    auto view = touchableView(id);
    auto* table = as<TableView>(view);
    // Both ends of the move must fit in an int before either is narrowed.
    if (table == nullptr || !fitsInt(fromSection) || !fitsInt(fromRow) || !fitsInt(toSection) ||
        !fitsInt(toRow)) {
        return false;
    }
    return table->dragRow(IndexPath{static_cast<int>(fromSection), static_cast<int>(fromRow)},
                          IndexPath{static_cast<int>(toSection), static_cast<int>(toRow)});
}

bool Window::alertAction(ViewId id, std::int64_t index) {
    auto view = touchableView(id);
    auto* alertView = as<AlertView>(view);
    if (alertView == nullptr) {
        return false;
    }
    // The view leads back to its controller. An alert view without one gives false, and otherwise
    // performAction decides whether the index is accepted.
    auto alert = alertView->controller();
    return alert && alert->performAction(index);
}

bool Window::scroll(ViewId id, double x, double y) {
    auto view = touchableView(id);
    auto* scrollView = as<ScrollView>(view);
    if (scrollView == nullptr || !std::isfinite(x) || !std::isfinite(y) ||
        !scrollView->isScrollEnabled()) {
        return false;
    }
    scrollView->setContentOffset(Point{x, y});
    return true;
}

bool Window::playerReady(ViewId id) {
    // Uses findView, not touchableView, since this is a report and not a touch: a player that is
    // hidden or covered gets it too. A player without a video id has nothing that could have
    // loaded, so it is refused.
    auto* player = as<VideoPlayerView>(findView(id));
    if (player == nullptr || !player->videoId()) {
        return false;
    }
    player->reportReady();
    return true;
}

bool Window::tapOutsidePresented() {
    // Only the top controller counts, so a popover lying under another presented controller stays.
    // Nothing is closed while a transition is running.
    const auto chain = presentedControllers();
    if (chain.empty() || transitioning_ ||
        chain.back()->modalPresentationStyle() != ModalPresentationStyle::Popover) {
        return false;
    }
    return chain.back()->dismiss(true);
}

} // namespace quarvel::ui
