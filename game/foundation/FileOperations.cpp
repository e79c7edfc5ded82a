/*
 * Passes the image path to the host as a single Java String; without a host it returns quietly.
 */
#include "game/foundation/FileOperations.h"

#include "engine/platform/HostBridge.h"
#include "game/foundation/AppSettings.h"

void FileOperations::saveImageToGallery(const std::string& path) {
    if (engine::HostBridge* bridge = AppSettings::host())
        bridge->callStaticVoid("savePhotoToGalleryJNI", "(Ljava/lang/String;)V", path);
}
