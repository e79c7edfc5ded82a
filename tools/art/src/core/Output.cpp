/*
 * Encodes straight RGBA pixels to PNG bytes in memory and puts finished bytes on disk, with small
 * helpers for plist text. All the writers end in writeBytes, which touches the disk only after
 * encoding has succeeded, so a failed encode leaves the old file as it was.
 */
#include "core/Output.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace art {
namespace {

// The io pointer is the vector that encode hands to png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

std::vector<unsigned char> encode(const std::vector<unsigned char>& rgba, int width, int height) {
    std::vector<unsigned char> out;
    // With null handlers libpng reports an error by a longjmp to png_jmpbuf.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) throw std::runtime_error("libpng: cannot create writer");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng: cannot create info");
    }
    // The vectors are built before setjmp, so they are still alive after a jump back and the throw
    // destroys them normally.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) * width * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng: write failed");
    }
    // Must come before png_write_info, which already emits bytes.
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::vector<unsigned char> encodePng(const Surface& surface) {
    return encode(surface.straightRgba(), surface.width(), surface.height());
}

void writePngBytes(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height) {
    writeBytes(path, encode(rgba, width, height));
}

void writePng(const std::string& path, const Surface& surface) { writeBytes(path, encodePng(surface)); }

// Unchanged content never goes through the temporary file; new content replaces the old by a
// rename.
void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    namespace fs = std::filesystem;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    {
        std::ifstream in(p, std::ios::binary);
        if (in) {
            std::vector<unsigned char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) {
                // Same content: only refresh the time so that the build sees the output as new.
                fs::last_write_time(p, fs::file_time_type::clock::now());
                return;
            }
        }
    }
    // The temporary file sits beside the target, so the rename stays inside one folder. Its name
    // is fixed per path, so one path must not be written by two threads at once.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    fs::rename(tmp, p);
}

void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string plistHeader() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
}

std::string plistFooter() { return "</plist>\n"; }

// Each input character is handled once, so the ampersands added here are not escaped again.
// Apostrophes pass unchanged, so attributes need double quotes.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Prints four decimals and trims: 2.5 goes from "2.5000" to "2.5", and 100 from "100.0000" to
// "100." to "100".
std::string fmt(double v) {
    if (std::fabs(v) < 1e-9) v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // -0.00001 passes the first test, prints as "-0.0000" and is trimmed to "-0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace art
