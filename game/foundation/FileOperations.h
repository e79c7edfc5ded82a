#pragma once
// The device's photo gallery through the host activity: "savePhotoToGalleryJNI" (String)V copies
// the image file at the path into the gallery. A host that lacks the method: nothing happens.

#include <string>

class FileOperations {
public:
    FileOperations() = delete;

    static void saveImageToGallery(const std::string& path);
};
