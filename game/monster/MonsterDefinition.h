#pragma once
// What a monster looks like: which body, eyes, pupil, nose, horns and mouth it wears (numbers of
// the part pictures) and its three colours. A plain value, passed and kept by copy; a monster
// rebuilt from a copy looks the same. The generators live in Monster (random, twins, king).

#include "engine/base/Color.h"

struct MonsterDefinition {
    int body = 1;
    int eyeType = 1;
    int pupil = 1;
    int nose = 1;
    int horn = 1;
    int mouth = 1;
    engine::Color3B bodyColor{255, 255, 255};
    engine::Color3B hornColor{255, 255, 255};
    engine::Color3B irisColor{255, 255, 255};
    bool hasFourEyes = false;
    bool isTwin = false;

    bool operator==(const MonsterDefinition&) const = default;
};
