#pragma once
// One HXM file as another program may leave it behind an editor: as the writer makes it, with a
// robot more (the entry grows) and with one robot only (it shrinks).
#include "corvane/demo/ResourceFileWriter.h"

#include <string>

namespace corvane::testing {

struct HxmVersions
{
    std::string asWritten, grown, oneRobot;
};

inline HxmVersions hxmVersions()
{
    demo::HxmDescription layout;
    HxmVersions v;
    v.asWritten = demo::makeHxm(layout);
    layout.robots.push_back({11, 12});
    v.grown = demo::makeHxm(layout);
    layout.robots.assign(1, {13, 14});
    v.oneRobot = demo::makeHxm(layout);
    return v;
}

} // namespace corvane::testing
