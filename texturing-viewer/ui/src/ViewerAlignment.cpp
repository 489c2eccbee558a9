#include "corvane/glimra/ViewerAlignment.h"

#include "corvane/glimra/GlimraWindow.h"
#include "corvane/glimra/TexturePicture.h"
#include "corvane/glimra/ViewerTextureTools.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/ListView.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace corvane::glimra {

namespace {

ViewerPolygon* currentPolygon(ViewerModel& m)
{
    if (m.CurrentPolygon < 0 || m.CurrentPolygon >= MaxPolygons)
        return nullptr;
    return &m.ViewerPolygons[static_cast<std::size_t>(m.CurrentPolygon)];
}

QPixmap picture(const GlimraSettings& s, int texture)
{
    QImage image = GetTexturePicture(s.moduleDir, s.textures, texture);
    if (image.isNull()) {
        // No override and no readable picture: the built-in picture or its placeholder.
        const auto rgb = BuiltinTextureRgb(s.textures, texture);
        const int side = support::TexturePictureSize;
        if (rgb.size() >= static_cast<std::size_t>(side * side * 3))
            image = QImage(rgb.data(), side, side, side * 3, QImage::Format_RGB888).copy();
    }
    return QPixmap::fromImage(image);
}

// The window manager keeps a window above the one it belongs to, in that one's layer: a dialog
// or box of the viewer shown while the topmost alignment window is up belongs to it, so that it
// stands whole above it. The main window stays below both.
class DialogsAboveAlignment : public QObject
{
public:
    explicit DialogsAboveAlignment(GlimraWindow& w) : QObject(&w), w_(w) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) ||
            !watched->isWidgetType())
            return false;
        auto* dialog = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Hide) {
            // The window a dialog belongs to is activated as it goes: the main window, which
            // its commands opened it from, takes the focus back once that is done, unless
            // another dialog came up meanwhile.
            if (lifted_.remove(dialog))
                QTimer::singleShot(0, &w_, [this] {
                    if (w_.isVisible() && !QApplication::activeModalWidget())
                        w_.activateWindow();
                });
            return false;
        }
        if (!dialog->isWindow() || dialog->windowType() != Qt::Dialog || !dialog->windowHandle())
            return false;
        auto* alignment = viewerAlignmentWindow(w_);
        if (!alignment || !alignment->isVisible() || alignment->isMinimized() ||
            !alignment->windowHandle())
            return false;
        // A box of another dialog stands above that dialog already.
        QWindow* owner = dialog->windowHandle()->transientParent();
        if (owner && owner != w_.windowHandle())
            return false;
        dialog->windowHandle()->setTransientParent(alignment->windowHandle());
        lifted_.insert(dialog);
        return false;
    }

private:
    GlimraWindow& w_;
    QSet<QObject*> lifted_;
};

} // namespace

void keepDialogsAboveAlignment(GlimraWindow& w)
{
    qApp->installEventFilter(new DialogsAboveAlignment(w));
}

modeldialogs::AlignmentProgram viewerAlignment(GlimraWindow& w)
{
    modeldialogs::AlignmentProgram p;
    p.moduleDir = w.settings().moduleDir;
    p.iniFile = "glimra32.ini";
    p.iniSection = "AlignmentDisplay";
    p.fallback = {6300, 1000, 6495, 6195};
    p.polygon = [&w] {
        auto& m = w.model();
        modeldialogs::AlignedPolygon a;
        a.polygonCount = m.PolygonCount;
        a.firstTexture = m.FirstTexture;
        a.browserMode = m.BrowserMode;
        a.browserRow = m.BrowserRow;
        if (auto* q = currentPolygon(m)) {
            const auto n = static_cast<std::size_t>(std::clamp<int>(q->VertexCount, 0, MaxCorners));
            a.corners = std::span<TexCoord>(q->UV.data(), n);
            a.texture = q->Texture;
        }
        return a;
    };
    p.colors = [] {
        return modeldialogs::AlignmentColors{
            {255, 255, 0}, {255, 0, 0}, {0, 255, 0}, {0, 255, 0}, {0, 0, 255}};
    };
    p.picture = [&w](int texture) { return picture(w.settings(), texture); };
    p.setOpen = [&w](bool open) { w.model().AlignWindowOpen = open; };
    p.selectCorner = [&w](int corner) {
        auto& m = w.model();
        if (m.BrowserMode == 3) {
            w.OBList->selectRow(corner);
            m.BrowserRow = static_cast<std::int16_t>(corner + 1);
        }
        m.CurrentCorner = static_cast<std::int16_t>(corner);
    };
    // Any movement marks the polygon for the save, which writes it again as it is.
    p.mouseMoved = [&w] {
        if (auto* q = currentPolygon(w.model()))
            q->Changed = true;
    };
    // A flat polygon's coordinates never reach the file, so they are no unsaved change.
    const auto modified = [&w] {
        auto* q = currentPolygon(w.model());
        if (q && q->Texture != -1 && w.model().PolygonCount > 0)
            w.model().Modified = true;
    };
    p.cornersChanged = modified;
    p.dragEnded = [&w, modified] {
        w.RenderAll();
        w.InitBrowser();
        modified();
        w.commands->refresh();
    };
    p.redrawOnRelease = false;
    p.closed = [&w] {
        showCornerTools(w, false);
        w.model().BrowserMode = 1;
        w.InitBrowser();
        w.commands->refresh();
    };
    return p;
}

modeldialogs::DispForm* viewerAlignmentWindow(GlimraWindow& w)
{
    return w.findChild<modeldialogs::DispForm*>("DispForm", Qt::FindDirectChildrenOnly);
}

void ViewerShowAlignmentView(GlimraWindow& w)
{
    if (w.model().PolygonCount == 0)
        return;
    auto* d = viewerAlignmentWindow(w);
    if (!d)
        d = new modeldialogs::DispForm(viewerAlignment(w), &w);
    d->showAligned();
    showCornerTools(w, true);
}

void showCornerTools(GlimraWindow& w, bool show)
{
    for (const auto& tool : PointTools) {
        w.commands->setVisible(tool.id, show);
        w.commands->setEnabled(tool.id, show);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        w.TextUV[i]->setVisible(show);
        w.LabelUV[i]->setVisible(show);
    }
}

} // namespace corvane::glimra
