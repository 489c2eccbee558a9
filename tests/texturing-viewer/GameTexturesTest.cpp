#include "corvane/support/GameTextures.h"
#include "corvane/demo/PigWriter.h"
#include "corvane/glimra/TexturePicture.h"
#include "corvane/model/ModelTables.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/GeneratedGame.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <memory>
#include <optional>

using namespace corvane;
namespace fs = std::filesystem;
namespace tst = corvane::testing;

namespace {

using Game = tst::GeneratedGame;

Game writeGame(const std::string& name, bool paletteInHog = false)
{
    return tst::writeGeneratedGame(tst::driveC() / name, paletteInHog);
}

// Maps a game texture number to its place in the generated PIG. The colour and the name checks
// both go through this mapping, so a cache that took texture numbers for PIG positions would be
// caught wherever the two differ.
int pigEntryOf(int texture)
{
    return tst::generatedGamePigEntry(texture);
}

// The colour a game texel should show: the palette's 6-bit components times 4.
QRgb expectedColor(const Game& g, int texture, int x, int y)
{
    const auto& pixels = g.textures[static_cast<std::size_t>(pigEntryOf(texture))].pixels;
    // Texels are stored row by row, 64 to a row: x 17, y 40 is texel 40 * 64 + 17 = 2577. Its
    // value k picks the palette triple starting at 3 * k.
    const std::size_t k = pixels[static_cast<std::size_t>(y * 64 + x)];
    // The largest 6-bit value, 63, becomes 252 and not 255, so full white does not occur here.
    return qRgb(4 * g.palette.rgb[3 * k], 4 * g.palette.rgb[3 * k + 1],
                4 * g.palette.rgb[3 * k + 2]);
}

// A failed ASSERT leaves only this helper, not the calling test; it keeps the pixel reads below
// away from a missing or smaller picture.
void expectPicture(const Game& g, const fs::path& file, int texture)
{
    const QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull()) << file;
    ASSERT_EQ(picture.size(), QSize(64, 64));
    // Points such as 17,40 and 5,60 lie off the diagonal, so swapped axes or upside-down rows read
    // other texels. The mask drops the alpha byte and compares colour alone.
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {17, 40}, {63, 63}, {5, 60}})
        EXPECT_EQ(picture.pixel(x, y) & 0xFFFFFF, expectedColor(g, texture, x, y) & 0xFFFFFF)
            << texture << " at " << x << "," << y;
}

} // namespace

TEST(GameTextures, BuiltFromAGeneratedInstallationThroughItsTables)
{
    // Runs once with the palette as a file of its own and once with it inside the HOG; both
    // installations share one cache root.
    for (const bool inHog : {false, true}) {
        const Game g = writeGame(inHog ? "GAMEHOG" : "GAME", inHog);
        const auto t = support::ensureGameTextures(tst::sandboxRoot() / "cache", g.dir.string());
        ASSERT_TRUE(t.ready);
        EXPECT_TRUE(t.fromGame);
        for (int n : {0, 1, 2, 7, 200, 598})
            expectPicture(g, support::builtinTexturePicture(t, n), n);
        // Valid numbers run from 0 to 598; one step past either end gives an empty path, not a
        // neighbouring picture.
        EXPECT_TRUE(support::builtinTexturePicture(t, 599).empty());
        EXPECT_TRUE(support::builtinTexturePicture(t, -1).empty());

        // The names, in texture order, from the PIG directory.
        const std::string list = support::textureListFile(t, "C:\\GLIMRA32\\");
        // An array of MaxTextureNames strings is kept on the heap, off the test's stack.
        auto names = std::make_unique<std::array<std::string, model::MaxTextureNames>>();
        ASSERT_TRUE(model::LoadTextureNames(*names, list));
        // Names start in slot 1, so texture 0 is in slot 1 and texture 598 in slot 599. The blank
        // at the end of each name is part of the expected text.
        for (int n : {0, 1, 2, 598})
            EXPECT_EQ((*names)[static_cast<std::size_t>(n + 1)],
                      "wall" + std::to_string(pigEntryOf(n)) + "ab ")
                << n;
    }
}

TEST(GameTextures, BuiltOncePerInstallationAndAgainWhenTheGameChanges)
{
    const Game g = writeGame("ONCE");
    const fs::path cache = tst::sandboxRoot() / "cache";
    const auto first = support::ensureGameTextures(cache, g.dir.string());
    ASSERT_TRUE(first.ready);
    const fs::path picture = support::builtinTexturePicture(first, 3);
    tst::writeFile(picture, "spoiled"); // a rebuild would put the picture back

    const auto again = support::ensureGameTextures(cache, g.dir.string());
    EXPECT_EQ(again.folder, first.folder);
    EXPECT_EQ(tst::readFile(picture), "spoiled");

    // A second installation gets a folder of its own; the first stays.
    const Game other = writeGame("OTHER");
    const auto second = support::ensureGameTextures(cache, other.dir.string());
    EXPECT_NE(second.folder, first.folder);
    EXPECT_EQ(tst::readFile(picture), "spoiled");

    // A changed PIG file builds the cache again.
    auto textures = g.textures;
    // Appending an entry changes the file but moves no earlier one, so the colours expected from
    // the unchanged g still hold after the rebuild.
    textures.push_back(textures.front());
    tst::writeFile(g.dir / "groupa.pig", demo::writePig(textures));
    const auto rebuilt = support::ensureGameTextures(cache, g.dir.string());
    EXPECT_TRUE(rebuilt.ready);
    // The path was taken from the first build, so this also shows that the rebuild went into the
    // same folder and replaced the spoiled file.
    expectPicture(g, picture, 3);
}

TEST(GameTextures, WithoutAGameOrWithTheDemoPlainStandInsWithTheirNumber)
{
    const fs::path cache = tst::sandboxRoot() / "cache";
    // A complete game apart from the marker file: the marker alone must be enough to turn its
    // pictures down.
    Game demoGame = writeGame("DEMO");
    tst::writeFile(demoGame.dir / support::DemoMarkerName, "Corvane demo game installation\r\n");
    // This installation and the next two each lack exactly one file, so each file is shown to be
    // required by itself.
    Game noPig = writeGame("NOPIG");
    fs::remove(noPig.dir / "groupa.pig");
    Game noHam = writeGame("NOHAM");
    fs::remove(noHam.dir / "DESCENT2.HAM");
    Game noPalette = writeGame("NOPAL");
    fs::remove(noPalette.dir / "GroupA.256");
    const std::string cases[] = {"",
                                 demoGame.dir.string(),
                                 noPig.dir.string(),
                                 noHam.dir.string(),
                                 noPalette.dir.string(),
                                 (tst::driveC() / "MISSING").string()};
    for (const auto& game : cases) {
        const auto t = support::ensureGameTextures(cache, game);
        ASSERT_TRUE(t.ready) << game;
        EXPECT_FALSE(t.fromGame) << game;
        EXPECT_EQ(support::textureListFile(t, "C:\\GLIMRA32\\"),
                  "C:\\GLIMRA32\\DATA\\textures.lst");
        const QImage picture(
            QString::fromStdString(support::builtinTexturePicture(t, 42).string()));
        ASSERT_FALSE(picture.isNull()) << game;
        const auto standIn = support::standInTexturePicture(42);
        // Texel 32 * 64 + 32 = 2080, near the middle of the picture, where the digits are drawn.
        const auto k = standIn.pixels[32 * 64 + 32];
        EXPECT_EQ(
            picture.pixel(32, 32) & 0xFFFFFF,
            qRgb(standIn.palette[3 * k], standIn.palette[3 * k + 1], standIn.palette[3 * k + 2]) &
                0xFFFFFF);
    }
}

TEST(GameTextures, StandInsDifferByTheirNumber)
{
    const auto a = support::standInTexturePicture(7);
    const auto b = support::standInTexturePicture(17);
    const auto c = support::standInTexturePicture(7);
    EXPECT_EQ(a.pixels, c.pixels);
    EXPECT_NE(a.pixels, b.pixels); // another number, other digits
    EXPECT_NE(a.palette, b.palette);
    // Digits in the middle band, the frame at the edge.
    int digitPixels = 0;
    // Palette index 2 draws the digits and index 1 the frame, which is why the corner texel is
    // expected to be 1.
    for (const auto p : a.pixels)
        digitPixels += p == 2;
    EXPECT_GT(digitPixels, 20);
    EXPECT_EQ(a.pixels[0], 1);
    const std::string bmp = support::bmpFileOf(a);
    // File header 14, info header 40, 256 palette entries of 4 bytes and 64 * 64 one-byte texels:
    // 5174 bytes.
    EXPECT_EQ(bmp.size(), 14u + 40 + 1024 + 4096);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
}

TEST(TexturePicture, OverrideFilesOnlyForTheBuiltInNumbers)
{
    const std::string module = "C:\\GLIMRA32";
    // The same folder as module, spelled as the host's path, so that the test can put files where
    // the program looks for them.
    const fs::path moduleHost = tst::driveC() / "GLIMRA32";
    // The folder may come with or without its closing backslash, and the number is padded to four
    // digits.
    EXPECT_EQ(glimra::TextureOverrideFile("C:\\GLIMRA32\\", 7),
              "C:\\GLIMRA32\\TEXTURES\\TEX0007.BMP");
    EXPECT_EQ(glimra::TextureOverrideFile("C:\\GLIMRA32", 598),
              "C:\\GLIMRA32\\TEXTURES\\TEX0598.BMP");
    EXPECT_EQ(glimra::TextureOverrideFile("C:\\GLIMRA32\\", 12345), "");
    EXPECT_EQ(glimra::TextureOverrideFile("C:\\GLIMRA32\\", -5), "");

    const Game g = writeGame("PICTURES");
    const auto t = support::ensureGameTextures(tst::sandboxRoot() / "cache", g.dir.string());
    // No override: the built-in picture.
    QImage p = glimra::GetTexturePicture(module, t, 7);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.pixel(17, 40) & 0xFFFFFF, expectedColor(g, 7, 17, 40) & 0xFFFFFF);
    // An override file in the program's TEXTURES folder wins.
    QImage red(16, 8, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    // Must come before the save, since QImage::save does not create folders.
    fs::create_directories(moduleHost / "TEXTURES");
    ASSERT_TRUE(
        red.save(QString::fromStdString((moduleHost / "TEXTURES" / "TEX0007.BMP").string())));
    p = glimra::GetTexturePicture(module, t, 7);
    // The override keeps its own 16 by 8 size; it is not scaled to 64 by 64.
    EXPECT_EQ(p.size(), QSize(16, 8));
    // Numbers past the built-in pictures have no override and show the grey placeholder, even
    // when a file of that name lies in the folder.
    ASSERT_TRUE(
        red.save(QString::fromStdString((moduleHost / "TEXTURES" / "TEX0599.BMP").string())));
    for (int n : {599, -1, 12345}) {
        p = glimra::GetTexturePicture(module, t, n);
        ASSERT_EQ(p.size(), QSize(64, 64)) << n;
        EXPECT_EQ(p.pixel(0, 0) & 0xFFFFFF, qRgb(128, 128, 128) & 0xFFFFFF) << n;
        EXPECT_EQ(p.pixel(63, 63) & 0xFFFFFF, qRgb(128, 128, 128) & 0xFFFFFF) << n;
    }
    // A cached picture that cannot be read gives the number's stand-in, not an empty tile.
    std::filesystem::remove(support::builtinTexturePicture(t, 8));
    p = glimra::GetTexturePicture(module, t, 8);
    ASSERT_EQ(p.size(), QSize(64, 64));
    const auto standIn = support::standInTexturePicture(8);
    // Row 10, column 20: 10 * 64 + 20 = 660, the texel that pixel(20, 10) must show.
    const auto k = standIn.pixels[static_cast<std::size_t>(10 * 64 + 20)];
    EXPECT_EQ(p.pixel(20, 10) & 0xFFFFFF, qRgb(standIn.palette[3u * k], standIn.palette[3u * k + 1],
                                               standIn.palette[3u * k + 2]) &
                                              0xFFFFFF);

    // The upload's texels ignore overrides and come from the built-in pictures.
    const auto rgb = glimra::BuiltinTextureRgb(t, 7);
    // Three bytes a texel without padding, so texel 5 of the first row starts at byte 5 * 3 = 15.
    // The red override for 7 still lies in the folder, so reading it would give 255, 0, 0.
    ASSERT_EQ(rgb.size(), 64u * 64 * 3);
    const QRgb c = expectedColor(g, 7, 5, 0);
    EXPECT_EQ(rgb[15], qRed(c));
    EXPECT_EQ(rgb[16], qGreen(c));
    EXPECT_EQ(rgb[17], qBlue(c));
    // A number without a built-in picture still gives a full-sized block of grey, so its size
    // matches that of a real texture.
    EXPECT_EQ(glimra::BuiltinTextureRgb(t, 700), std::vector<std::uint8_t>(64 * 64 * 3, 128));
}

TEST(GameTextures, ARealInstallationGivesTheGamesPicturesAndNames)
{
    const fs::path root = tst::realDataDir();
    if (root.empty())
        GTEST_SKIP() << "CORVANE_REAL_DATA is not set";
    // The first folder below the root that holds the GroupA PIG file and the HAM file.
    std::optional<fs::path> game;
    // With an error code the walk's own steps report failures instead of throwing, and a failed
    // step ends the walk.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !game && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_directory(ec))
            continue;
        // Reset for each folder: both files must lie side by side, not merely somewhere below the
        // root.
        bool pig = false, ham = false;
        for (const auto& e : fs::directory_iterator(it->path(), ec)) {
            // Upper case on both sides, so the files are found however the host spells them.
            const std::string name = support::UpperLetters(e.path().filename().string());
            pig = pig || name == "GROUPA.PIG";
            ham = ham || name == "DESCENT2.HAM";
        }
        if (pig && ham)
            game = it->path();
    }
    if (!game)
        GTEST_SKIP() << "no folder with GROUPA.PIG and DESCENT2.HAM below " << root;
    const auto t = support::ensureGameTextures(tst::sandboxRoot() / "cache", game->string());
    ASSERT_TRUE(t.ready);
    EXPECT_TRUE(t.fromGame);
    auto names = std::make_unique<std::array<std::string, model::MaxTextureNames>>();
    ASSERT_TRUE(model::LoadTextureNames(*names, support::textureListFile(t, "C:\\X\\")));
    int named = 0;
    // Slots count from 1 here too. A name beginning with "tex" is not counted as a game name, and
    // more than half of the textures must have another one.
    for (int n = 1; n <= support::BuiltinTextureCount; ++n)
        named += (*names)[static_cast<std::size_t>(n)].rfind("tex", 0) != 0;
    EXPECT_GT(named, support::BuiltinTextureCount / 2);
    const QImage picture(QString::fromStdString(support::builtinTexturePicture(t, 0).string()));
    EXPECT_EQ(picture.size(), QSize(64, 64));
}
