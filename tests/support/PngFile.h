#pragma once
// A PNG file read back into an image (empty when it cannot be read), for tests that look at the
// pictures they had written.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/Image.h"

namespace testsupport {

inline engine::Image loadPngFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Image image;
    image.loadPng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path.string());
    return image;
}

}  // namespace testsupport
