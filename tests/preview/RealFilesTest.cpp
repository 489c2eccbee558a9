// Every PIG and POL file of a folder of real game data (CORVANE_REAL_DATA; skipped when unset):
// every bitmap decodes to exactly its size, every model reads and renders.
#include "corvane/formats/Pig.h"
#include "corvane/preview/BuiltinTables.h"
#include "corvane/preview/Commands.h"
#include "corvane/preview/PolReader.h"
#include "corvane/preview/Renderer.h"
#include "corvane/preview/Textures.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace corvane::preview {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> realFiles(const std::string& extension)
{
    std::vector<fs::path> out;
    const char* root = std::getenv("CORVANE_REAL_DATA");
    if (!root || !*root)
        return out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string ext = it->path().extension().string();
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (it->is_regular_file(ec) && ext == extension)
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::span<const std::uint8_t> bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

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
        const std::string file = readAll(path);
        std::string error;
        const auto dir = formats::readPigDirectory(bytes(file), &error);
        ASSERT_TRUE(dir) << path << ": " << error;
        for (std::size_t i = 0; i < dir->bitmaps.size(); ++i) {
            std::vector<std::uint8_t> px;
            ASSERT_TRUE(formats::decodePigBitmap(bytes(file), *dir, i, px, &error))
                << path << " bitmap " << i << ": " << error;
            const auto& h = dir->bitmaps[i];
            ASSERT_EQ(px.size(), static_cast<std::size_t>(h.fullWidth() * h.fullHeight()))
                << path << " bitmap " << i;
        }
    }
}

TEST(RealFiles, EveryPolModelReadsAndRendersOffscreen)
{
    skipUnlessRealData();
    const auto models = realFiles(".pol");
    if (models.empty())
        GTEST_SKIP() << "no POL files in CORVANE_REAL_DATA";
    for (const char* driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        if (dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL))
            break;
    QOpenGLContext context;
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    context.setFormat(format);
    QOffscreenSurface surface;
    const bool gl = context.create() && (surface.setFormat(context.format()), surface.create(), true) &&
                    context.makeCurrent(&surface);
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    if (gl) {
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
        fbo = std::make_unique<QOpenGLFramebufferObject>(128, 128, fboFormat);
        fbo->bind();
    }
    const auto pigs = realFiles(".pig");
    const std::string pig = pigs.empty() ? std::string() : readAll(pigs.front());
    const fs::path game = pigs.empty() ? fs::path() : pigs.front().parent_path();
    const BuiltinTables tables = game.empty() ? standInTables() : tablesFromGame(game);
    for (const auto& path : models) {
        QuibState state;
        applyTables(state, tables);
        const std::string file = readAll(path);
        const ReadOutcome r = readPolBytes(state, bytes(file));
        ASSERT_EQ(r.kind, ReadOutcome::Ok) << path << ": " << r.message << " (" << r.exitCode << ")";
        const TextureOutcome t = readPigBytes(state, bytes(pig), !pig.empty());
        ASSERT_FALSE(t.fatal) << path << ": " << t.message;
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
    if (fbo)
        fbo->release();
    fbo.reset();
    context.doneCurrent();
}

} // namespace
} // namespace corvane::preview
