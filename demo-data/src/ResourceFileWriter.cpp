/*
 * Puts resource files together in memory by appending blocks in the order of the file layout.
 * Records are either pattern bytes seeded by block and index or, on request, robots with
 * believable values. Models pass through buildModel, which takes them from a POL file or generates
 * a header with matching byte code, and the HAM and V-HAM writers share putHamModels for them. The
 * make functions follow a description exactly, and the demo functions at the end only fill in
 * descriptions. Since blocks carry no names or offsets, a step moved or left out shifts everything
 * after it.
 */
#include "corvane/demo/ResourceFileWriter.h"

#include "corvane/demo/PolWriter.h"

#include "corvane/formats/ByteReader.h"

namespace corvane::demo {

using formats::putFixed;
using formats::putI16;
using formats::putI32;
using formats::putU16;
using formats::putU8;

namespace {

// Bytes that depend on the block and the index of a record.
std::string pattern(std::size_t size, int seed)
{
    std::string out(size, '\0');
    for (std::size_t k = 0; k < size; ++k)
        out[k] = static_cast<char>((seed * 7 + static_cast<int>(k) * 13 + 1) & 0xff);
    return out;
}

// The count goes first, then the records back to back. Block 5 uses seeds 5000, 5001 and so on, so
// a new block needs a number of its own to stay distinguishable.
void putRecords(std::string& out, int count, std::size_t size, int block)
{
    putI32(out, count);
    for (int i = 0; i < count; ++i)
        out += pattern(size, block * 1000 + i);
}

void putFix(std::string& out, double v)
{
    putI32(out, static_cast<std::int32_t>(v * 65536.0));
}

// Overwrites four bytes inside an existing record. The step through a signed integer keeps
// negative values defined: -2.5 becomes -163840, stored as 0xFFFD8000.
void pokeFix(std::string& record, std::size_t at, double v)
{
    formats::pokeU32(record, at,
                     static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 65536.0)));
}

// A robot as the game's own might be (the record layout of robot_info): two guns in front, a
// weapon of the file's first few, a score, strength and mass of a small robot, and each
// difficulty level a little faster and quicker to fire than the one before.
std::string plausibleRobotRecord(std::int32_t model, int index)
{
    std::string r(480, '\0');
    formats::pokeU32(r, 0, static_cast<std::uint32_t>(model));
    // Gun positions are vectors of 12 bytes from offset 4. Only x and z are set, at 0 and 8 within
    // each; y stays zero.
    for (int gun = 0; gun < 2; ++gun) {
        pokeFix(r, 4 + static_cast<std::size_t>(gun) * 12, gun == 0 ? -2.5 : 2.5);
        pokeFix(r, 4 + static_cast<std::size_t>(gun) * 12 + 8, 4.0);
    }
    const auto poke16 = [&r](std::size_t at, std::int16_t v) {
        r[at] = static_cast<char>(v & 0xff);
        r[at + 1] = static_cast<char>((v >> 8) & 0xff);
    };
    poke16(108, 1); // explosion clips and sounds
    poke16(110, 2);
    poke16(112, 2);
    poke16(114, 3);
    // Stays within weapons 0 to 2, whatever the index.
    r[116] = static_cast<char>(index % 3); // weapon
    r[117] = static_cast<char>(-1);        // no second weapon
    r[118] = 2;                            // guns
    r[119] = 1;                            // what it drops: one powerup of kind 1, a time in four
    r[120] = 1;
    r[121] = 4;
    r[122] = 2;
    // Robot 2 gets a score of 250 and, below, a strength of 30.
    poke16(124, static_cast<std::int16_t>(150 + 50 * index));
    pokeFix(r, 128, 0.5);                // lighting
    pokeFix(r, 132, 20.0 + 5.0 * index); // strength
    pokeFix(r, 136, 4.0);                // mass
    pokeFix(r, 140, 0.3);                // drag
    // The fixed-point tables hold five values of 4 bytes, hence the steps of 20 between their
    // offsets; the last two tables hold single bytes. At level 4 the firing wait is down to 0.8
    // and the turn time to 0.4, so both stay above zero.
    for (std::size_t level = 0; level < 5; ++level) {
        const auto l = static_cast<double>(level);
        pokeFix(r, 144 + level * 4, 0.4 + 0.1 * l);  // field of view
        pokeFix(r, 164 + level * 4, 2.0 - 0.3 * l);  // firing wait
        pokeFix(r, 184 + level * 4, 2.0 - 0.3 * l);  // second weapon's firing wait
        pokeFix(r, 204 + level * 4, 0.8 - 0.1 * l);  // turn time
        pokeFix(r, 224 + level * 4, 30.0 + 5.0 * l); // top speed
        pokeFix(r, 244 + level * 4, 20.0);           // circle distance
        r[264 + level] = 1;                          // rapid fire count
        r[269 + level] = static_cast<char>(level);   // evade speed
    }
    r[294] = static_cast<char>(0x80); // normal behaviour
    r[295] = static_cast<char>(0xff); // aims true
    // The mark fills the record's last four bytes, the same in both kinds of robot record.
    formats::pokeU32(r, 476, 0xABCD);
    return r;
}

// The model number and end mark are written over the pattern, so they must come after it; the 472
// bytes between stay pattern.
std::string robotRecord(std::int32_t model, int seed)
{
    auto r = pattern(480, seed);
    formats::pokeU32(r, 0, static_cast<std::uint32_t>(model));
    formats::pokeU32(r, 476, 0xABCD);
    return r;
}

// Header and byte code are kept apart because a HAM stores all headers before all code, while an
// HXM stores each pair together.
struct BuiltModel
{
    std::string header;
    std::string data;
};

std::string u16Bytes(int v)
{
    std::string out;
    putU16(out, static_cast<std::uint16_t>(v));
    return out;
}

BuiltModel buildModel(const ModelDescription& m, int seed)
{
    BuiltModel b;
    constexpr std::size_t Container = 12; // "HMEL", version, element number
    // Anything too short to hold container, header and the closing 8 bytes, an empty string
    // included, falls through to the generated model. The content itself isn't checked.
    if (m.pol.size() >= Container + 734 + 8) {
        b.header = m.pol.substr(Container, 734);
        // The description's simpler model replaces the POL's own. The closing 8 bytes, the POL's
        // dying and dead numbers, are cut off because the callers write the description's instead.
        b.header[733] = static_cast<char>(m.simplerModel);
        b.data = m.pol.substr(Container + 734, m.pol.size() - Container - 734 - 8);
        return b;
    }
    b.data = modelByteCode(m.points, seed);
    b.header = polygonModelHeader(static_cast<std::int32_t>(b.data.size()), m.simplerModel, seed);
    return b;
}

// Four passes over the models: headers, byte code, dying numbers, dead numbers. The code blocks
// have no lengths of their own, so a reader can split them only by the sizes in the headers.
void putHamModels(std::string& out, const std::vector<ModelDescription>& models, int block)
{
    putI32(out, static_cast<std::int32_t>(models.size()));
    std::vector<BuiltModel> built;
    for (std::size_t i = 0; i < models.size(); ++i)
        built.push_back(buildModel(models[i], block * 1000 + static_cast<int>(i)));
    for (const auto& b : built)
        out += b.header;
    for (const auto& b : built)
        out += b.data;
    for (const auto& m : models)
        putI32(out, m.dying);
    for (const auto& m : models)
        putI32(out, m.dead);
}

} // namespace

std::string modelByteCode(std::int32_t points, int seed)
{
    // The triangle at the end uses points 0 to 2, so fewer than three are raised to three. The
    // result has 42 + 12 * points bytes: 78 for 3 points, 102 for 5.
    if (points < 3)
        points = 3;
    std::string code;
    putU16(code, 1); // OP_DEFPOINTS
    putU16(code, static_cast<std::uint16_t>(points));
    for (int p = 0; p < points; ++p) {
        // Points repeat the corners (0,0), (1,0), (0,1), moved along x by 0 to 4 according to the
        // seed and a quarter further in z each time.
        putFix(code, (p % 3 == 1 ? 1.0 : 0.0) + seed % 5);
        putFix(code, p % 3 == 2 ? 1.0 : 0.0);
        putFix(code, p * 0.25);
    }
    putU16(code, 2); // OP_FLATPOLY, a triangle of the first three points
    putU16(code, 3);
    for (int k = 0; k < 3; ++k)
        putFix(code, 0.0);
    putFix(code, 0.0);
    putFix(code, 0.0);
    putFix(code, 1.0);
    putU16(code, static_cast<std::uint16_t>((seed * 977) & 0x7fff));
    putU16(code, 0);
    putU16(code, 1);
    putU16(code, 2);
    putU16(code, 0); // OP_EOF
    return code;
}

std::string polygonModelHeader(std::int32_t dataSize, std::uint8_t simplerModel, int seed)
{
    // The pattern comes first and the fields with a meaning are set over it. Offsets, radii and
    // boxes therefore remain pattern bytes, so they don't describe the generated points.
    auto h = pattern(734, seed + 500);
    formats::pokeU32(h, 0, 1);                                          // n_models
    // Must be the exact length of the byte code that goes with this header, or the models after it
    // are read from the wrong place.
    formats::pokeU32(h, 4, static_cast<std::uint32_t>(dataSize));       // model_data_size
    formats::pokeU32(h, 8, static_cast<std::uint32_t>(8728616 + seed)); // stale pointer
    for (int i = 0; i < 10; ++i)
        formats::pokeU32(h, 12 + 4 * static_cast<std::size_t>(i), 0); // submodel_ptrs
    h[452] = static_cast<char>(0xff);                                 // root submodel's parent
    // The generated code has only a flat triangle, so the model claims no textures.
    h[730] = 0;                                                       // n_textures
    h[731] = 0;
    h[732] = 0;
    h[733] = static_cast<char>(simplerModel);
    return h;
}

std::string makeHam(const HamDescription& s)
{
    std::string out = "HAM!";
    putI32(out, s.version);
    // One count covers both texture tables, and likewise both tables of sounds, gauges and object
    // bitmaps; the two loops of such a pair must run equally far.
    putI32(out, s.textures);
    for (int i = 0; i < s.textures; ++i)
        out += pattern(2, 1000 + i);
    for (int i = 0; i < s.textures; ++i)
        out += pattern(20, 2000 + i);
    putI32(out, s.sounds);
    for (int i = 0; i < s.sounds; ++i)
        out += pattern(1, 3000 + i);
    for (int i = 0; i < s.sounds; ++i)
        out += pattern(1, 4000 + i);
    putRecords(out, s.vclips, 82, 5);
    putRecords(out, s.eclips, 130, 6);
    putRecords(out, s.wclips, 126, 7);
    putI32(out, static_cast<std::int32_t>(s.robots.size()));
    for (std::size_t i = 0; i < s.robots.size(); ++i)
        out += s.plausibleRobots ? plausibleRobotRecord(s.robots[i].model, static_cast<int>(i))
                                 : robotRecord(s.robots[i].model, 8000 + static_cast<int>(i));
    putRecords(out, s.joints, 8, 9);
    putRecords(out, s.weapons, 125, 10);
    putRecords(out, s.powerups, 16, 11);
    putHamModels(out, s.models, 12);
    putI32(out, s.gauges);
    for (int i = 0; i < s.gauges; ++i)
        out += pattern(2, 13000 + i);
    for (int i = 0; i < s.gauges; ++i)
        out += pattern(2, 14000 + i);
    putI32(out, s.objBitmaps);
    for (int i = 0; i < s.objBitmaps; ++i)
        out += s.plainObjectBitmaps ? u16Bytes(i + 1) : pattern(2, 15000 + i);
    for (int i = 0; i < s.objBitmaps; ++i)
        out += s.plainObjectBitmaps ? u16Bytes(i) : pattern(2, 16000 + i);
    out += pattern(132, 17000); // player ship
    putRecords(out, s.cockpits, 2, 18);
    // This number and the marker model below are single values between counted blocks, not counts.
    putI32(out, s.firstMultiBitmap);
    putRecords(out, s.reactors, 200, 19);
    putI32(out, s.markerModel);
    // Each entry maps a bitmap to itself. No count goes before the table, so it has to stay last.
    for (int i = 0; i < s.translationEntries; ++i)
        putU16(out, static_cast<std::uint16_t>(i));
    return out;
}

std::string makeVham(const VhamDescription& s)
{
    std::string out = "MAHX";
    putI32(out, 1);
    putRecords(out, s.weapons, 125, 21);
    putI32(out, static_cast<std::int32_t>(s.robots.size()));
    for (std::size_t i = 0; i < s.robots.size(); ++i)
        out += s.plausibleRobots ? plausibleRobotRecord(s.robots[i].model, static_cast<int>(i))
                                 : robotRecord(s.robots[i].model, 22000 + static_cast<int>(i));
    putRecords(out, s.joints, 8, 23);
    putHamModels(out, s.models, 24);
    // Unlike in a HAM, object bitmaps and their pointers each have a count of their own and may
    // differ in number.
    putRecords(out, s.objBitmaps, 2, 25);
    putRecords(out, s.objBitmapPtrs, 2, 26);
    return out;
}

// Each record follows the number of the entry it replaces. A model's header, code, dying and dead
// numbers stand together here, not in separate passes as in a HAM.
std::string makeHxm(const HxmDescription& s)
{
    std::string out = "HMX!";
    putI32(out, s.version);
    putI32(out, static_cast<std::int32_t>(s.robots.size()));
    for (std::size_t i = 0; i < s.robots.size(); ++i) {
        putI32(out, s.robots[i].replaces);
        out += s.plausibleRobots ? plausibleRobotRecord(s.robots[i].model, static_cast<int>(i))
                                 : robotRecord(s.robots[i].model, 31000 + static_cast<int>(i));
    }
    putI32(out, static_cast<std::int32_t>(s.joints.size()));
    for (std::size_t i = 0; i < s.joints.size(); ++i) {
        putI32(out, s.joints[i]);
        out += pattern(8, 32000 + static_cast<int>(i));
    }
    putI32(out, static_cast<std::int32_t>(s.models.size()));
    for (std::size_t i = 0; i < s.models.size(); ++i) {
        const auto b = buildModel(s.models[i], 33000 + static_cast<int>(i));
        putI32(out, s.models[i].replaces);
        out += b.header;
        out += b.data;
        putI32(out, s.models[i].dying);
        putI32(out, s.models[i].dead);
    }
    putI32(out, static_cast<std::int32_t>(s.objBitmaps.size()));
    for (std::size_t i = 0; i < s.objBitmaps.size(); ++i) {
        putI32(out, s.objBitmaps[i]);
        out += pattern(2, 34000 + static_cast<int>(i));
    }
    putI32(out, static_cast<std::int32_t>(s.objBitmapPtrs.size()));
    for (std::size_t i = 0; i < s.objBitmapPtrs.size(); ++i) {
        putI32(out, s.objBitmapPtrs[i]);
        out += pattern(2, 35000 + static_cast<int>(i));
    }
    return out;
}

// There is no directory or member count: a reader steps from one member to the next by the stored
// length. A first member of 5 bytes starts at 3, and the next at 3 + 13 + 4 + 5 = 25.
std::string makeHog(const std::vector<HogMember>& entries)
{
    std::string out = "DHF";
    for (const auto& e : entries) {
        putFixed(out, e.name, 13);
        putI32(out, static_cast<std::int32_t>(e.data.size()));
        out += e.data;
    }
    return out;
}

std::string demoHam()
{
    HamDescription s;
    s.textures = 12;
    s.sounds = 8;
    s.vclips = 4;
    s.eclips = 3;
    s.wclips = 3;
    s.robots = {{0, 0}, {0, 1}, {0, 2}};
    s.joints = 10;
    s.weapons = 5;
    s.powerups = 6;
    // Robot 0's model has model 3 as its simpler model. Every model is the demo robot, so the
    // preview and the model editor show what the resource editor hands them.
    s.models = {ModelDescription{0, 6, 4}, ModelDescription{0, 5}, ModelDescription{0, 8},
                ModelDescription{0, 4}, ModelDescription{0, 3}};
    // With a whole POL set, the point counts above no longer matter; the simpler model number
    // still does.
    for (auto& m : s.models)
        m.pol = demoRobotPol();
    s.plainObjectBitmaps = true;
    s.plausibleRobots = true;
    s.gauges = 4;
    s.objBitmaps = 8;
    s.cockpits = 6;
    s.reactors = 1;
    s.markerModel = 4;
    s.translationEntries = 2620;
    return makeHam(s);
}

std::string demoHog()
{
    HxmDescription level;
    // The numbers replaced here (robot 1, joint 2, model 1, bitmap and pointer 3) all exist in
    // demoHam, so keep them below its counts.
    level.robots = {{1, 1}};
    level.joints = {2};
    level.models = {ModelDescription{1, 7}};
    level.models[0].pol = demoRobotPol();
    level.objBitmaps = {3};
    level.objBitmapPtrs = {3};
    level.plausibleRobots = true;
    // The default robot uses model 166, the first number after the registered game's 0 to 165.
    VhamDescription vham;
    vham.plausibleRobots = true;
    for (auto& m : vham.models)
        m.pol = demoRobotPol();
    return makeHog({{"DEMO.HAM", makeVham(vham)},
                    {"LEVEL01.HXM", makeHxm(level)},
                    {"DEMO.TXT", "A demo mission made by Corvane's set-up.\r\n"}});
}

std::string registeredSizeHam()
{
    HamDescription s;
    s.textures = 910;
    s.sounds = 254;
    s.vclips = 91;
    s.eclips = 100;
    s.wclips = 51;
    s.robots.assign(66, RobotDescription{0, 1});
    s.joints = 1145;
    s.weapons = 62;
    s.powerups = 48;
    // The description starts with two default models, which would otherwise be added to the 166.
    s.models.clear();
    // Point counts run from 440 to 617, which gives byte codes of 5322 to 7446 bytes, over a
    // megabyte in all and the bulk of the file.
    for (int i = 0; i < 166; ++i)
        s.models.push_back(ModelDescription{0, 440 + (i % 60) * 3});
    s.gauges = 80;
    s.objBitmaps = 502;
    s.cockpits = 6;
    s.reactors = 7;
    s.translationEntries = 2620;
    return makeHam(s);
}

} // namespace corvane::demo
