/*
 * Draws the model with fixed-function OpenGL. Textures are uploaded first, because BuildScene
 * records their names while compiling the polygons into a display list; RenderScene then replays
 * that list under the current rotation and drawing switches. Turning the model therefore needs
 * only a redraw, while a new model, texture set or colour mode needs a new list. The GL names live
 * in the object, with 0 meaning none, and the methods need the window's GL context to be current.
 */
#include "corvane/preview/Renderer.h"

#include "corvane/platform/Checks.h"
#include "corvane/preview/Commands.h"
#include "corvane/preview/Textures.h"

#include <GL/gl.h>

namespace corvane::preview {

using platform::checkedAt;

namespace {

// A stored coordinate of 8192 is drawn at 2.0.
constexpr double PointScale = 1.0 / 4096.0;
// For normals and texture coordinates 65536 stands for 1.0, so 32768 becomes 0.5.
constexpr double UnitScale = 1.0 / 65536.0;

void corner(const model& m, const pinfo& p, int k, bool textured)
{
    // glVertex takes up the texture coordinate current at that moment, so the coordinate has to be
    // set before it.
    if (textured)
        glTexCoord2d(checkedAt(p.Bitmap, k).x * UnitScale, checkedAt(p.Bitmap, k).y * UnitScale);
    const vpnt& v = checkedAt(m.Vpoint, checkedAt(p.Pointindex, k));
    glVertex3d(v.x * PointScale, v.y * PointScale, v.z * PointScale);
}

// One normal serves the whole polygon. GL_NORMALIZE is not enabled here, so the length of the
// stored vector affects the brightness.
void normal(const pinfo& p)
{
    glNormal3d(p.Normal.x * UnitScale, p.Normal.y * UnitScale, p.Normal.z * UnitScale);
}

void flatColour(const QuibState& s, const pinfo& p)
{
    if (s.bColor) {
        // Five bits per channel, red highest: 31744 gives red 31 * 8 = 248 with green and blue 0.
        // Full intensity is thus 248, not 255.
        const int c = static_cast<std::uint16_t>(p.Colors);
        glColor3ub(static_cast<GLubyte>(((c >> 10) & 31) * 8),
                   static_cast<GLubyte>(((c >> 5) & 31) * 8), static_cast<GLubyte>((c & 31) * 8));
    } else {
        glColor3ub(192, 192, 192);
    }
}

// Triangles in one batch, quadrilaterals in one batch, larger polygons one by one.
template <typename Wanted, typename Each>
void threePasses(const model& m, Wanted wanted, Each each, bool texturingOff)
{
    // The callback runs between glBegin and glEnd, where GL permits little beyond vertex
    // attributes; state such as texturing is changed outside. Polygons with fewer than three
    // corners match no pass and are not drawn.
    for (const int corners : {3, 4}) {
        if (texturingOff)
            glDisable(GL_TEXTURE_2D);
        glBegin(corners == 3 ? GL_TRIANGLES : GL_QUADS);
        for (int i = 1; i <= m.Pcount; ++i) {
            const pinfo& p = checkedAt(m.Poly, i);
            if (p.Corners == corners && wanted(p))
                each(p);
        }
        glEnd();
    }
    // GL_POLYGON joins all vertices of a glBegin block into one shape, so each larger polygon
    // needs its own block.
    for (int i = 1; i <= m.Pcount; ++i) {
        const pinfo& p = checkedAt(m.Poly, i);
        if (p.Corners > 4 && wanted(p)) {
            if (texturingOff)
                glDisable(GL_TEXTURE_2D);
            glBegin(GL_POLYGON);
            each(p);
            glEnd();
        }
    }
}

} // namespace

void Renderer::SetupRC()
{
    static const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1.0f};
    static const GLfloat diffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
    static const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const GLfloat position[] = {0.0f, 350.0f, 350.0f, 1.0f};
    // Works together with the mirroring in BuildScene, which reverses the winding; changing one
    // alone would make culling remove the opposite faces.
    glFrontFace(GL_CW);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    // GL transforms the light position by the modelview matrix in force at this call. Set under
    // the identity, the light stays in place while the model turns.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    // With lighting on, glColor would otherwise have no effect; this makes it set the material's
    // ambient and diffuse colour.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void Renderer::applyProjection(const QuibState& s)
{
    // A window placed without area passes such sizes on; the former projection then stays, as an
    // empty box would be a GL error.
    if (s.lastWidth <= 0 || s.lastHeight <= 0)
        return;
    glViewport(0, 0, s.lastWidth, s.lastHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const OrthoBox b = orthoFor(s.nRange, s.lastWidth, s.lastHeight);
    glOrtho(b.left, b.right, b.bottom, b.top, b.nearPlane, b.farPlane);
    // The other methods expect the modelview matrix to be the selected one.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Renderer::uploadTextures(QuibState& s)
{
    RgbaImage rgba;
    // Remembered so that BuildScene goes no further than the textures uploaded here.
    textureCount = s.textureCount;
    for (int i = 0; i < s.textureCount; ++i) {
        index2rgba(s, i, rgba);
        auto& name = checkedAt(ModelTexture, i);
        // A slot's name is created once and reused, so later uploads replace the image instead of
        // adding textures.
        if (name == 0)
            glGenTextures(1, &name);
        checkedAt(transparent, i) = checkedAt(s.bitmap, i).transparent;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave
        // the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        // The image has to hold 64 * 64 * 4 = 16384 bytes.
        glTexImage2D(GL_TEXTURE_2D, 0, 4, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Renderer::dropScene()
{
    if (TestModel != 0)
        glDeleteLists(TestModel, 1);
    TestModel = 0;
}

void Renderer::BuildScene(const QuibState& s)
{
    // Set before the model test, so a new background takes effect even with no model loaded.
    glClearColor(s.BkGndColorRed, s.BkGndColorGreen, s.BkGndColorBlue, 1.0f);
    if (!s.ModelLoaded)
        return;
    dropScene();
    const model& m = *s.Model;
    TestModel = glGenLists(1);
    // GL_COMPILE records without drawing; the state changes below take effect when RenderScene
    // calls the list.
    glNewList(TestModel, GL_COMPILE);
    // Mirrors the model along x. Being part of the list, it is undone by the glPopMatrix in
    // RenderScene and does not build up from frame to frame.
    glScalef(-1.0f, 1.0f, 1.0f);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    threePasses(
        m, [](const pinfo& p) { return p.Polytype == 2; },
        [&](const pinfo& p) {
            flatColour(s, p);
            normal(p);
            for (int k = 0; k < p.Corners; ++k)
                corner(m, p, k, false);
        },
        true);

    if (s.bColor)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    // Going texture by texture needs one bind for each. A polygon whose texture number lies beyond
    // either count is not drawn.
    for (int k = 0; k < s.textureCount && k < textureCount; ++k) {
        const bool clear = checkedAt(transparent, k);
        if (s.bColor) {
            // Decal mode over black gives black for a texel with alpha 0, and additive blending
            // then leaves the background as it was. A texel with full alpha adds its own colour to
            // what is behind it, regardless of the lighting.
            if (clear) {
                glColor3ub(0, 0, 0);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                glEnable(GL_BLEND);
            } else {
                // Modulating white lets the lighting shade the texture.
                glColor3ub(255, 255, 255);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            }
            glBindTexture(GL_TEXTURE_2D, checkedAt(ModelTexture, k));
        } else {
            glColor3ub(192, 192, 192);
        }
        threePasses(
            m, [k](const pinfo& p) { return p.Polytype == 3 && p.Colors == k; },
            [&](const pinfo& p) {
                normal(p);
                for (int c = 0; c < p.Corners; ++c)
                    corner(m, p, c, true);
            },
            false);
        // Blending must not carry over to the next texture, which may be opaque and does not
        // switch it off itself.
        if (s.bColor && clear)
            glDisable(GL_BLEND);
    }
    glDisable(GL_TEXTURE_2D);
    glEndList();
}

void Renderer::RenderScene(const QuibState& s)
{
    if (s.bCull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    if (s.bDepth)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    // When bLine is set the polygons are filled; when it is clear only their outlines are drawn.
    glPolygonMode(GL_FRONT_AND_BACK, s.bLine ? GL_FILL : GL_LINE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    // GL applies the later rotation to the vertices first: the model turns about its own y axis,
    // then tilts about the screen's x axis.
    glRotatef(s.xRot, 1.0f, 0.0f, 0.0f);
    glRotatef(s.yRot, 0.0f, 1.0f, 0.0f);
    // After dropScene there is no list, and the frame shows only the background.
    if (TestModel != 0)
        glCallList(TestModel);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glFlush();
}

void Renderer::release()
{
    dropScene();
    for (auto& t : ModelTexture)
        if (t != 0) {
            glDeleteTextures(1, &t);
            // Zeroed names make a second call harmless and let uploadTextures create new ones.
            t = 0;
        }
}

} // namespace corvane::preview
