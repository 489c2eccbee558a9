#pragma once
// The editor's "Select Texture" window: the shared PolyForm on the editor's model tables, its
// pictures from the installation's texture cache, a full refresh after every Apply and Close.
#include "corvane/modeldialogs/PolyForm.h"

namespace corvane::trellon::ui {

class ZoltMainForm;

class EditorSurfaceProgram : public modeldialogs::PolyFormProgram
{
public:
    explicit EditorSurfaceProgram(ZoltMainForm& form) : form_(form) {}

    int polygonCount() const override;
    int currentPolygon() const override;
    modeldialogs::PolygonSurface surface(int polygon) const override;
    bool marked(int polygon) const override;
    int firstTexture() const override;
    int textureCount() const override;
    std::span<const std::string> textureNames() const override;
    QImage texturePicture(int n) const override;
    void setSurface(int polygon, const modeldialogs::PolygonSurface& surface) override;
    void setFirstTexture(int first) override;
    void setTextureCount(int count) override;
    void showStatus(const std::string& text, int kind) override;
    void applied(bool marked) override;
    void closed() override;
    void rangeChanged() override;

private:
    void showCurrentSurface();
    ZoltMainForm& form_;
};

// Shows the window modally for the current polygon.
void ShowPolyForm(ZoltMainForm& form);

} // namespace corvane::trellon::ui
