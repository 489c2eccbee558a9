// Element pictures: the rule that picks a group picture or an element's bitmap, the stand-ins,
// and the cache built once from the installation's PIG file.
#include "BoxScript.h"

#include "corvane/demo/PigWriter.h"
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/platform/Paths.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/ElementPictures.h"
#include "corvane/rasq/ui/PictureCache.h"
#include "corvane/rasq/ui/RasqProgram.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/SuiteSandbox.h"

#include <QImage>

#include <QOpenGLContext>
#include <dlfcn.h>

using namespace corvane;
using namespace corvane::rasq;
using namespace corvane::rasq::ui;
namespace fs = std::filesystem;

TEST(ElementPictures, GroupPictureOrTheElementsOwnBitmap)
{
    ElementPictures pictures;
    BlockRecord powerups;
    powerups.Group = 9;
    powerups.FirstPicture = 280;
    powerups.LastPicture = 327;
    BlockRecord textures;
    textures.Group = 1;
    const auto group9 = groupPicture(9, 32).toImage();
    // Number -1: the group picture, also for a kind with a range.
    EXPECT_EQ(pictures.ElementPicture(powerups, -1, 32).toImage(), group9);
    // Power-up 47 has bitmap 327 (a stand-in here: no cache); power-up 48 none.
    EXPECT_NE(pictures.ElementPicture(powerups, 47, 32).toImage(), group9);
    EXPECT_EQ(pictures.ElementPicture(powerups, 47, 32).toImage(),
              ElementPictures::standIn(327, 32).toImage());
    EXPECT_EQ(pictures.ElementPicture(powerups, 47, 16).size(), QSize(16, 16));
    EXPECT_EQ(pictures.ElementPicture(powerups, 48, 32).toImage(), group9);
    // A kind without pictures shows its group picture.
    EXPECT_EQ(pictures.ElementPicture(textures, 3, 16).toImage(), groupPicture(1, 16).toImage());
    // Bitmap 328 and its twin 864 do not exist.
    EXPECT_TRUE(pictures.bitmap(328).isNull());
    EXPECT_TRUE(pictures.bitmap(864).isNull());
    EXPECT_FALSE(pictures.bitmap(863).isNull());
    EXPECT_TRUE(pictures.bitmap(100).isNull());
    EXPECT_TRUE(pictures.bitmap(1173).isNull());
    for (int g = 1; g <= 16; ++g) {
        EXPECT_EQ(groupPicture(g, 16).size(), QSize(16, 16)) << g;
        EXPECT_EQ(groupPicture(g, 32).size(), QSize(32, 32)) << g;
    }
    EXPECT_EQ(filePicture(32).size(), QSize(32, 32));
}

TEST(ElementPictures, BitmapNumbersBelongToTheirKind)
{
    EXPECT_EQ(bitmapOwner(101).group, 10);
    EXPECT_EQ(bitmapOwner(101).element, 0);
    EXPECT_EQ(bitmapOwner(327).group, 9);
    EXPECT_EQ(bitmapOwner(327).element, 47);
    EXPECT_EQ(bitmapOwner(336).group, 6);
    EXPECT_EQ(bitmapOwner(572).group, 8);
    EXPECT_EQ(bitmapOwner(328).group, 0);
}

namespace {

// The offset of element e of the first block of a kind in a parsed file.
std::int32_t offsetOf(RasqState& s, const char* kind, int e)
{
    for (int b = 0; b < s.NumBlocks; ++b)
        if (s.BlockNames[static_cast<std::size_t>(b)] == kind)
            return ElementOffset(s, s.Blocks[static_cast<std::size_t>(b)], e);
    return -1;
}

} // namespace

TEST(PictureCache, BuiltOnceFromTheInstallationsClipsAndStandInsWithoutAPig)
{
    ASSERT_TRUE(corvane::testing::installSuite().ok);
    const std::string game = "C:\\GAMES\\DESCENT2\\";
    const std::string data = std::string(CORVANE_RESOURCES_DIR) + "/";
    // The demo's first power-up shows video clip 0, whose first frame is the PIG's bitmap 1.
    const auto hamPath = *platform::toHostPath(game + "DESCENT2.HAM");
    auto ham = corvane::testing::readFile(hamPath);
    {
        SilentReporter silent;
        IniFileReader ini(hostPathOf);
        const auto state = makeRasqState(silent, ini, data, hostPathOf);
        ASSERT_TRUE(initBlockTypesChecked(*state));
        ASSERT_TRUE(LoadFile(*state, game, "DESCENT2.HAM"));
        InitRasq(*state, *state->currentFile());
        const auto clip = offsetOf(*state, "VCLIPS", 0);
        const auto powerup = offsetOf(*state, "POWERUP_TYPES", 0);
        const auto reactor = offsetOf(*state, "REACTORS", 0);
        ASSERT_GT(clip, 0);
        ASSERT_GT(powerup, 0);
        ASSERT_GT(reactor, 0);
        // The demo's reactor is drawn with model 0.
        for (int i = 0; i < 4; ++i)
            ham[static_cast<std::size_t>(reactor + i)] = 0;
        ham[static_cast<std::size_t>(clip + 18)] = 1;
        ham[static_cast<std::size_t>(clip + 19)] = 0;
        for (int i = 0; i < 4; ++i)
            ham[static_cast<std::size_t>(powerup + i)] = 0;
    }
    corvane::testing::writeFile(hamPath, ham);

    // Keep Mesa's driver mapped after the render lets it go, so the leak checker names its
    // allocations (and the suppressions match them), as the preview's GL tests do.
    for (const char* driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        if (dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL))
            break;
    const auto cache = corvane::testing::sandboxRoot() / "cache-demo";
    EXPECT_GT(buildPictureCache(cache, game, data), 0);
    ASSERT_TRUE(fs::exists(cache / "280.png"));
    ASSERT_TRUE(fs::exists(cache / "816.png"));
    EXPECT_EQ(QImage(QString::fromStdString((cache / "280.png").string())).size(), QSize(32, 32));
    EXPECT_EQ(QImage(QString::fromStdString((cache / "816.png").string())).size(), QSize(16, 16));
    // Models, robots and reactors are small renders of their model where OpenGL is there.
    QOpenGLContext probe;
    if (probe.create()) {
        EXPECT_TRUE(fs::exists(cache / "101.png")) << "model 0";
        EXPECT_TRUE(fs::exists(cache / "336.png")) << "robot 0";
        EXPECT_TRUE(fs::exists(cache / "329.png")) << "reactor 0";
        EXPECT_FALSE(fs::exists(cache / "model.tmp"));
    }
    ElementPictures pictures(cache);
    EXPECT_NE(pictures.bitmap(280).toImage(), ElementPictures::standIn(280, 32).toImage());
    // Built once: a second start writes nothing, even after the pictures are taken away.
    fs::remove(cache / "280.png");
    EXPECT_EQ(buildPictureCache(cache, game, data), 0);
    EXPECT_FALSE(fs::exists(cache / "280.png"));
    // Without the PIG file the installation gives no picture: stand-ins all along.
    fs::remove(*platform::toHostPath(game + "GROUPA.PIG"));
    const auto bare = corvane::testing::sandboxRoot() / "cache-bare";
    EXPECT_EQ(buildPictureCache(bare, game, data), 0);
    EXPECT_TRUE(fs::exists(bare / PictureCacheMarker));
    EXPECT_EQ(ElementPictures(bare).bitmap(280).toImage(),
              ElementPictures::standIn(280, 32).toImage());
}
