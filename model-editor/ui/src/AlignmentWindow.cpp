/*
 * Connects the shared alignment dialog to the editor through a table of callbacks: the dialog
 * reads the current polygon, colours and pictures through them and reports picks and drags back.
 * The callbacks capture the main form by reference, so they must not run once it is gone. Showing
 * and refreshing both look the dialog up among the form's direct children.
 */
#include "corvane/trellon/ui/AlignmentWindow.h"

#include "corvane/model/ModelServices.h"
#include "corvane/trellon/ui/SurfacePanel.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <algorithm>

namespace corvane::trellon::ui {

modeldialogs::AlignmentProgram editorAlignment(ZoltMainForm& form)
{
    modeldialogs::AlignmentProgram p;
    p.moduleDir = form.ctx().lib.ModuleDir;
    p.iniFile = "trellon32.ini";
    p.iniSection = "Display";
    p.fallback = {0, 1750, 5400, 5000};
    p.polygon = [&form] {
        auto& m = form.m();
        modeldialogs::AlignedPolygon a;
        a.polygonCount = m.PolygonCount;
        a.firstTexture = m.FirstTexture;
        a.browserMode = form.state().BrowserMode;
        a.browserRow = form.state().BrowserRow;
        // Picks run against the current polygon even when the model has none.
        if (m.CurrentPolygon >= 0 && m.CurrentPolygon < model::MaxPolygons) {
            auto& q = m.ModelPolygons[static_cast<std::size_t>(m.CurrentPolygon)];
            // A negative count gives an empty span; one above MaxCorners is cut to it.
            const auto n =
                static_cast<std::size_t>(std::clamp<int>(q.VertexCount, 0, model::MaxCorners));
            // Refers to the model's own UV storage, not a copy: writing a corner through it
            // changes the polygon at once, so cornersChanged need only set Modified.
            a.corners = std::span<model::TexCoord>(q.UV.data(), n);
            a.texture = q.Texture;
        }
        return a;
    };
    p.colors = [&form] {
        const auto& c = form.m().ViewColors;
        using platform::Rgb;
        return modeldialogs::AlignmentColors{Rgb::fromVb(c[4]), Rgb::fromVb(c[7]),
                                             Rgb::fromVb(c[2]), Rgb::fromVb(c[5]),
                                             Rgb::fromVb(c[5])};
    };
    p.picture = [&form](int texture) { return texturePicture(form.state().textures, texture); };
    p.setOpen = [&form](bool open) { form.state().AlignWindowOpen = open; };
    // The browser's corner list follows CurrentVertex when it is rebuilt below.
    p.selectCorner = [&form](int corner) {
        form.m().CurrentVertex = static_cast<std::int16_t>(corner);
        // Corners count from 0 and their rows from 1: corner 2 gives BrowserRow 3. Other modes
        // keep their row.
        if (form.state().BrowserMode == 3)
            form.state().BrowserRow = corner + 1;
    };
    p.afterClick = [&form] { form.ModelChanged(0); };
    p.cornersChanged = [&form] { form.m().Modified = true; };
    p.dragEnded = [&form] {
        form.UpdatePreview();
        form.ModelChanged(2);
        form.m().Modified = true;
    };
    p.redrawOnRelease = true;
    return p;
}

modeldialogs::DispForm* alignmentWindow(ZoltMainForm& form)
{
    return form.findChild<modeldialogs::DispForm*>("DispForm", Qt::FindDirectChildrenOnly);
}

void ShowDispForm(ZoltMainForm& form)
{
    // A window found from an earlier call is shown again instead of creating a second.
    auto* w = alignmentWindow(form);
    if (!w)
        w = new modeldialogs::DispForm(editorAlignment(form), &form);
    w->showAligned();
}

// Does nothing until ShowDispForm has created the window.
void RefreshDispForm(ZoltMainForm& form)
{
    if (auto* w = alignmentWindow(form))
        w->RefreshDisplay();
}

} // namespace corvane::trellon::ui
