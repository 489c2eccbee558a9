// Every PIG and POL file of a folder of real game data (CORVANE_REAL_DATA; skipped when unset):
// every bitmap decodes to exactly its size, every model reads and renders. The folder may hold
// any installation (the registered game, the shareware demo with its one PIG set and its own
// object-bitmap tables) or only mission files: facts of one edition are asserted only where that
// edition is recognised.
#include "corvane/formats/Pig.h"
#include "corvane/preview/BuiltinTables.h"
#include "corvane/preview/Commands.h"
#include "corvane/preview/PolReader.h"
#include "corvane/preview/Renderer.h"
#include "corvane/preview/Textures.h"
#include "corvane/testing/Bytes.h"
#include "corvane/testing/OffscreenGl.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace corvane::preview {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> realFiles(const char* extension)
{
    return corvane::testing::realDataFiles({extension});
}

using testing::bytesOf;
using testing::readFile;

void skipUnlessRealData()
{
    if (!std::getenv("CORVANE_REAL_DATA") || !*std::getenv("CORVANE_REAL_DATA"))
        GTEST_SKIP() << "CORVANE_REAL_DATA names no folder of real game files";
}

TEST(RealFiles, EveryBitmapOfEveryPigDecodesToItsSize)
{
    skipUnlessRealData();
    const auto pigs = realFiles(".pig");
    if (pigs.empty())
        GTEST_SKIP() << "no PIG files in CORVANE_REAL_DATA";
    for (const auto& path : pigs) {
        const std::string file = readFile(path);
        std::string error;
        const auto dir = formats::readPigDirectory(bytesOf(file), &error);
        ASSERT_TRUE(dir) << path << ": " << error;
        for (std::size_t i = 0; i < dir->bitmaps.size(); ++i) {
            std::vector<std::uint8_t> px;
            ASSERT_TRUE(formats::decodePigBitmap(bytesOf(file), *dir, i, px, &error))
                << path << " bitmap " << i << ": " << error;
            const auto& h = dir->bitmaps[i];
            ASSERT_EQ(px.size(), static_cast<std::size_t>(h.fullWidth() * h.fullHeight()))
                << path << " bitmap " << i;
            // The preview's own 64 x 64 texture path gives the same pixels for the game's
            // 64 x 64 bitmaps.
            if (h.fullWidth() == 64 && h.fullHeight() == 64 && !h.rleBig()) {
                formats::Texture64 texture{};
                ASSERT_TRUE(formats::decodeTexture64(bytesOf(file), dir->dataStart + h.offset,
                                                     h.rle(), texture))
                    << path << " bitmap " << i;
                EXPECT_TRUE(std::equal(px.begin(), px.end(), texture.begin()))
                    << path << " bitmap " << i;
            }
        }
    }
}

// The PIG file a model of this folder is shown with: GROUPA.PIG when the folder holds the
// registered game's sets, else its one PIG (the demo has one set), else none (a mission folder).
std::optional<fs::path> pigOfFolder(const fs::path& folder, const std::vector<fs::path>& pigs)
{
    std::optional<fs::path> chosen;
    for (const auto& p : pigs) {
        if (p.parent_path() != folder)
            continue;
        std::string name = p.filename().string();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == "GROUPA.PIG" || !chosen)
            chosen = p;
    }
    return chosen;
}

TEST(RealFiles, EveryPolModelReadsAndRendersOffscreen)
{
    skipUnlessRealData();
    const auto models = realFiles(".pol");
    if (models.empty())
        GTEST_SKIP() << "no POL files in CORVANE_REAL_DATA";
    testing::OffscreenGl offscreen;
    const bool gl = offscreen.open(128, 128);
    const auto pigs = realFiles(".pig");
    for (const auto& path : models) {
        // Each model with the textures and tables of its own folder: another edition's PIG
        // would give it bitmaps it was not made for.
        const fs::path folder = path.parent_path();
        const auto pigPath = pigOfFolder(folder, pigs);
        const std::string pig = pigPath ? readFile(*pigPath) : std::string();
        QuibState state;
        applyTables(state, tablesFromGame(folder));
        const std::string file = readFile(path);
        const ReadOutcome r = readPolBytes(state, bytesOf(file));
        // A model of any mission may pass the preview's own limits, which it refuses with their
        // messages; a game model is never "Bad Polymodel Data".
        if (r.kind == ReadOutcome::Fatal) {
            EXPECT_NE(r.exitCode, 1) << path << ": " << r.message;
            continue;
        }
        ASSERT_EQ(r.kind, ReadOutcome::Ok) << path;
        const TextureOutcome t = readPigBytes(state, bytesOf(pig), !pig.empty());
        if (t.fatal) {
            EXPECT_EQ(t.exitCode, 3) << path << ": " << t.message; // the texture limit only
            continue;
        }
        ChangeSize(state, 128, 128);
        if (gl) {
            Renderer renderer;
            renderer.SetupRC();
            renderer.uploadTextures(state);
            renderer.BuildScene(state);
            renderer.applyProjection(state);
            renderer.RenderScene(state);
            glFinish();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << path;
            renderer.release();
        }
    }
    if (!gl)
        GTEST_SKIP() << "no OpenGL context on this display: the models were read, not rendered";
}

// The folders of CORVANE_REAL_DATA that hold the named file (any case).
std::vector<fs::path> foldersHolding(const std::string& upperName)
{
    std::vector<fs::path> out;
    const auto dot = upperName.rfind('.');
    std::string ext = upperName.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& p : realFiles(ext.c_str())) {
        std::string name = p.filename().string();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == upperName)
            out.push_back(p.parent_path());
    }
    return out;
}

TEST(RealFiles, TheGameGivesItsObjectBitmapTablesAndItsSixPalettes)
{
    skipUnlessRealData();
    const auto hams = foldersHolding("DESCENT2.HAM");
    const auto hogs = foldersHolding("DESCENT2.HOG");
    if (hams.empty() && hogs.empty())
        GTEST_SKIP() << "no DESCENT2.HAM or DESCENT2.HOG in CORVANE_REAL_DATA";
    for (const auto& dir : hams) {
        // Any DESCENT2.HAM is read without harm; the tables are asserted where the registered
        // game is recognised.
        const BuiltinTables t = tablesFromGame(dir);
        if (testing::realEditionOf(dir) != testing::RealEdition::Registered)
            continue;
        ASSERT_TRUE(t.tablesFromGame) << dir;
        // The registered game's first pointers name the first object bitmaps one to one, and
        // its first object bitmaps are these bitmap numbers.
        for (std::size_t i = 0; i < 40; ++i)
            EXPECT_EQ(t.objBitmapPtr[i], i) << dir << " pointer " << i;
        const std::uint16_t first[10] = {1, 2, 3, 1, 2, 4, 5, 6, 4, 5};
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_EQ(t.objBitmap[i], first[i]) << dir << " object bitmap " << i;
    }
    for (const auto& dir : hogs) {
        const BuiltinTables t = tablesFromGame(dir);
        if (testing::realEditionOf(dir) == testing::RealEdition::Registered) {
            EXPECT_EQ(t.palettesFromGame, 6) << dir;
            // The registered game's palettes end with white at the index the engine draws as
            // transparent.
            for (std::size_t p = 0; p < 6; ++p)
                for (std::size_t c = 0; c < 3; ++c)
                    EXPECT_EQ(t.palette[768 * p + 3 * 255 + c], 63) << dir << " palette " << p;
        }
        // Whatever the folder holds, the cache built from it gives the same tables at the next
        // start, and every colour is a 6-bit value.
        for (const auto c : t.palette)
            ASSERT_LE(c, 63) << dir;
        const fs::path cache = fs::path(std::getenv("CORVANE_ROOT")) / "quib-cache";
        const BuiltinTables built = loadBuiltinTables(cache, dir);
        const BuiltinTables again = loadBuiltinTables(cache, dir);
        EXPECT_EQ(built.palette, t.palette) << dir;
        EXPECT_EQ(again.palette, t.palette) << dir;
        EXPECT_EQ(again.objBitmap, t.objBitmap) << dir;
        EXPECT_EQ(again.objBitmapPtr, t.objBitmapPtr) << dir;
    }
}

} // namespace
} // namespace corvane::preview
