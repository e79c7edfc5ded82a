// Writing the pack: PNG files (straight RGBA, no time stamps) and plist text files.
#pragma once

#include <string>
#include <vector>

#include "core/Painter.h"

namespace art {

// Writes straight RGBA pixels as an 8-bit PNG; nothing in it depends on time or machine.
void writePng(const std::string& path, const Surface& surface);
void writePngBytes(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height);
std::vector<unsigned char> encodePng(const Surface& surface);

// Writes the text only when it differs from what the file holds, creating folders as needed.
void writeText(const std::string& path, const std::string& text);
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// Plist helpers.
std::string plistHeader();
std::string plistFooter();
std::string xmlEscape(const std::string& s);
std::string fmt(double v);  // shortest stable decimal text

}  // namespace art
