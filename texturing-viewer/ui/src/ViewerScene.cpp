#include "corvane/glimra/ViewerScene.h"

#include "corvane/glimra/SceneContent.h"
#include "corvane/glimra/TexturePicture.h"
#include "corvane/platform/Checks.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

namespace corvane::glimra {

namespace {

constexpr double FieldOfView = 45;
constexpr double NearPlane = 0.5;
constexpr double FarPlane = 200;

void color(const Rgb& c)
{
    glColor3d(c.r, c.g, c.b);
}

void vertex(const ViewerModel& m, int point)
{
    const auto& p = platform::checkedAt(m.ViewerPoints, point);
    glVertex3f(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z));
}

// The outlines of polygons of one colour as one primitive: a software renderer pays for each
// primitive about what it pays for drawing a whole polygon.
void outlines(const ViewerModel& m, const std::vector<int>& polygons, const Rgb& c)
{
    glNormal3d(0, 1, 0);
    glBegin(GL_LINES);
    color(c);
    for (const auto& [a, b] : OutlineSegmentsOnce(m, polygons)) {
        vertex(m, a);
        vertex(m, b);
    }
    glEnd();
    color(ColorAfterElement);
}

void DrawAxes(double hx, double hy, double hz)
{
    glNormal3d(0, 1, 0);
    glBegin(GL_LINES);
    glColor3d(0, 0, 1);
    glVertex3d(-hx, 0, 0);
    glVertex3d(hx, 0, 0);
    glColor3d(0, 1, 0);
    glVertex3d(0, -hy, 0);
    glVertex3d(0, hy, 0);
    glColor3d(1, 0, 0);
    glVertex3d(0, 0, -hz);
    glVertex3d(0, 0, hz);
    glEnd();
    const auto cone = [] {
        GLUquadric* q = gluNewQuadric();
        glTranslated(0, 0, 4.25);
        gluCylinder(q, 0.25, 0, 0.7, 8, 4);
        glTranslated(0, 0, -4.25);
        gluDeleteQuadric(q);
    };
    cone();
    glColor3d(0, 1, 0);
    glRotated(-90, 1, 0, 0);
    cone();
    glColor3d(0, 0, 1);
    glRotated(90, 0, 1, 0);
    cone();
    glColor3d(0.8, 0.8, 0.8);
}

} // namespace

ViewerScene::~ViewerScene() = default;

void ViewerScene::Initialize()
{
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    axesList_ = glGenLists(1);
    glPushMatrix();
    glNewList(axesList_, GL_COMPILE);
    DrawAxes(5, 5, 5);
    glEndList();
    glPopMatrix();
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
}

void ViewerScene::OnSize(int width, int height, double pixelRatio)
{
    const int h = height == 0 ? 1 : height;
    aspectRatio_ = static_cast<double>(width) / h;
    glViewport(0, 0, static_cast<GLsizei>(width * pixelRatio),
               static_cast<GLsizei>(h * pixelRatio));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FieldOfView, aspectRatio_, NearPlane, FarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    const GLfloat ambient[] = {1, 1, 1, 0};
    const GLfloat position[] = {0, 350, 350, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
}

std::vector<std::vector<std::uint8_t>> ViewerScene::TextureTexels(const ViewerModel& m,
                                                                  const support::GameTextures& t)
{
    std::vector<std::vector<std::uint8_t>> texels;
    for (int i = 0; i < m.TextureCount; ++i)
        texels.push_back(TextureImageBytes(BuiltinTextureRgb(t, BuiltinTextureFor(m, i)), 64, 64));
    return texels;
}

void ViewerScene::UploadTextures(const std::vector<std::vector<std::uint8_t>>& texels)
{
    if (!textureIds_.empty())
        glDeleteTextures(static_cast<GLsizei>(textureIds_.size()), textureIds_.data());
    textureIds_.assign(texels.size(), 0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    if (!textureIds_.empty())
        glGenTextures(static_cast<GLsizei>(textureIds_.size()), textureIds_.data());
    for (std::size_t i = 0; i < textureIds_.size(); ++i) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glBindTexture(GL_TEXTURE_2D, textureIds_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, texels[i].data());
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    }
    glDisable(GL_TEXTURE_2D);
}

void ViewerScene::deleteLists()
{
    for (unsigned list : lists_)
        glDeleteLists(list, 1);
    lists_.clear();
    modelList_ = 0;
}

void ViewerScene::Release()
{
    deleteLists();
    if (axesList_)
        glDeleteLists(axesList_, 1);
    axesList_ = 0;
    if (!textureIds_.empty())
        glDeleteTextures(static_cast<GLsizei>(textureIds_.size()), textureIds_.data());
    textureIds_.clear();
}

void ViewerScene::Compile(const ViewerModel& m_, const ViewFlags& flags_)
{
    deleteLists();
    unsigned outlineList = 0, pointList = 0, faceList = 0;
    if (flags_.ViewLines) {
        outlineList = glGenLists(1);
        glNewList(outlineList, GL_COMPILE);
        glPushMatrix();
        std::vector<int> all, marked;
        for (int q = 0; q < m_.PolygonCount && q < MaxPolygons; ++q) {
            all.push_back(q);
            if (m_.PolygonMarks[static_cast<std::size_t>(q)] != 0)
                marked.push_back(q);
        }
        glPushAttrib(GL_CURRENT_BIT);
        outlines(m_, all, OutlineColor);
        glPopAttrib();
        glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
        glLineWidth(MarkedOutlineWidth);
        if (!marked.empty())
            outlines(m_, marked, MarkedOutlineColor);
        glLineWidth(OutlineWidth);
        glPopAttrib();
        glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
        glLineWidth(MarkedOutlineWidth);
        outlines(m_, {m_.CurrentPolygon}, CurrentOutlineColor);
        glLineWidth(OutlineWidth);
        glPopAttrib();
        glPopMatrix();
        glEndList();
        lists_.push_back(outlineList);
    }
    if (flags_.ViewPoints) {
        pointList = glGenLists(1);
        glNewList(pointList, GL_COMPILE);
        GLUquadric* quadric = gluNewQuadric();
        glPushMatrix();
        glPushAttrib(GL_CURRENT_BIT);
        color(PointSphereColor);
        for (int i = 0; i < m_.PointCount && i < MaxPoints; ++i) {
            const auto& p = m_.ViewerPoints[static_cast<std::size_t>(i)];
            glTranslated(p.X, p.Y, p.Z);
            gluSphere(quadric, PointSphereRadius, PointSphereSlices, PointSphereStacks);
            glTranslated(-p.X, -p.Y, -p.Z);
        }
        glPopAttrib();
        glPopMatrix();
        gluDeleteQuadric(quadric);
        glEndList();
        lists_.push_back(pointList);
    }
    if (flags_.ViewTextured) {
        faceList = glGenLists(1);
        glNewList(faceList, GL_COMPILE);
        glFrontFace(GL_CW);
        glPushMatrix();
        glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
        glEnable(GL_CULL_FACE);
        for (const FaceBatch& batch : FaceBatches(m_, static_cast<int>(textureIds_.size()))) {
            const GLenum mode = batch.primitive == FacePrimitive::Triangles ? GL_TRIANGLES
                                : batch.primitive == FacePrimitive::Quads   ? GL_QUADS
                                                                            : GL_POLYGON;
            if (batch.slot >= 0) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, textureIds_[static_cast<std::size_t>(batch.slot)]);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
            // Triangles and quads of a batch share one primitive; each polygon is its own.
            const bool shared = batch.primitive != FacePrimitive::Polygon;
            if (shared)
                glBegin(mode);
            for (int q : batch.polygons) {
                const auto& p = m_.ViewerPolygons[static_cast<std::size_t>(q)];
                if (!shared)
                    glBegin(mode);
                if (batch.textured) {
                    glNormal3d(p.NormalX, p.NormalY, p.NormalZ);
                    color(TexturedFaceColor);
                    for (int j = 0; j < p.VertexCount; ++j) {
                        const auto& uv = p.UV[static_cast<std::size_t>(j)];
                        glTexCoord2f(uv.U, -uv.V);
                        vertex(m_, p.Vertex[static_cast<std::size_t>(j)]);
                    }
                } else {
                    glNormal3d(0, 1, 0);
                    color(FlatColorIntensities(p.Color));
                    for (int j = 0; j < p.VertexCount; ++j)
                        vertex(m_, p.Vertex[static_cast<std::size_t>(j)]);
                }
                if (!shared)
                    glEnd();
            }
            if (shared)
                glEnd();
        }
        glDisable(GL_TEXTURE_2D);
        color(ColorAfterElement);
        glPopAttrib();
        glPopMatrix();
        glEndList();
        lists_.push_back(faceList);
    }
    modelList_ = glGenLists(1);
    glNewList(modelList_, GL_COMPILE);
    glPushMatrix();
    glPushAttrib(GL_CURRENT_BIT);
    if (faceList)
        glCallList(faceList);
    if (outlineList)
        glCallList(outlineList);
    if (pointList)
        glCallList(pointList);
    if (flags_.ViewIndicator) {
        glPushMatrix();
        glCallList(axesList_);
        glPopMatrix();
    }
    glPopAttrib();
    glPopMatrix();
    glEndList();
    lists_.push_back(modelList_);
}

void ViewerScene::Paint(const ViewerModel& m)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    glTranslatef(0, 0, m.ViewZoom);
    glRotatef(m.ViewRotX, 1, 0, 0);
    glRotatef(m.ViewRotY, 0, 1, 0);
    if (modelList_ != 0 || axesList_ != 0)
        glCallList(modelList_ != 0 ? modelList_ : axesList_);
    glPopMatrix();
    glFlush();
}

} // namespace corvane::glimra
