// The viewer's "Select Texture" window: the shared PolyForm on the viewer's tables, with the
// pictures the viewer shows (override files first), the place kept in glimra32.ini and a
// redraw of the scene after every change.
#include "corvane/glimra/GlimraWindow.h"
#include "corvane/glimra/TexturePicture.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/modeldialogs/AlignmentRules.h"
#include "corvane/modeldialogs/PolyForm.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/support/Procedures.h"

#include <algorithm>
#include <functional>

namespace corvane::glimra {

namespace {

constexpr modeldialogs::WindowPosition DefaultSelectPosition{4000, 1000, 0, 0};

class ViewerSurfaceProgram : public modeldialogs::PolyFormProgram
{
public:
    struct Hooks
    {
        std::function<void(const std::string&, int)> status;
        std::function<void(bool marked)> applied;
        std::function<void()> closed;
        std::function<void()> rangeChanged;
    };
    ViewerSurfaceProgram(ViewerModel& m, const GlimraSettings& settings, Hooks hooks)
        : m_(m), settings_(settings), hooks_(std::move(hooks))
    {
    }

    int polygonCount() const override { return std::clamp<int>(m_.PolygonCount, 0, MaxPolygons); }
    int currentPolygon() const override
    {
        return std::clamp<int>(m_.CurrentPolygon, 0, MaxPolygons - 1);
    }
    modeldialogs::PolygonSurface surface(int polygon) const override
    {
        if (!inTable(polygon))
            return {};
        const auto& q = polygonAt(polygon);
        return {q.Texture, static_cast<std::uint16_t>(q.Color)};
    }
    bool marked(int polygon) const override
    {
        return inTable(polygon) && m_.PolygonMarks[static_cast<std::size_t>(polygon)] != 0;
    }
    int firstTexture() const override { return m_.FirstTexture; }
    int textureCount() const override { return m_.TextureCount; }
    std::span<const std::string> textureNames() const override { return m_.TextureNames; }
    QImage texturePicture(int n) const override
    {
        return GetTexturePicture(settings_.moduleDir, settings_.textures, n);
    }
    // The save patches a textured polygon's texture number in place, and writes nothing of a
    // flat one: a textured record takes only a texture of the range, a flat one stays flat.
    bool accepts(int polygon, int texture) const override
    {
        if (!inTable(polygon))
            return false;
        if (polygonAt(polygon).TexturePos == 0)
            return texture == -1;
        return texture >= 0 && texture < m_.TextureCount;
    }
    void setSurface(int polygon, const modeldialogs::PolygonSurface& surface) override
    {
        if (!inTable(polygon))
            return;
        auto& q = m_.ViewerPolygons[static_cast<std::size_t>(polygon)];
        q.Texture = static_cast<std::int16_t>(surface.texture);
        q.Color = static_cast<std::int16_t>(surface.color);
        q.Changed = true;
    }
    void setFirstTexture(int first) override { m_.FirstTexture = static_cast<std::int16_t>(first); }
    void setTextureCount(int count) override { m_.TextureCount = static_cast<std::uint8_t>(count); }
    void showStatus(const std::string& text, int kind) override { hooks_.status(text, kind); }
    void applied(bool marked) override { hooks_.applied(marked); }
    void closed() override { hooks_.closed(); }
    void rangeChanged() override { hooks_.rangeChanged(); }
    bool viewer() const override { return true; }
    std::optional<QPoint> storedPosition() const override
    {
        const auto p = modeldialogs::parseWindowPosition(
            support::ReadIni(settings_.moduleDir, ViewerIniFile, "SelectDisplay", "FormPosition"),
            DefaultSelectPosition);
        return QPoint(p.left, p.top);
    }
    void storePosition(QPoint at) override
    {
        support::WriteIni(settings_.moduleDir, ViewerIniFile, "SelectDisplay", "FormPosition",
                          std::to_string(at.x()) + "," + std::to_string(at.y()));
    }

private:
    static bool inTable(int polygon) { return polygon >= 0 && polygon < MaxPolygons; }
    const ViewerPolygon& polygonAt(int polygon) const
    {
        return m_.ViewerPolygons[static_cast<std::size_t>(polygon)];
    }

    ViewerModel& m_;
    const GlimraSettings& settings_;
    Hooks hooks_;
};

} // namespace

void GlimraWindow::SelectTexture()
{
    if (m_.PolygonCount <= 0) {
        ShowViewerStatus("Need at least one polygon for this function.", -1);
        return;
    }
    ViewerSurfaceProgram::Hooks hooks;
    hooks.status = [this](const std::string& text, int kind) { ShowViewerStatus(text, kind); };
    hooks.applied = [this](bool marked) {
        if (marked)
            InitBrowser();
        RenderAll();
        // The open alignment window shows the current polygon's texture.
        refreshAlignment();
        m_.Modified = true;
        commands->refresh();
    };
    hooks.closed = [this] { RenderAll(); };
    hooks.rangeChanged = [this] {
        // Every texture the range now names is uploaded before the scene binds it.
        m_.Modified = true;
        reloadTextures();
        ShowTextureRange();
        InitializeListV();
        RenderAll();
        refreshAlignment();
        commands->refresh();
    };
    ViewerSurfaceProgram program(m_, settings_, std::move(hooks));
    modeldialogs::PolyForm dialog(ctx_, program, this);
    dialog.showModal();
}

} // namespace corvane::glimra
