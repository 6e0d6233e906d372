/*
 * Holds the chosen video, its typed player variables and a ready flag that load() clears and
 * reportReady() sets.
 */
#include "platform/ui/VideoPlayerView.h"

#include "platform/ui/PropertyWriter.h"

namespace quarvel::ui {

void VideoPlayerView::load(std::string videoId, PlayerVariables variables) {
    videoId_ = std::move(videoId);
    playerVariables_ = std::move(variables);
    ready_ = false;
}

void VideoPlayerView::reportReady() {
    if (!videoId_) {
        return;
    }
    ready_ = true;
    auto keepAlive = weak_from_this().lock();
    if (onReady) {
        // Calling a copy lets the callback replace or clear onReady while it runs; keepAlive does
        // the same for releasing the view.
        auto callback = onReady;
        callback(*this);
    }
}

void VideoPlayerView::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.optionalText("videoId", videoId_);
    writer.beginObject("playerVariables");
    for (const auto& [name, value] : playerVariables_) {
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            writer.integer(name, *integer);
        } else if (const auto* number = std::get_if<double>(&value)) {
            writer.number(name, *number);
        } else {
            // Text is the only alternative left here, so std::get finds the type it asks for.
            writer.text(name, std::get<std::string>(value));
        }
    }
    writer.endObject();
    writer.flag("ready", ready_);
}

} // namespace quarvel::ui
