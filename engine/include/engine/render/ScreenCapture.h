#pragma once
// Capturing the screen to a PNG file.
//
// The capture is of the next frame drawn after the request: its canvas area (the director's
// viewport, in pixels), rows from the top, opaque. A relative path is taken inside
// FileUtils::shared().getWritablePath(); the file is overwritten. The callback runs on the main
// thread after that frame, once the file is written, with whether it succeeded and the full path.
// Without a renderer (or on the null renderer) it reports failure.

#include <string>

#include "engine/render/Renderer.h"

namespace engine {

void captureScreen(const std::string& path, CaptureCallback callback);

}  // namespace engine
