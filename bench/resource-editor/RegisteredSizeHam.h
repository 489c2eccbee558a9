#pragma once
// The generated demo's HAM file scaled to the registered game's counts, for the benchmarks.
#include "corvane/demo/ResourceFileWriter.h"

#include <string>

namespace corvane::bench {

// Counts of the registered game's HAM: 910 textures, 166 models, 1145 joints, ~1.3 MB.
inline std::string registeredSizeHam()
{
    demo::HamDescription s;
    s.textures = 910;
    s.sounds = 254;
    s.vclips = 91;
    s.eclips = 100;
    s.wclips = 51;
    s.robots.assign(66, demo::RobotDescription{0, 1});
    s.joints = 1145;
    s.weapons = 62;
    s.powerups = 48;
    s.models.clear();
    for (int i = 0; i < 166; ++i)
        s.models.push_back(demo::ModelDescription{0, 440 + (i % 60) * 3});
    s.gauges = 80;
    s.objBitmaps = 502;
    s.cockpits = 6;
    s.reactors = 7;
    s.translationEntries = 2620;
    return demo::makeHam(s);
}

} // namespace corvane::bench
