#pragma once
// Builds the game's resource files (HAM, V-HAM, HXM) and HOG archives from a short description,
// with the layouts the game reads. Every record is filled with bytes that depend on its block and
// index, so that a record moved, lost or doubled shows in a byte comparison. Used by the tests
// and by set-up's demo installation.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::demo {

struct ModelDescription
{
    std::int32_t replaces = 0;     // HXM: number of the model the record replaces
    std::int32_t points = 3;       // the byte code defines this many points (size grows with it)
    std::uint8_t simplerModel = 0; // header byte 733: simpler model number + 1, 0 = none
    std::int32_t dying = -1;
    std::int32_t dead = -1;
    // A whole POL file: its header and byte code stand in for the generated ones (a model the
    // editor and the preview can show).
    std::string pol = {};
};

struct RobotDescription
{
    std::int32_t replaces = 0; // HXM: number of the robot the record replaces
    std::int32_t model = 0;    // model_num, the record's first field
};

struct HamDescription
{
    std::int32_t version = 3;
    int textures = 4;
    int sounds = 3;
    int vclips = 2;
    int eclips = 2;
    int wclips = 2;
    std::vector<RobotDescription> robots = {{0, 0}, {0, 1}};
    int joints = 5;
    int weapons = 3;
    int powerups = 3;
    std::vector<ModelDescription> models = {ModelDescription{}, ModelDescription{0, 5}};
    int gauges = 2;
    int objBitmaps = 4;
    int cockpits = 2;
    std::int32_t firstMultiBitmap = 7;
    int reactors = 1;
    std::int32_t markerModel = 1;
    int translationEntries = 0; // the trailing bitmap translation table (2620 in the game's file)
    // Object bitmap i is PIG bitmap i + 1 and pointer i names bitmap i, as in a game whose
    // models' textures lie in PIG order; otherwise both tables hold pattern bytes.
    bool plainObjectBitmaps = false;
    // Robots with the values a robot of the game might have (score, strength, mass, guns,
    // speeds) instead of pattern bytes, for the demo a newcomer opens.
    bool plausibleRobots = false;
};

struct VhamDescription
{
    int weapons = 2;
    std::vector<RobotDescription> robots = {{0, 166}};
    int joints = 3;
    std::vector<ModelDescription> models = {ModelDescription{}, ModelDescription{0, 4}};
    int objBitmaps = 3;
    int objBitmapPtrs = 2;
    bool plausibleRobots = false;
};

struct HxmDescription
{
    std::int32_t version = 1;
    std::vector<RobotDescription> robots = {{5, 7}, {9, 8}};
    std::vector<std::int32_t> joints = {100, 101, 102};
    std::vector<ModelDescription> models = {ModelDescription{7, 3, 9}, ModelDescription{8, 4},
                                            ModelDescription{20, 5}};
    std::vector<std::int32_t> objBitmaps = {300, 301};
    std::vector<std::int32_t> objBitmapPtrs = {400};
    bool plausibleRobots = false;
};

struct HogMember
{
    std::string name; // up to 13 bytes are stored
    std::string data;
};

std::string makeHam(const HamDescription& description);
std::string makeVham(const VhamDescription& description);
std::string makeHxm(const HxmDescription& description);
std::string makeHog(const std::vector<HogMember>& entries);

// A small valid model byte code: the points, one flat triangle, the end.
std::string modelByteCode(std::int32_t points, int seed);
// The 734-byte polygon-model header for a byte code of dataSize bytes.
std::string polygonModelHeader(std::int32_t dataSize, std::uint8_t simplerModel, int seed);

// A plausible small game HAM (a few robots, weapons, textures, five polygon models and the
// bitmap translation table) for the demo installation.
std::string demoHam();
// A demo mission archive: a level HXM, a V-HAM and a text file.
std::string demoHog();
// The demo's HAM scaled to the registered game's counts: 910 textures, 166 models, 1145 joints,
// about 1.3 MB.
std::string registeredSizeHam();

} // namespace corvane::demo
