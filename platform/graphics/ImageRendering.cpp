/*
 * Forwards image requests to one replaceable handler shared by the whole process, with a mutex
 * guarding the handler.
 */
#include "platform/graphics/ImageRendering.h"

#include "platform/foundation/RunLoop.h"

namespace quarvel::graphics {

ImageRendering& ImageRendering::shared() {
    static ImageRendering instance;
    return instance;
}

void ImageRendering::setHandler(Handler handler) {
    const std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

bool ImageRendering::hasHandler() const {
    const std::lock_guard lock(mutex_);
    return static_cast<bool>(handler_);
}

void ImageRendering::request(const ImageRequest& request, ImageCompletion completion) {
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        // Copied so that the lock is released before the handler runs.
        handler = handler_;
    }
    if (!completion) {
        // An empty completion is replaced, so whoever finishes the request can call it unchecked.
        completion = [](std::optional<Image>) {};
    }
    if (!handler) {
        // Without a handler the caller still gets an answer, nullopt, through the main run loop.
        platform::RunLoop::main().async(
            [completion = std::move(completion)] { completion(std::nullopt); });
        return;
    }
    handler(request, std::move(completion));
}

} // namespace quarvel::graphics
