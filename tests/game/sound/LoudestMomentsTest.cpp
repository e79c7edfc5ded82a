// The loudest moments the day can make, mixed from the real sound pack by the engine's SDL2_mixer
// backend and read back from what SDL's disk driver writes: the track at the music volume with the
// sounds the activities start together (the fruit catcher's pair of bushes with a barrel's "wow", the
// fair's win with its cheers and fanfare, the alarm clock, the bath with both hands busy, the
// volcano, the bricks, the radio, the razor, the fireflies, the rocket, bedtime with the lullaby, the
// menus, a crossing and the sunrise). The mixer clips a sum over full scale, which a child hears as a crackle: no sample may
// reach it. The loudest moments still come within 9 dB of full scale, so the pack is not simply quiet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "PipedMix.h"
#include "game/day/activities/ActivityAfterSchoolFair.h"
#include "game/day/activities/ActivityAfterSchoolKarate.h"
#include "game/day/activities/ActivityFarmFruitCatcher.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/VolcanoWheel.h"

namespace {

using soundtest::PipedMix;

struct Cue {
    double at;  // seconds from the moment's start
    std::string file;
    float volume = 1.0f;
    bool loop = false;
    double until = 0;  // a loop's stop, 0: never
};

struct Moment {
    std::string name;
    double seconds;
    std::vector<Cue> cues;
};

const float music = CustomGlobals::musicVolume;
constexpr float tickVolume = 0.5f;  // the alarm clock's tick

// `file` every `step` seconds from `start`, `count` times.
std::vector<Cue> every(double start, double step, int count, const std::string& file, float volume = 1.0f) {
    std::vector<Cue> cues;
    for (int k = 0; k < count; ++k) cues.push_back({start + step * k, file, volume});
    return cues;
}

void add(std::vector<Cue>& to, const std::vector<Cue>& cues) { to.insert(to.end(), cues.begin(), cues.end()); }

// The fruit catcher over the whole farm loop: a fruit from the bushes every throw, two at once every
// seventh throw with a barrel's "wow", and a tap on a fruit or a barrel between throws.
Moment fruitCatcher() {
    Moment m{"fruit catcher", 34.0, {{0.0, "farm.mp3", music, true}}};
    const double step = ActivityFarmFruitCatcher::throwInterval;
    for (int call = 1; call <= 22; ++call) {
        const double at = step * call - 1.0;
        m.cues.push_back({at, "Fruits_jump_out_from_bushes.mp3"});
        if (call % ActivityFarmFruitCatcher::doubleThrowEvery == 0) {
            m.cues.push_back({at, "Fruits_jump_out_from_bushes.mp3"});
            m.cues.push_back({at, "surprise02.mp3"});
        } else if (call % 2 == 0) {
            m.cues.push_back({at + 0.7, "Tap_on_fruit.mp3"});
            m.cues.push_back({at + 0.7, call % 4 == 0 ? "surprise03.mp3" : "uh2.mp3"});
        } else {
            m.cues.push_back({at + 0.7, "rocktap.mp3"});
            m.cues.push_back({at + 0.7, "laugh" + std::to_string(call % 9 + 1) + ".mp3"});
        }
    }
    return m;
}

// The fair: a mole knocked down every 0.6 s; every tenth one starts the win (cheers, fanfare, a laugh)
// in the same frame as its boing, and the next mole falls when the win is over.
Moment fairWins() {
    Moment m{"fair's tenth mole", 37.0, {{0.0, "school.mp3", music, true}}};
    double at = 0.3;
    for (int mole = 1; at < 36.0; ++mole) {
        m.cues.push_back({at, mole % 2 ? "boing1.mp3" : "boing2.mp3"});
        if (mole % 10 == 0) {
            const std::string laugh = "laugh" + std::to_string(mole % 9 + 1) + ".mp3";
            add(m.cues, {{at, "crowdcheers.mp3"}, {at, "score.mp3"}, {at, laugh}});
            at += ActivityAfterSchoolFair::winTime;
        }
        at += 0.6;
    }
    return m;
}

// The wake-up: the clock ticks every second; tapped, it rings and the monster is shaken awake,
// grumbles and yawns; rung again as soon as it is still.
Moment alarmClock() {
    Moment m{"alarm clock", 37.0, {{0.0, "school.mp3", music, true}}};
    add(m.cues, every(0.0, 1.0, 37, "tictac.mp3", tickVolume));
    for (double at = 1.0; at < 34.0; at += 3.5) {
        add(m.cues, {{at, "alarmclock.mp3"}, {at, "annoy.mp3"}, {at + 1.5, "yawn1.mp3"}, {at + 2.9, "laugh2.mp3"}});
    }
    return m;
}

// The bath, with both hands busy: soap rubbed in a loop while the other hand pops bubbles (now and
// then two at once); the shower running while the other hand taps the water toy (a splash and a
// squeak) and the duck knocks about; then soap and shower together, the monster laughing.
Moment bath() {
    Moment m{"bath", 13.0, {{0.0, "school.mp3", music, true}}};
    for (int k = 0; k < 12; ++k) {
        const double at = 0.5 + 0.3 * k;
        m.cues.push_back({at, "bubble_0" + std::to_string(k % 3 + 1) + ".mp3"});
        if (k % 4 == 3) m.cues.push_back({at, "bubble_0" + std::to_string((k + 1) % 3 + 1) + ".mp3"});
    }
    add(m.cues, {{0.4, "soap.mp3", 1.0f, true, 4.4}, {9.0, "soap.mp3", 1.0f, true, 13.0}});
    add(m.cues, every(4.5, 1.5, 3, "shower.mp3"));
    add(m.cues, every(4.7, 0.9, 4, "splash.mp3"));
    add(m.cues, every(4.7, 0.9, 4, "rubberduck2.mp3"));
    add(m.cues, every(4.9, 0.6, 6, "duck.mp3"));
    add(m.cues, every(9.0, 1.5, 3, "shower.mp3"));
    add(m.cues, every(2.0, 2.5, 5, "laugh4.mp3"));
    return m;
}

// The volcano: the wheel's clicks and drops, the rumble at its loudest, then the eruption with a "wow".
Moment volcano() {
    Moment m{"volcano", 10.0, {{0.0, "school.mp3", music, true}, {0.5, "volcano3.mp3", 1.0f, true}}};
    add(m.cues, every(0.2, 0.2, 20, "wheelsingle.mp3", VolcanoWheel::clickVolume));
    add(m.cues, every(0.3, 0.5, 8, "drop.mp3"));
    add(m.cues, {{4.0, "volcano4.mp3"}, {4.0, "surprise02.mp3"}, {5.4, "laugh6.mp3"}, {6.0, "volcano4.mp3"}});
    return m;
}

// The karate: a brick or a pillow struck at every throw, two bricks at once (one under each hand)
// at the double throws, the monster laughing.
Moment karate() {
    Moment m{"karate bricks", 34.0, {{0.0, "school.mp3", music, true}}};
    const double step = ActivityAfterSchoolKarate::throwInterval;
    for (int call = 1; call <= 22; ++call) {
        const double at = step * call - 0.5;
        m.cues.push_back({at, "piano" + std::to_string(call % 3 + 1) + ".mp3"});
        m.cues.push_back({at, call % 2 ? "laugh8.mp3" : "surprise02.mp3"});
        if (call % ActivityAfterSchoolKarate::doubleThrowEvery == 0)
            m.cues.push_back({at, "piano" + std::to_string((call + 1) % 3 + 1) + ".mp3"});
        m.cues.push_back({at + 0.7, "pillow.mp3"});
    }
    return m;
}

// The radio on the court: the beat at full volume over the silenced track, balls bouncing, the net.
Moment radio() {
    Moment m{"radio and balls", 12.0, {{0.0, "school.mp3", 0.0f, true}, {0.0, "beat.mp3", 1.0f, true}}};
    add(m.cues, every(0.3, 0.4, 28, "ball1.mp3"));
    add(m.cues, every(0.5, 0.4, 28, "ball3.mp3"));
    add(m.cues, every(1.0, 1.8, 6, "net.mp3"));
    add(m.cues, every(1.0, 1.8, 6, "laugh9.mp3"));
    return m;
}

// The sheep: the razor buzzing while it shaves and knocking on the way; let go on a shaved sheep, it
// stops and the sheep bleats as the monster reacts.
Moment sheep() {
    Moment m{"sheep", 34.0, {{0.0, "farm.mp3", music, true}}};
    for (int k = 0; k < 8; ++k) {
        const double at = 0.3 + 4.2 * k;
        add(m.cues, every(at, 1.2, 3, "Shaving_sheep.mp3"));
        add(m.cues, every(at + 0.1, 0.6, 6, "razor.mp3"));
        add(m.cues, {{at + 3.6, k % 2 ? "Sheep_bleat_01.mp3" : "Sheep_bleat_02.mp3"},
                     {at + 3.6, k % 2 ? "laugh7.mp3" : "surprise03.mp3"}});
    }
    return m;
}

// The fireflies: caught one after another, now and then two at once.
Moment fireflies() {
    Moment m{"fireflies", 34.0, {{0.0, "farm.mp3", music, true}}};
    add(m.cues, every(0.4, 0.45, 72, "Fur_particle.mp3"));
    add(m.cues, every(2.2, 4.05, 8, "Fur_particle.mp3"));
    add(m.cues, every(0.4, 2.7, 12, "laugh5.mp3"));
    return m;
}

// The rocket: pieces snapping in, the lift-off with cheers from the monster.
Moment rocket() {
    Moment m{"rocket", 10.0, {{0.0, "museum.mp3", music, true}}};
    add(m.cues, every(0.3, 0.5, 8, "rocketPiece.mp3"));
    add(m.cues, every(0.4, 0.5, 8, "buildingrocket_01.mp3"));
    add(m.cues, {{4.5, "Rocket_flies_away.mp3"}, {4.5, "surprise02.mp3"}, {5.8, "laugh1.mp3"}});
    add(m.cues, every(6.0, 0.8, 5, "Star_caught.mp3"));
    return m;
}

// Bedtime: the yawning monster, the sign tapped (the lullaby at full volume, the track silenced), the
// curtain drawn and the blanket tugged while it plays.
Moment bedtime() {
    Moment m{"bedtime", 6.0, {{0.0, "school.mp3", music, true, 1.0}}};
    add(m.cues, {{0.2, "yawn2.mp3"}, {1.0, "lullaby.mp3"}, {1.3, "curtains.mp3"}, {2.6, "curtains.mp3"}});
    add(m.cues, every(1.1, 0.6, 8, "blanket.mp3"));
    return m;
}

// A crossing: the next track starts at the music volume while the last one plays on for its fade,
// the horn sounds; then the night's sunrise over the track brought back up.
Moment crossingAndSunrise() {
    Moment m{"crossing and sunrise", 10.0, {{0.0, "bg.mp3", music, true, 1.5}, {0.5, "school.mp3", music, true}}};
    add(m.cues, {{0.5, "button.mp3"}, {1.7, "bus.mp3"}, {5.0, "moondown.mp3"}, {6.9, "sunup.mp3"},
                 {7.0, "laugh3.mp3"}});
    return m;
}

// The menus: the menu track, buttons and a monster picked with cheers.
Moment menus() {
    Moment m{"menus", 6.0, {{0.0, "bg.mp3", music, true}}};
    add(m.cues, every(0.3, 0.4, 12, "button.mp3"));
    add(m.cues, {{1.0, "crowdcheers.mp3"}, {1.0, "surprise03.mp3"}, {3.5, "crowdcheers.mp3"}, {3.5, "flash.mp3"}});
    return m;
}

std::vector<Moment> moments() {
    return {fruitCatcher(), fairWins(), alarmClock(), bath(),  volcano(), karate(),
            radio(),        sheep(),    fireflies(),  rocket(), bedtime(), menus(), crossingAndSunrise()};
}

struct Mixed {
    long clipped = 0;          // samples at full scale
    long worstTenth = 0;       // the most of them in one 0.1 s
    int peak = 0;              // largest magnitude
    std::vector<std::string> unplayed;
};

Mixed mix(const Moment& moment) {
    const char* assets = std::getenv("GOBBLETON_ASSETS");
    PipedMix mixer(assets ? assets : "");
    EXPECT_TRUE(mixer.isOpen()) << "the disk audio driver did not open";
    Mixed out;
    if (!mixer.isOpen()) return out;
    std::vector<Cue> cues = moment.cues;
    std::stable_sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
    std::set<std::string> files;
    for (const Cue& cue : cues) files.insert(cue.file);
    for (const std::string& file : files) mixer.audio().preload(file);

    const long tenth = PipedMix::sampleRate / 10 * 2;
    long inTenth = 0, samplesInTenth = 0;
    std::size_t next = 0;
    std::vector<std::pair<double, int>> stops;  // when, which loop
    while (mixer.seconds() < moment.seconds) {
        {
            const PipedMix::Together frame(mixer);
            for (; next < cues.size() && cues[next].at <= mixer.seconds(); ++next) {
                const Cue& cue = cues[next];
                const int id = mixer.audio().play(cue.file, cue.loop, cue.volume);
                if (id == engine::AudioEngine::InvalidId) out.unplayed.push_back(cue.file);
                if (cue.until > 0) stops.emplace_back(cue.until, id);
            }
            for (auto stop = stops.begin(); stop != stops.end();) {
                if (stop->first > mixer.seconds()) {
                    ++stop;
                    continue;
                }
                mixer.audio().stop(stop->second);
                stop = stops.erase(stop);
            }
        }
        const std::vector<std::int16_t>& buffer = mixer.nextBuffer();
        if (buffer.empty()) {
            ADD_FAILURE() << moment.name << ": the mix broke off at " << mixer.seconds() << " s";
            break;
        }
        for (std::int16_t sample : buffer) {
            const int magnitude = std::abs(static_cast<int>(sample));
            out.peak = std::max(out.peak, magnitude);
            if (magnitude >= 32767) {
                ++out.clipped;
                ++inTenth;
            }
            if (++samplesInTenth == tenth) {
                out.worstTenth = std::max(out.worstTenth, inTenth);
                inTenth = samplesInTenth = 0;
            }
        }
    }
    out.worstTenth = std::max(out.worstTenth, inTenth);
    return out;
}

double dbfs(int peak) { return peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -120.0; }

TEST(LoudestMoments, NeverReachFullScale) {
    for (const Moment& moment : moments()) {
        const Mixed mixed = mix(moment);
        std::cout << "[ mix      ] " << std::left << std::setw(22) << moment.name << std::right << " peak "
                  << std::fixed << std::setprecision(1) << std::setw(5) << dbfs(mixed.peak) << " dBFS, "
                  << mixed.clipped << " samples at full scale (at most " << mixed.worstTenth << " in 0.1 s)\n";
        EXPECT_TRUE(mixed.unplayed.empty()) << moment.name << ": " << mixed.unplayed.size()
                                            << " sounds did not play, first "
                                            << (mixed.unplayed.empty() ? "" : mixed.unplayed.front());
        EXPECT_EQ(mixed.clipped, 0) << moment.name;
        EXPECT_GT(dbfs(mixed.peak), -9.0) << moment.name << " is faint";
    }
}

}  // namespace
