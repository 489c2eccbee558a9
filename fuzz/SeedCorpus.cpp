// corvane-fuzz-seeds <folder>: writes each fuzz target's seeds, made by the demo-data writers,
// into <folder>/seeds/<target>/ (anew on every run), and makes the folders libFuzzer writes to:
// <folder>/corpus/<target>/ (kept between runs) and <folder>/artifacts/<target>/.
#include "corvane/demo/PigWriter.h"
#include "corvane/demo/PolWriter.h"
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/RasqState.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace corvane::demo;
using corvane::formats::FixUvl;
using corvane::formats::FixVector;

namespace {

using Seeds = std::map<std::string, std::string>; // file name -> bytes

constexpr std::int32_t One = 65536;

// A POL file's byte code: after the container and the header, before the two model numbers.
std::string byteCodeOf(const std::string& pol)
{
    constexpr std::size_t codeAt = 12 + 734;
    return pol.size() < codeAt + 8 ? std::string() : pol.substr(codeAt, pol.size() - codeAt - 8);
}

PolDescription flatTriangle()
{
    PolDescription d;
    PolSubmodel root;
    root.parent = 255;
    root.points = {{0, 0, 0}, {One, 0, 0}, {0, One, 0}};
    PolPolygon triangle;
    triangle.vertices = {0, 1, 2};
    root.polygons.push_back(triangle);
    d.submodels.push_back(root);
    return d;
}

PolDescription texturedPair()
{
    PolDescription d = flatTriangle();
    d.nTextures = 2;
    PolSubmodel child;
    child.parent = 0;
    child.offset = {0, 2 * One, 0};
    child.points = {{0, 0, One}, {One, 0, One}, {One, One, One}, {0, One, One}};
    PolPolygon quad;
    quad.vertices = {3, 4, 5, 6};
    quad.texture = 1;
    quad.uvls = {FixUvl{0, 0, One}, FixUvl{One, 0, One}, FixUvl{One, One, One},
                 FixUvl{0, One, One}};
    child.polygons.push_back(quad);
    d.submodels.push_back(child);
    d.glow = true;
    return d;
}

std::vector<std::uint8_t> ramp(int w, int h)
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h));
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<std::uint8_t>((i / 3) % 256);
    return px;
}

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The element-file target's seeds: element 0 of every block of the file, extracted by the
// engine, behind the byte that picks the file (bit 7: an HXM), insert or replace (bit 6) and the
// block.
void addElementSeeds(Seeds& seeds, const std::string& resource, bool hxm, const fs::path& work)
{
    using namespace corvane::rasq;
    fs::create_directories(work);
    const std::string name = hxm ? "SEED.HXM" : "SEED.HAM";
    std::ofstream(work / name, std::ios::binary) << resource;
    SilentReporter reporter;
    IniFileReader ini;
    auto state = makeRasqState(reporter, ini, CORVANE_RESOURCES_DIR);
    if (!initBlockTypesChecked(*state) || !LoadFile(*state, work.string(), name))
        return;
    InitRasq(*state, *state->currentFile());
    for (int b = 1; b <= state->NumBlocks && b <= 64; ++b) {
        const fs::path out = work / "element.hmel";
        if (!Rasq_ExtractFile(*state, *state->currentFile(), b, 0, out.string()))
            continue;
        const std::string element = readWhole(out);
        for (const bool replace : {false, true}) {
            const char pick = static_cast<char>((hxm ? 0x80 : 0) | (replace ? 0x40 : 0) | (b - 1));
            seeds[std::string(hxm ? "hxm-" : "ham-") + (replace ? "replace-" : "insert-") +
                  std::to_string(b)] = pick + element;
        }
    }
}

// A mission archive of about 8 MB: the registered game's HAM as a V-HAM would stand beside it, a
// level HXM, and level files of a megabyte each.
std::string eightMegabyteHog(const std::string& registeredHam)
{
    std::vector<HogMember> members = {{"MISSION.HAM", registeredHam},
                                      {"LEVEL1.HXM", makeHxm({})},
                                      {"MISSION.MSN", "name = Big\r\n"}};
    for (int i = 1; members.size() < 10; ++i)
        members.push_back({"LEVEL" + std::to_string(i) + ".RL2", std::string(1 << 20, 'x')});
    return makeHog(members);
}

// A PIG file of about 5 MB: 1,450 textures of 64 x 64, one in four run-length coded.
std::string fiveMegabytePig()
{
    std::vector<PigTexture> textures;
    for (int i = 0; i < 1450; ++i)
        textures.push_back(
            {"tex" + std::to_string(i), 64, 64, madeUpTexturePixels(i), i % 4 == 0, 0});
    return writePig(textures);
}

// The six set palettes in one archive, as the game's HOG holds them.
std::string paletteHog()
{
    std::vector<HogMember> members;
    for (const auto& file : setPaletteFiles())
        members.push_back({file.name, file.bytes});
    return makeHog(members);
}

std::map<std::string, Seeds> allSeeds(const fs::path& work)
{
    std::map<std::string, Seeds> all;

    const std::string ham = makeHam({});
    const std::string vham = makeVham({});
    const std::string hxm = makeHxm({});
    HamDescription tables;
    tables.plainObjectBitmaps = true;
    tables.translationEntries = 16;
    const std::string hog =
        makeHog({{"LEVEL1.HXM", hxm}, {"MISSION.HAM", vham}, {"README.TXT", "x"}});
    // Files of the sizes the programs meet, so that the corpus holds them too.
    const std::string registered = registeredSizeHam();
    const std::string bigHog = eightMegabyteHog(registered);
    all["resource_file"] = {{"ham", ham},
                            {"ham-tables", makeHam(tables)},
                            {"vham", vham},
                            {"hxm", hxm},
                            {"hog", hog},
                            {"demo-hog", demoHog()},
                            {"registered-ham", registered},
                            {"big-hog", bigHog}};
    addElementSeeds(all["element_file"], ham, false, work);
    addElementSeeds(all["element_file"], hxm, true, work);
    all["hog_walk"] = {{"hog", hog},
                       {"empty-hog", makeHog({})},
                       {"one-entry", makeHog({{"A.TXT", "abc"}})},
                       {"demo-hog", demoHog()},
                       {"palettes", paletteHog()},
                       {"big-hog", bigHog}};

    const std::string robot = demoRobotPol();
    const std::string triangle = writePol(flatTriangle());
    const std::string pair = writePol(texturedPair());
    PolHeader header;
    const std::string assembled = assemblePol(header, modelByteCode(4, 1));
    all["editor_pol"] = {{"robot", robot},
                         {"triangle", triangle},
                         {"pair", pair},
                         {"assembled", assembled},
                         {"real-size", writePol(realSizeModel())}};
    all["preview_pol"] = all["editor_pol"];
    all["viewer_pol"] = all["editor_pol"];
    all["model_byte_code"] = {{"robot", byteCodeOf(robot)},
                              {"triangle", byteCodeOf(triangle)},
                              {"pair", byteCodeOf(pair)},
                              {"small", modelByteCode(3, 2)}};

    std::vector<std::uint8_t> wide(300 * 10);
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<std::uint8_t>(i % 200);
    all["pig"] = {
        {"rle-and-plain",
         writePig({{"rock", 64, 64, madeUpTexturePixels(1), true, 0},
                   {"plain", 64, 64, madeUpTexturePixels(2), false, 0},
                   {"runs", 64, 64, std::vector<std::uint8_t>(64 * 64, 0xF3), true, 0}})},
        {"big-rows",
         writePig({{"big", 300, 10, wide, true, 0}, {"ramp", 32, 16, ramp(32, 16), true, 1}})},
        {"empty", writePig({})},
        {"five-megabytes", fiveMegabytePig()},
    };

    // Larger than any block the sanitizer's allocator keeps for reuse, so that libFuzzer copies
    // them into its arena.
    all["arena_check"] = {{"before", 'B' + std::string(1 << 20, 'x')},
                          {"after", 'A' + std::string(1 << 20, 'x')}};

    // Text targets take their authored seeds from the source tree.
    all["ini"] = {};
    all["preview_command"] = {};
    all["preview_command_line"] = {};
    return all;
}

bool writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane-fuzz-seeds <folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    try {
        for (const auto& [target, seeds] : allSeeds(root / "work")) {
            const fs::path dir = root / "seeds" / target;
            fs::remove_all(dir);
            fs::create_directories(dir);
            fs::create_directories(root / "corpus" / target);
            fs::create_directories(root / "artifacts" / target);
            for (const auto& [name, bytes] : seeds)
                if (!writeFile(dir / name, bytes)) {
                    std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
                    return 1;
                }
        }
    } catch (const fs::filesystem_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
