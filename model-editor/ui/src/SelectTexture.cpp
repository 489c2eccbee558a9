/*
 * Lets the texture dialog read and change the main form's model through a small adapter.
 * ShowPolyForm creates the adapter and runs the dialog on it; the setters write into the model
 * tables, and the notifications refresh the form and its polygon panel.
 */
#include "corvane/trellon/ui/SelectTexture.h"

#include "corvane/model/ModelTables.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <algorithm>

namespace corvane::trellon::ui {

namespace {

// Checks against the table's capacity, not the number of polygons in use.
bool inTable(int polygon)
{
    return polygon >= 0 && polygon < model::MaxPolygons;
}

} // namespace

int EditorSurfaceProgram::polygonCount() const
{
    return std::clamp<int>(form_.m().PolygonCount, 0, model::MaxPolygons);
}

int EditorSurfaceProgram::currentPolygon() const
{
    // An empty or invalid selection still yields a valid table slot, so -1 becomes 0.
    return std::clamp<int>(form_.m().CurrentPolygon, 0, model::MaxPolygons - 1);
}

modeldialogs::PolygonSurface EditorSurfaceProgram::surface(int polygon) const
{
    if (!inTable(polygon))
        return {};
    const auto& q = form_.m().ModelPolygons[static_cast<std::size_t>(polygon)];
    return {q.Texture, q.Color};
}

bool EditorSurfaceProgram::marked(int polygon) const
{
    return inTable(polygon) && form_.m().PolygonMarked[static_cast<std::size_t>(polygon)] != 0;
}

int EditorSurfaceProgram::firstTexture() const
{
    return form_.m().FirstTexture;
}

int EditorSurfaceProgram::textureCount() const
{
    return form_.m().TextureCount;
}

std::span<const std::string> EditorSurfaceProgram::textureNames() const
{
    return form_.m().TextureNames;
}

QImage EditorSurfaceProgram::texturePicture(int n) const
{
    // An empty path means there is no picture, and the caller gets a null QImage.
    const auto file = support::builtinTexturePicture(form_.state().textures, n);
    return file.empty() ? QImage() : QImage(QString::fromStdString(file.string()));
}

void EditorSurfaceProgram::setSurface(int polygon, const modeldialogs::PolygonSurface& surface)
{
    if (!inTable(polygon))
        return;
    auto& q = form_.m().ModelPolygons[static_cast<std::size_t>(polygon)];
    q.Texture = static_cast<std::int16_t>(surface.texture);
    q.Color = surface.color;
}

void EditorSurfaceProgram::setFirstTexture(int first)
{
    form_.m().FirstTexture = static_cast<std::uint16_t>(first);
}

void EditorSurfaceProgram::setTextureCount(int count)
{
    // The cast keeps eight bits, so the count must stay within 0 to 255; 256 would become 0.
    form_.m().TextureCount = static_cast<std::uint8_t>(count);
}

void EditorSurfaceProgram::showStatus(const std::string& text, int kind)
{
    form_.ShowStatus(text, kind);
}

// Marks the model as modified, which closed does not do by itself, and refreshes the panel last so
// that it shows the new surface.
void EditorSurfaceProgram::applied(bool)
{
    form_.ModelChanged(2);
    form_.m().Modified = true;
    showCurrentSurface();
}

void EditorSurfaceProgram::closed()
{
    form_.ModelChanged(2);
    showCurrentSurface();
}

void EditorSurfaceProgram::showCurrentSurface()
{
    // The panel's boxes are written back by the next edit in them: they must not hold the
    // surface the window replaced.
    if (form_.seams.initPolygonToolbar)
        form_.seams.initPolygonToolbar(form_);
}

void EditorSurfaceProgram::rangeChanged()
{
    // The range is part of the file: a changed one must not be dropped without the question.
    form_.m().Modified = true;
}

void ShowPolyForm(ZoltMainForm& form)
{
    // Declared before the dialog, which works through it, so it is destroyed after the dialog.
    EditorSurfaceProgram program(form);
    modeldialogs::PolyForm dialog(form.ctx(), program, &form);
    dialog.showModal();
}

} // namespace corvane::trellon::ui
