// The art generator draws the frames of an atlas on several threads, and text on frames shares one
// cache of font faces: loading and drawing from many threads at once must give what one thread draws.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/Output.h"
#include "core/Painter.h"
#include "support/TempDir.h"

namespace {

std::vector<unsigned char> drawWord(const std::string& font) {
    art::Surface surface(320, 90);
    art::Painter painter(surface, 1.0, 320, 90);
    painter.text(font, "Gobbleton", 48, 8, 24, art::pal::tomato, 6);
    return surface.straightRgba();
}

TEST(FontThreads, FacesLoadedAndDrawnOnManyThreadsAtOnceMatchOneThread) {
    const std::vector<unsigned char> reference = drawWord(GOBBLETON_DISPLAY_FONT);
    // Copies under other names, so that every thread adds a face of its own to the shared cache.
    testsupport::TempDir dir;
    constexpr int kThreads = 12;
    std::vector<std::string> fonts;
    for (int i = 0; i < kThreads; ++i) {
        fonts.push_back(dir.file("font" + std::to_string(i) + ".ttf"));
        std::filesystem::copy_file(GOBBLETON_DISPLAY_FONT, fonts.back());
    }
    std::vector<std::vector<unsigned char>> drawn(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            while (ready.load() < kThreads) std::this_thread::yield();  // start together
            drawn[static_cast<std::size_t>(i)] = drawWord(fonts[static_cast<std::size_t>(i)]);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) EXPECT_TRUE(drawn[static_cast<std::size_t>(i)] == reference) << "thread " << i;
}

}  // namespace
