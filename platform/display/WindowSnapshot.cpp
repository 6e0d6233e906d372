/*
 * Turns a window into JSON in two forms that share one walk over its layers: a single nested text,
 * and flat records beside a short text of the layers. The order of traits, root, presented and
 * alerts is fixed in one template, which takes a callable that decides how a view is put down: as
 * its whole tree, or as its id with the tree appended to the records. The functions that return a
 * result reserve a buffer and hand over to the ones that write into the caller's. A record is an
 * offset and a length into the shared text, so text and views have to be cleared and filled
 * together.
 */
#include "platform/display/WindowSnapshot.h"

#include "platform/display/JsonTextWriter.h"
#include "platform/display/ViewSerializer.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace quarvel::display {

using namespace ui;

namespace {

// Has the shape writeLayers expects of its callable, so the nested form can pass it as it stands;
// the node's members land in the object the caller has open.
void writeNode(JsonTextWriter& writer, const View& view) {
    writeTree(writer, view, NodeKinds::Roles);
}

void writeRect(JsonTextWriter& writer, std::string_view key, const Rect& rect) {
    writer.beginObject(key);
    writer.number("x", rect.minX());
    writer.number("y", rect.minY());
    writer.number("width", rect.width());
    writer.number("height", rect.height());
    writer.endObject();
}

// The traits are part of the layers text, so a change of language, style or screen size makes two
// WindowRecords unequal even when no view changed.
void writeTraits(JsonTextWriter& writer, const TraitCollection& traits) {
    writer.beginObject("traits");
    writer.flag("dark", traits.isDark());
    writer.text("style", userInterfaceStyleName(traits.userInterfaceStyle));
    writer.text("idiom", userInterfaceIdiomName(traits.userInterfaceIdiom));
    writer.number("width", traits.screenSize.width);
    writer.number("height", traits.screenSize.height);
    writer.number("scale", traits.displayScale);
    writer.insets("safeArea", traits.safeAreaInsets);
    // The language of the texts: the page hyphenates them and asks for its pictures in it.
    writer.text("language", platform::Strings::shared().language());
    // What the page says by itself, in that language: while it has lost the app, and when it
    // cannot draw formulas.
    const auto& strings = platform::Strings::shared();
    // Nested inside "traits": of the two endObject calls below, the first closes the texts and the
    // second the traits.
    writer.beginObject("texts");
    writer.text("reconnecting", strings.localized("Reconnecting…"));
    writer.text("typesetterFailed", strings.localized("typesetterFailed"));
    writer.endObject();
    writer.endObject();
}

// The names come out in the order of the table, whatever the order in which the bits were set:
// left and up together give ["up","left"]. A bit outside the table is skipped, and no bits at all
// give an empty array.
void writeArrowDirections(JsonTextWriter& writer, unsigned bits) {
    writer.beginArray("arrowDirections");
    const std::pair<unsigned, const char*> names[] = {{kPopoverArrowUp, "up"},
                                                      {kPopoverArrowDown, "down"},
                                                      {kPopoverArrowLeft, "left"},
                                                      {kPopoverArrowRight, "right"}};
    for (const auto& [bit, name] : names) {
        if ((bits & bit) != 0) {
            writer.text({}, name);
        }
    }
    writer.endArray();
}

// Adds its members to the object already open for the controller, after those of the view, so it
// must run before that object is closed.
void writePresentation(JsonTextWriter& writer, ViewController& controller) {
    auto style = controller.modalPresentationStyle();
    // Resolved before anything is written, so the page is told the sheet style and need not know a
    // default of its own. The popover test further down sees the resolved style too.
    if (style == ModalPresentationStyle::Automatic) {
        style = ModalPresentationStyle::PageSheet;
    }
    writer.text("presentation", modalPresentationStyleName(style));
    writer.text("transition", modalTransitionStyleName(controller.modalTransitionStyle()));
    if (const auto& size = controller.preferredContentSize()) {
        writer.size("preferredContentSize", *size);
    }
    if (style == ModalPresentationStyle::Popover) {
        const auto& popover = controller.popoverPresentation();
        writer.beginObject("popover");
        // The source is held weakly: a view that has gone since the popover was set up is written
        // as null, while the rest of the popover still travels.
        if (auto source = popover.sourceView.lock()) {
            writer.unsignedInteger("sourceView", source->id());
        } else {
            writer.null("sourceView");
        }
        if (popover.sourceRect) {
            writeRect(writer, "sourceRect", *popover.sourceRect);
        } else {
            writer.null("sourceRect");
        }
        writeArrowDirections(writer, popover.permittedArrowDirections);
        writer.endObject();
    }
}

} // namespace

std::string windowSnapshotJson(const Window& window, std::uint64_t version) {
    std::string text;
    // Room for a long solution, so that the text is not copied as it grows.
    text.reserve(256 * 1024);
    appendWindowSnapshotJson(text, window, version);
    return text;
}

namespace {

// Decides by the dynamic type, so a class derived from AlertController counts as an alert as well.
bool isAlert(const std::shared_ptr<ViewController>& controller) {
    return dynamic_cast<const AlertController*>(controller.get()) != nullptr;
}

// Writes the window's layers into the open object; `layer` writes one layer's view.
template <typename WriteLayer>
void writeLayers(JsonTextWriter& writer, const Window& window, WriteLayer writeLayer) {
    writeTraits(writer, Screen::main().traitCollection());
    writer.beginObject("root");
    writeLayer(writer, static_cast<const View&>(window));
    writer.endObject();
    const auto& controllers = window.presentedControllers();
    writer.beginArray("presented");
    // The list is walked twice with opposite tests, so each controller lands in exactly one array
    // and keeps its order there: sheet A, alert B, sheet C give "presented" A, C and "alerts" B.
    for (const auto& controller : controllers) {
        if (!isAlert(controller)) {
            writer.beginObject({});
            writeLayer(writer, *controller->view());
            writePresentation(writer, *controller);
            writer.endObject();
        }
    }
    writer.endArray();
    writer.beginArray("alerts");
    for (const auto& controller : controllers) {
        if (isAlert(controller)) {
            writer.beginObject({});
            writeLayer(writer, *controller->view());
            writer.endObject();
        }
    }
    writer.endArray();
}

} // namespace

void appendWindowSnapshotJson(std::string& out, const Window& window, std::uint64_t version) {
    JsonTextWriter writer(out);
    // Only this form carries the version. The layers text of the records leaves it out, since
    // otherwise an unchanged window would never compare equal to its last snapshot.
    writer.unsignedInteger("version", version);
    writeLayers(writer, window, writeNode);
    writer.finish();
}

bool WindowRecords::operator==(const WindowRecords& other) const {
    // The layers are compared first, which can settle the matter without visiting a view. With
    // both ends given, std::equal also returns false when the numbers of records differ.
    return layers == other.layers &&
           std::equal(views.begin(), views.end(), other.views.begin(), other.views.end(),
                      [this, &other](const ViewRecord& mine, const ViewRecord& theirs) {
                          // Each side reads its JSON from its own text. Offsets are not compared,
                          // because an equal record may lie at another position once an earlier
                          // one has grown.
                          return mine.id == theirs.id && json(mine) == other.json(theirs);
                      });
}

void WindowRecords::clear() {
    layers.clear();
    text.clear();
    views.clear();
}

WindowRecords windowRecords(const Window& window) {
    WindowRecords records;
    // Room for a long solution, so that the text is not copied as it grows.
    records.text.reserve(256 * 1024);
    writeWindowRecords(window, records);
    return records;
}

namespace {

// A view reached twice (a cell's content in two of its layers) travels once.
void dropRepeatedViews(std::vector<ViewRecord>& views) {
    // A sorted copy of the ids puts repeats side by side, while the views keep their order of
    // parents before children.
    std::vector<std::uint64_t> ids;
    ids.reserve(views.size());
    for (const auto& record : views) {
        ids.push_back(record.id);
    }
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) == ids.end()) {
        return; // the usual case
    }
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(views.size());
    // Keeps the first record of each id: 7, 9, 7, 12 becomes 7, 9, 12. The bytes of a dropped
    // record stay in the text unreferenced, so the offsets of the others remain valid.
    std::erase_if(views,
                  [&seen](const ViewRecord& record) { return !seen.insert(record.id).second; });
}

} // namespace

void writeWindowRecords(const Window& window, WindowRecords& records) {
    // The calls below append, so what the last turn left has to go first.
    records.clear();
    JsonTextWriter writer(records.layers);
    writeLayers(writer, window, [&records](JsonTextWriter& layerWriter, const View& view) {
        layerWriter.unsignedInteger("id", view.id());
        appendRecords(records.text, records.views, view, NodeKinds::Roles);
    });
    writer.finish();
    // Waits until all layers are written, because the two visits to a view may come from different
    // layers.
    dropRepeatedViews(records.views);
}

} // namespace quarvel::display
