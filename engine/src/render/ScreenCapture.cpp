/*
 * Turns the requested path into a full one and passes the capture to the renderer, which takes
 * over the callback. Without a renderer the callback still gets a failure.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

namespace engine {

void captureScreen(const std::string& path, CaptureCallback callback) {
    std::string full = path;
    if (full.empty() || full.front() != '/') full = FileUtils::shared().getWritablePath() + path;
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    if (!renderer) {
        logTagged(LogLevel::Error, "render", "screen capture to %s: no renderer", full.c_str());
        // Queued rather than called here, so the callback does not run inside captureScreen.
        director->runOnMainThread([callback = std::move(callback), full] {
            if (callback) callback(false, full);
        });
        return;
    }
    renderer->captureScreen(full, std::move(callback));
}

}  // namespace engine
