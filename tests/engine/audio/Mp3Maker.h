#pragma once
// Makes small MP3 files for the audio tests with LAME: a sine tone of a given length and format.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audiotest {

struct Mp3Spec {
    int sampleRate = 44100;
    int channels = 2;
    int bitrate = 128;      // kbit/s, constant
    double seconds = 0.25;  // length of the tone
    bool infoTag = true;    // write LAME's Info/Xing frame (with encoder delay and padding)
};

// The encoded file; empty when LAME refuses the format.
std::vector<std::uint8_t> makeMp3(const Mp3Spec& spec);
// Samples per channel in the tone.
long toneSamples(const Mp3Spec& spec);
// An ID3v2.3 tag with one text frame and some padding, to put in front of a stream.
std::vector<std::uint8_t> makeId3v2Tag(std::size_t padding);

// A directory under the system's temporary directory, removed with everything in it when it goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace audiotest
