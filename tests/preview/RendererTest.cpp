/*
 * Draws small fixture models into a 64 x 64 offscreen context and judges the picture by single
 * pixels. A test loads a model, and a texture set if it needs one, into the shared state, changes
 * switches there, then draws. Each draw sets up a new renderer from that state, so a changed
 * switch shows in the next picture without loading again.
 */
#include "corvane/preview/Renderer.h"
#include "PolFixture.h"
#include "corvane/demo/PigWriter.h"
#include "corvane/preview/BuiltinTables.h"
#include "corvane/preview/Commands.h"
#include "corvane/preview/PolReader.h"
#include "corvane/preview/Textures.h"
#include "corvane/testing/Bytes.h"
#include "corvane/testing/OffscreenGl.h"

#include <QImage>
#include <gtest/gtest.h>

#include <GL/gl.h>

namespace corvane::preview {
namespace {

using testing::bytesOf;
using testing::OffscreenGl;

class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skip also keeps the test body from running, so the tests can take an open context
        // for granted.
        if (!gl_.open(Size, Size))
            GTEST_SKIP() << "no OpenGL context on this display";
        applyTables(state_, standInTables());
        // The tests sample fixed pixels, so the view must not depend on the rotation a new state
        // starts with.
        state_.xRot = 0;
        state_.yRot = 0;
    }

    void load(const std::string& pol, const std::string& pig = {})
    {
        // A failed assertion here returns from load only; the calling test still goes on.
        ASSERT_EQ(readPolBytes(state_, bytesOf(pol)).kind, ReadOutcome::Ok);
        ASSERT_FALSE(readPigBytes(state_, bytesOf(pig), !pig.empty()).fatal);
        ChangeSize(state_, Size, Size);
    }

    QImage draw()
    {
        Renderer r;
        r.SetupRC();
        r.uploadTextures(state_);
        r.BuildScene(state_);
        r.applyProjection(state_);
        r.RenderScene(state_);
        // Waits until the drawing commands are complete before the image is read.
        glFinish();
        QImage img = gl_.image();
        r.release();
        return img;
    }

    static constexpr int Size = 64;
    OffscreenGl gl_;
    QuibState state_;
};

::testing::AssertionResult near(QRgb got, int r, int g, int b, int tolerance = 6)
{
    // Each channel is compared separately and the limit is inclusive: 191 with the default 6
    // accepts 185 to 197, and a tolerance of 0 demands the exact colour.
    if (std::abs(qRed(got) - r) <= tolerance && std::abs(qGreen(got) - g) <= tolerance &&
        std::abs(qBlue(got) - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << qRed(got) << ", " << qGreen(got) << ", " << qBlue(got)
           << ") is not near (" << r << ", " << g << ", " << b << ")";
}

TEST_F(RendererTest, FlatSquareIsDrawnInItsColourOverTheBackground)
{
    // Red 31, green 0, blue 16: (248, 0, 128), lit almost fully by the fixed light.
    load(fixture::polFile(fixture::square(1, false, (31 << 10) | 16)));
    const QImage img = draw();
    EXPECT_TRUE(near(img.pixel(Size / 2, Size / 2), 247, 0, 127));
    EXPECT_TRUE(near(img.pixel(1, 1), 0, 0, 0, 0)) << "corner shows the black background";
}

TEST_F(RendererTest, BackFacesAreCulledOnlyWhileCullFaceIsOn)
{
    load(fixture::polFile(fixture::square(10, false, 0x7FFF, true)));
    EXPECT_TRUE(near(draw().pixel(Size / 2, Size / 2), 0, 0, 0, 0));
    // The same loaded square is drawn again, so the switch alone accounts for the difference.
    state_.bCull = 0;
    EXPECT_FALSE(near(draw().pixel(Size / 2, Size / 2), 0, 0, 0, 0));
}

TEST_F(RendererTest, BackgroundSwitchesSetTheClearColour)
{
    load(fixture::polFile(fixture::square(1, false, 0x7FFF)));
    state_.BkGndColorRed = 1.0f;
    state_.BkGndColorBlue = 1.0f;
    EXPECT_TRUE(near(draw().pixel(0, 0), 255, 0, 255, 0));
    // Blue stays at 1 from the first half, which is why adding green and removing red gives (0,
    // 255, 255).
    state_.BkGndColorRed = 0.0f;
    state_.BkGndColorGreen = 1.0f;
    EXPECT_TRUE(near(draw().pixel(0, 0), 0, 255, 255, 0));
}

TEST_F(RendererTest, ColourOffDrawsGrey)
{
    load(fixture::polFile(fixture::square(10, false, (31 << 10))));
    state_.bColor = 0;
    EXPECT_TRUE(near(draw().pixel(Size / 2, Size / 2), 191, 191, 191));
}

TEST_F(RendererTest, TexturedSquareShowsItsTexelsThroughThePalette)
{
    // One texture, every texel index 200: grey ramp palette gives 4 x 50 = 200.
    demo::PigTexture t;
    t.name = "flat";
    // With all 4096 texels alike, the sampled colour does not depend on which texel lands at the
    // centre.
    t.pixels.assign(64 * 64, 200);
    load(fixture::polFile(fixture::square(1, true, 0), 1, 0), demo::writePig({t}));
    EXPECT_TRUE(near(draw().pixel(Size / 2, Size / 2), 199, 199, 199));
}

TEST_F(RendererTest, OutlineModeLeavesTheInsideEmpty)
{
    load(fixture::polFile(fixture::square(10, false, 0x7FFF)));
    // Zero selects outlines; the centre then shows the black background.
    state_.bLine = 0;
    EXPECT_TRUE(near(draw().pixel(Size / 2, Size / 2), 0, 0, 0, 0));
}

TEST_F(RendererTest, WindowWithoutAreaKeepsThePreviousProjection)
{
    load(fixture::polFile(fixture::square(10, false, 0x7FFF)));
    // load has already set a 64 x 64 size, so an earlier projection exists when this one is
    // refused.
    EXPECT_FALSE(ChangeSize(state_, 0, 0));
    Renderer r;
    r.applyProjection(state_); // must not divide by zero or set an empty viewport
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_GT(viewport[2], 0);
    EXPECT_GT(viewport[3], 0);
}

} // namespace
} // namespace corvane::preview
