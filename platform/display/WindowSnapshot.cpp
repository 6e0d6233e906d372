#include "platform/display/WindowSnapshot.h"

#include "platform/display/ViewSerializer.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/RoleView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace quarvel::display {

using namespace ui;

namespace {

// Views the controllers build show up under their role. serializeTree lists children in
// subview order, so the JSON and the view tree can be walked side by side.
void applyRoles(nlohmann::json& node, const View& view) {
    if (const auto* role = dynamic_cast<const RoleView*>(&view)) {
        node["kind"] = role->role();
    }
    auto& children = node["children"];
    const auto& subviews = view.subviews();
    const std::size_t count = std::min(children.size(), subviews.size());
    for (std::size_t index = 0; index < count; ++index) {
        applyRoles(children[index], *subviews[index]);
    }
}

nlohmann::json nodeFor(const View& view) {
    auto node = serializeTree(view);
    applyRoles(node, view);
    return node;
}

nlohmann::json sizeJson(const Size& size) {
    return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json rectJson(const Rect& rect) {
    return {
        {"x", rect.minX()}, {"y", rect.minY()}, {"width", rect.width()}, {"height", rect.height()}};
}

nlohmann::json traitsJson(const TraitCollection& traits) {
    const auto& safe = traits.safeAreaInsets;
    return {
        {"dark", traits.isDark()},
        {"style", userInterfaceStyleName(traits.userInterfaceStyle)},
        {"idiom", userInterfaceIdiomName(traits.userInterfaceIdiom)},
        {"width", traits.screenSize.width},
        {"height", traits.screenSize.height},
        {"scale", traits.displayScale},
        {"safeArea",
         {{"top", safe.top}, {"left", safe.left}, {"bottom", safe.bottom}, {"right", safe.right}}}};
}

nlohmann::json arrowDirections(unsigned bits) {
    nlohmann::json list = nlohmann::json::array();
    const std::pair<unsigned, const char*> names[] = {{kPopoverArrowUp, "up"},
                                                      {kPopoverArrowDown, "down"},
                                                      {kPopoverArrowLeft, "left"},
                                                      {kPopoverArrowRight, "right"}};
    for (const auto& [bit, name] : names) {
        if ((bits & bit) != 0) {
            list.push_back(name);
        }
    }
    return list;
}

void addPresentation(nlohmann::json& node, ViewController& controller) {
    auto style = controller.modalPresentationStyle();
    if (style == ModalPresentationStyle::Automatic) {
        style = ModalPresentationStyle::PageSheet;
    }
    node["presentation"] = modalPresentationStyleName(style);
    node["transition"] = modalTransitionStyleName(controller.modalTransitionStyle());
    if (const auto& size = controller.preferredContentSize()) {
        node["preferredContentSize"] = sizeJson(*size);
    }
    if (style == ModalPresentationStyle::Popover) {
        const auto& popover = controller.popoverPresentation();
        nlohmann::json anchor = nlohmann::json::object();
        auto source = popover.sourceView.lock();
        anchor["sourceView"] = source ? nlohmann::json(source->id()) : nlohmann::json();
        anchor["sourceRect"] =
            popover.sourceRect ? rectJson(*popover.sourceRect) : nlohmann::json();
        anchor["arrowDirections"] = arrowDirections(popover.permittedArrowDirections);
        node["popover"] = std::move(anchor);
    }
}

} // namespace

std::string windowSnapshotJson(const Window& window, std::uint64_t version) {
    nlohmann::json snapshot = nlohmann::json::object();
    snapshot["version"] = version;
    snapshot["traits"] = traitsJson(Screen::main().traitCollection());
    snapshot["root"] = nodeFor(window);
    nlohmann::json presented = nlohmann::json::array();
    nlohmann::json alerts = nlohmann::json::array();
    for (const auto& controller : window.presentedControllers()) {
        auto node = nodeFor(*controller->view());
        if (dynamic_cast<const AlertController*>(controller.get()) != nullptr) {
            alerts.push_back(std::move(node));
        } else {
            addPresentation(node, *controller);
            presented.push_back(std::move(node));
        }
    }
    snapshot["presented"] = std::move(presented);
    snapshot["alerts"] = std::move(alerts);
    // Text that is not valid UTF-8 is replaced, never thrown on.
    return snapshot.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quarvel::display
