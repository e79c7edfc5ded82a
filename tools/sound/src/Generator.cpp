/*
 * Each manifest row passes through planning, rendering by its recipe, shaping to the planned
 * length, loudness normalisation and encoding, and the bytes reach disk only if they differ from
 * the file already there. Problems are collected as text rather than thrown, and a row that
 * gathers one is not written. The pack function runs rows on several threads, which share just a
 * work counter and a mutex-guarded report.
 */
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "Mix.h"
#include "Mp3Encoder.h"
#include "Random.h"
#include "Recipes.h"
#include "music/MusicRecipe.h"

namespace soundgen {
namespace {

constexpr double kShortest = 0.05;
constexpr double kLongest = 10.0;

std::string where(const ManifestRow& row) { return "line " + std::to_string(row.line) + " (" + row.file + "): "; }

// A file that cannot be opened counts as different, so a missing output gets written.
bool sameBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<std::uint8_t> existing((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return existing == bytes;
}

// Writes beside the target and then renames, so an existing file keeps its old content until the
// new bytes are in place. The inner scope closes the stream before the rename.
bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

// Exact length, then a seamless loop or soft edges, then no DC.
void shape(Audio& audio, const SoundPlan& plan) {
    for (Samples& channel : audio.channels) {
        // A buffer without surplus samples has nothing to cross-fade, so it is padded with silence
        // or cut like the other cases.
        if (plan.loop && !plan.composedLoop && channel.size() > plan.frames) {
            crossfadeLoop(channel, plan.frames);
        } else {
            channel.resize(plan.frames, 0.0f);
        }
        removeDc(channel, plan.loop);
        // Fading comes after the DC filter, which could otherwise move the faded ends away from
        // zero again. Loops skip it, as a fade would be heard as a dip on every repeat.
        if (!plan.loop) fadeEdges(channel, 0.002, 0.012);
    }
}

}  // namespace

// A plan whose `frames` is still 0 cannot be rendered; synthesize() stops on it.
SoundPlan planSound(const ManifestRow& row, std::vector<std::string>& errors) {
    SoundPlan plan;
    const Recipe* recipe = findRecipe(row.recipe);
    if (!recipe) {
        errors.push_back(where(row) + "unknown recipe \"" + row.recipe + "\"");
        return plan;
    }
    plan.music = recipe->music;
    plan.composedLoop = recipe->composedLoop;
    plan.channels = recipe->music ? 2 : 1;
    plan.loop = recipe->composedLoop || row.params.integer("loop", 0) != 0;
    if (recipe->composedLoop) {
        const auto style = music::styleFor(row.params);
        if (style) plan.frames = samplesFor(music::loopSeconds(*style));
    } else {
        const double length = row.params.number("len", recipe->defaultLength);
        if (length < kShortest || length > kLongest) {
            errors.push_back(where(row) + "len must lie between 0.05 and 10 seconds");
        } else {
            plan.frames = samplesFor(length);
        }
    }
    // Copied last because the reads above may themselves record errors in the row's parameters.
    for (const std::string& error : row.params.errors()) errors.push_back(where(row) + error);
    return plan;
}

Synthesized synthesize(const ManifestRow& row, std::vector<std::string>& errors) {
    Synthesized result;
    // The caller's list may already hold messages, so failure is judged by growth past this count,
    // not by the list being non-empty.
    const std::size_t errorsBefore = errors.size();
    // Reads change tracking state even through a const reference. The copy keeps the caller's row
    // unmarked, and planning uses it too, so keys read there count as read.
    ManifestRow own = row;  // the recipe's reads are tracked on this copy
    result.plan = planSound(own, errors);
    const Recipe* recipe = findRecipe(own.recipe);
    if (!recipe || result.plan.frames == 0 || errors.size() > errorsBefore) return result;

    const Params& params = own.params;
    Random random = Random::fromName(own.file, static_cast<std::uint64_t>(params.integer("seed", 0)));
    const double gain = params.number("gain", 0.0);
    const double length = secondsOf(result.plan.frames);
    // Extra seconds for shape() to fold into the loop's start: a 0.4 s loop asks for 0.1 s, and
    // anything from 1 s up asks for 0.25 s.
    const double overlap = result.plan.loop && !result.plan.composedLoop ? std::min(0.25, length * 0.25) : 0.0;
    const std::size_t planned = params.errors().size();
    result.audio = recipe->render(RecipeInput{params, random, length, overlap});

    for (std::size_t e = planned; e < params.errors().size(); ++e) errors.push_back(where(own) + params.errors()[e]);
    // Meaningful only once the recipe has run, since a key counts as unknown when neither planning
    // nor rendering has read it.
    for (const std::string& key : params.unread()) errors.push_back(where(own) + "recipe " + own.recipe + " has no parameter \"" + key + "\"");
    if (result.audio.channels.size() != static_cast<std::size_t>(result.plan.channels)) {
        errors.push_back(where(own) + "the recipe made the wrong number of channels");
    }
    if (errors.size() > errorsBefore) return result;

    shape(result.audio, result.plan);
    // The row's gain shifts the target level, not the samples directly: gain=3 on an effect aims
    // at -18 dBFS, still under the same ceiling.
    normaliseLoudness(result.audio, (result.plan.music ? kMusicLevelDb : kEffectLevelDb) + gain,
                      result.plan.music ? kMusicCeiling : kEffectCeiling);

    EncodeSettings settings;
    settings.bitrate = result.plan.music ? kMusicBitrate : kEffectBitrate;
    settings.loop = result.plan.loop;
    std::string error;
    result.mp3 = encodeMp3(result.audio, settings, error);
    if (result.mp3.empty()) errors.push_back(where(own) + error);
    return result;
}

PackReport generatePack(const Manifest& manifest, const std::string& directory, int jobs, const std::vector<std::string>& only) {
    const auto started = std::chrono::steady_clock::now();
    PackReport report;
    std::error_code ec;
    // A directory that already exists is not an error here.
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        report.errors.push_back("cannot create " + directory + ": " + ec.message());
        return report;
    }

    // Longest work first (the music), so the threads finish together.
    std::vector<const ManifestRow*> rows;
    for (const ManifestRow& row : manifest.rows) {
        if (only.empty() || std::find(only.begin(), only.end(), row.file) != only.end()) rows.push_back(&row);
    }
    // Comparing the two booleans with > puts music rows first; the stable sort keeps manifest
    // order within each group.
    std::stable_sort(rows.begin(), rows.end(), [](const ManifestRow* a, const ManifestRow* b) {
        return (a->recipe == "music") > (b->recipe == "music");
    });

    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    auto work = [&] {
        while (true) {
            // The atomic increment hands each index to exactly one thread, and a thread ends when
            // its index passes the last row.
            const std::size_t index = next.fetch_add(1);
            if (index >= rows.size()) return;
            const ManifestRow& row = *rows[index];
            std::vector<std::string> errors;
            const Synthesized sound = synthesize(row, errors);
            const std::string path = (std::filesystem::path(directory) / row.file).string();
            bool written = false;
            bool unchanged = false;
            // A row with errors leaves any earlier output file untouched.
            if (errors.empty()) {
                unchanged = sameBytes(path, sound.mp3);
                if (!unchanged) {
                    written = writeBytes(path, sound.mp3);
                    if (!written) errors.push_back("cannot write " + path);
                }
            }
            // Taken only to merge results, so synthesis and file access run in parallel.
            std::lock_guard<std::mutex> lock(mutex);
            report.errors.insert(report.errors.end(), errors.begin(), errors.end());
            report.written += written ? 1 : 0;
            report.unchanged += unchanged ? 1 : 0;
        }
    };
    // Never more threads than rows, and at least one: 8 jobs for 3 rows start 3 threads, while 0
    // jobs or no rows start 1.
    const int threads = std::max(1, std::min<int>(jobs, static_cast<int>(rows.size())));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    // The workers use this function's locals by reference, so all must finish before the report is
    // read or returned.
    for (std::thread& thread : pool) thread.join();

    std::sort(report.errors.begin(), report.errors.end());
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

}  // namespace soundgen
