/*
 * Turns a recipe's parameters into a finished stereo loop: the named style is looked up, its tempo
 * and length overrides are checked, and the style is composed into a score and rendered.
 */
#include "MusicRecipe.h"

#include "../RecipeList.h"
#include "Composer.h"
#include "MusicRenderer.h"

namespace soundgen::music {

std::optional<Style> styleFor(const Params& params) {
    const std::string name = params.text("style", "");
    std::optional<Style> style = styleNamed(name);
    if (!style) {
        params.report("unknown music style \"" + name + "\"");
        return std::nullopt;
    }
    style->bpm = params.number("bpm", style->bpm);
    style->bars = params.integer("bars", style->bars);
    if (style->bpm < 30.0 || style->bpm > 240.0) {
        params.report("bpm must lie between 30 and 240");
        return std::nullopt;
    }
    // The modulus alone would accept 0 and -4, hence the lower bound.
    if (style->bars < 4 || style->bars % 4 != 0) {
        params.report("bars must be a positive multiple of 4 (whole phrases)");
        return std::nullopt;
    }
    return style;
}

// For example, 16 bars of 4 beats at 120 bpm last 64 * 60 / 120 = 32 seconds.
double loopSeconds(const Style& style) { return style.bars * style.beatsPerBar * 60.0 / style.bpm; }

}  // namespace soundgen::music

namespace soundgen::recipes {

Audio music(const RecipeInput& in) {
    const std::optional<music::Style> style = music::styleFor(in.params);
    if (!style) {
        // A rejected style still yields stereo audio, two zeroed channels of the requested length.
        Audio silent;
        silent.channels.assign(2, Samples(samplesFor(in.length), 0.0f));
        return silent;
    }
    const music::Score score = music::compose(*style, in.random);
    return music::renderScore(score, in.random);
}

}  // namespace soundgen::recipes
