#include "corvane/rasq/ui/PictureCache.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/formats/GameTables.h"
#include "corvane/formats/Hog.h"
#include "corvane/formats/Palette.h"
#include "corvane/formats/Pig.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/OffscreenFrame.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/ElementPictures.h"
#include "corvane/rasq/ui/RasqProgram.h"

#include "corvane/preview/BuiltinTables.h"
#include "corvane/preview/Commands.h"
#include "corvane/preview/PolReader.h"
#include "corvane/preview/Renderer.h"
#include "corvane/preview/Textures.h"
#include "corvane/rasq/ElementFiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <GL/gl.h>

#include <map>
#include <optional>

namespace corvane::rasq::ui {

namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The game's resource file and its PIG and palette, or nothing when one is missing or damaged.
struct Installation
{
    std::string ham;
    std::string pig;
    formats::PigDirectory directory;
    formats::Palette palette;
};

std::optional<Installation> readInstallation(const std::string& descDir)
{
    Installation in;
    auto ham = platform::readWholeFile(descDir + "DESCENT2.HAM");
    auto pig = platform::readWholeFile(descDir + "GROUPA.PIG");
    auto hog = platform::readWholeFile(descDir + "DESCENT2.HOG");
    if (!ham || !pig || !hog)
        return std::nullopt;
    in.ham = std::move(*ham);
    in.pig = std::move(*pig);
    auto directory = formats::readPigDirectory(bytesOf(in.pig));
    const auto paletteFile = formats::hogEntry(bytesOf(*hog), "GROUPA.256");
    if (!directory || !paletteFile)
        return std::nullopt;
    auto palette = formats::readPalette256(*paletteFile);
    if (!palette)
        return std::nullopt;
    in.directory = std::move(*directory);
    in.palette = *palette;
    return in;
}

// The game's bitmap (1-based number; 0 is none) in its colours, transparent where colour 255.
QImage bitmapImage(const Installation& in, int number)
{
    if (number < 1 || static_cast<std::size_t>(number) > in.directory.bitmaps.size())
        return {};
    std::vector<std::uint8_t> pixels;
    const auto index = static_cast<std::size_t>(number - 1);
    if (!formats::decodePigBitmap(bytesOf(in.pig), in.directory, index, pixels))
        return {};
    const auto& header = in.directory.bitmaps[index];
    const int w = header.fullWidth(), h = header.fullHeight();
    if (w <= 0 || h <= 0 ||
        pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return {};
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto c = pixels[static_cast<std::size_t>(y * w + x)];
            const auto* rgb = &in.palette.rgb[static_cast<std::size_t>(c) * 3];
            image.setPixel(x, y,
                           c == 255
                               ? qRgba(0, 0, 0, 0)
                               : qRgb(rgb[0] * 255 / 63, rgb[1] * 255 / 63, rgb[2] * 255 / 63));
        }
    }
    return image;
}

// The picture at size, the bitmap kept whole and centred.
QImage fitted(const QImage& image, int size)
{
    QImage out(size, size, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QImage scaled = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    p.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return out;
}

// A small render of a polygon model as the preview draws it, textured from the installation's
// Groupa set, into an offscreen framebuffer; no picture where this display gives no OpenGL.
class ModelPictures
{
public:
    static constexpr int Size = 64;

    bool open(const fs::path& gameDir, const std::string& pig)
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return false;
        if (!frame_.open(Size, Size))
            return false;
        tables_ = preview::tablesFromGame(gameDir);
        pig_ = &pig;
        return true;
    }
    // The render of a POL file's bytes; a null image when the model cannot be read.
    QImage render(const std::string& pol)
    {
        preview::QuibState state;
        preview::applyTables(state, tables_);
        if (preview::readPolBytes(state, bytesOf(pol)).kind != preview::ReadOutcome::Ok)
            return {};
        if (preview::readPigBytes(state, bytesOf(*pig_), true).fatal)
            return {};
        preview::ChangeSize(state, Size, Size);
        preview::Renderer r;
        r.SetupRC();
        r.uploadTextures(state);
        r.BuildScene(state);
        r.applyProjection(state);
        r.RenderScene(state);
        glFinish();
        QImage image = frame_.image().convertToFormat(QImage::Format_ARGB32);
        r.release();
        // The black background becomes transparent, so the model stands on the list's colour.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0)
                    image.setPixel(x, y, qRgba(0, 0, 0, 0));
        return image;
    }

private:
    platform::OffscreenFrame frame_;
    preview::BuiltinTables tables_;
    const std::string* pig_ = nullptr;
};

} // namespace

int buildPictureCache(const fs::path& cacheDir, const std::string& descDir,
                      const std::string& dataDir)
{
    std::error_code ec;
    if (fs::exists(cacheDir / PictureCacheMarker, ec))
        return 0;
    fs::create_directories(cacheDir, ec);
    int written = 0;
    const auto finish = [&] {
        platform::replaceHostFileAtomically((cacheDir / PictureCacheMarker).string(),
                                            "pictures " + std::to_string(written) + "\n");
        return written;
    };
    const auto in = readInstallation(descDir);
    if (!in)
        return finish();

    SilentReporter silent;
    IniFileReader ini(hostPathOf);
    const auto state = makeRasqState(silent, ini, dataDir, hostPathOf);
    auto& s = *state;
    if (!initBlockTypesChecked(s) || !LoadFile(s, descDir, "DESCENT2.HAM"))
        return finish();
    InitRasq(s, *s.currentFile());
    if (s.AssistScreen != 0 || s.Files[0].Kind != KindHam)
        return finish();

    const formats::ByteReader ham(in->ham);
    const auto u16 = [&ham](std::int64_t at) -> int {
        return ham.contains(at, 2) ? ham.u16At(at) : 0;
    };
    const auto i32 = [&ham](std::int64_t at) -> int {
        return ham.contains(at, 4) ? ham.i32At(at) : -1;
    };
    const BlockRecord* vclips = nullptr;
    for (int b = 0; b < s.NumBlocks; ++b)
        if (s.BlockNames[static_cast<std::size_t>(b)] == "VCLIPS")
            vclips = &s.Blocks[static_cast<std::size_t>(b)];
    // The first frame of video clip v.
    const auto clipFrame = [&](int v) {
        if (!vclips || v < 0 || v >= vclips->Count)
            return 0;
        return u16(ElementOffset(s, *vclips, v) + 18);
    };
    const auto store = [&](const BlockRecord& block, int element, const QImage& image) {
        const int n = block.FirstPicture + element;
        if (n < FirstElementBitmap || n > block.LastPicture || n > LastElementBitmap ||
            n == MissingElementBitmap || image.isNull())
            return;
        const auto big = QString::fromStdString((cacheDir / (std::to_string(n) + ".png")).string());
        const auto small = QString::fromStdString(
            (cacheDir / (std::to_string(n + SmallPictureOffset) + ".png")).string());
        if (fitted(image, 32).save(big) && fitted(image, 16).save(small))
            ++written;
    };
    const auto save = [&](const BlockRecord& block, int element, int bitmap) {
        store(block, element, bitmapImage(*in, bitmap));
    };
    // Models, and robots and reactors by their model, as small renders.
    int modelBlock = 0;
    for (int b = 0; b < s.NumBlocks; ++b)
        if (s.BlockNames[static_cast<std::size_t>(b)] == "POLYGON_MODELS")
            modelBlock = b + 1;
    ModelPictures models;
    std::map<int, QImage> rendered;
    const bool canRender = modelBlock > 0 && models.open(hostPathOf(descDir), in->pig);
    const auto modelImage = [&](int m) -> QImage {
        if (!canRender || m < 0 || m >= s.Blocks[static_cast<std::size_t>(modelBlock - 1)].Count)
            return {};
        if (const auto it = rendered.find(m); it != rendered.end())
            return it->second;
        const auto pol = cacheDir / "model.tmp";
        QImage image;
        if (Rasq_ExtractFile(s, s.Files[0], modelBlock, m, pol.string()))
            if (auto bytes = platform::readWholeFile(pol.string()))
                image = models.render(*bytes);
        std::error_code ignored;
        fs::remove(pol, ignored);
        return rendered[m] = image;
    };
    for (int b = 0; b < s.NumBlocks; ++b) {
        const auto& block = s.Blocks[static_cast<std::size_t>(b)];
        const auto& name = s.BlockNames[static_cast<std::size_t>(b)];
        for (int e = 0; e < block.Count && block.FirstPicture + e <= block.LastPicture; ++e) {
            const auto at = ElementOffset(s, block, e);
            if (name == "POLYGON_MODELS") {
                store(block, e, modelImage(e));
            } else if (name == "ROBOT_TYPES" || name == "REACTORS") {
                store(block, e, modelImage(i32(at)));
            } else if (name == "POWERUP_TYPES") {
                save(block, e, clipFrame(i32(at)));
            } else if (name == "VCLIPS") {
                save(block, e, u16(at + 18));
            } else if (name == "WCLIPS") {
                save(block, e, u16(at + 6));
            } else if (name == "WEAPON_TYPES") {
                // The cockpit's picture of the weapon, else what flies: its clip or its blob.
                int bitmap = u16(at + 121);
                if (bitmap == 0 && ham.contains(at, 1) && ham.u8At(at) == 3)
                    bitmap = clipFrame(ham.contains(at + 15, 1)
                                           ? static_cast<std::int8_t>(ham.u8At(at + 15))
                                           : -1);
                if (bitmap == 0)
                    bitmap = u16(at + 39);
                save(block, e, bitmap);
            }
        }
    }
    return finish();
}

} // namespace corvane::rasq::ui
