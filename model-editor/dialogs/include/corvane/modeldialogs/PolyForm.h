#pragma once
// PolyForm, the "Select Texture" window of the polygon-model editor and of the texturing viewer:
// a flat colour as three percentages or one of the model's textures from a list of pictures,
// applied to the current or to the marked polygons, and the model's first texture and texture
// count. One window; a program's PolyFormProgram gives it the model, the pictures and names,
// and says what follows a change and which of its parts the program offers.
//
// Usage:
//
//   EditorSurfaceProgram program(form);          // a PolyFormProgram
//   PolyForm dialog(ctx, program);
//   dialog.showModal();
//
// The controls raise their rules as the user's changes do, one rule running inside another
// (a slider moves its box, the box recolours the sample); writing a value a control already
// holds raises nothing, which ends every chain.
#include "corvane/modeldialogs/SurfaceRules.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvane::support {
struct SupportContext;
} // namespace corvane::support

namespace corvane::platform {
class ImageList;
class ListItemsModel;
class ListView;
class ScrollBar;
class Slider;
} // namespace corvane::platform

namespace corvane::modeldialogs {

struct PolygonSurface
{
    int texture = -1; // relative to the first texture; -1 flat
    std::uint16_t color = 0;
};

// What one program's Select Texture window works on.
class PolyFormProgram
{
public:
    virtual ~PolyFormProgram() = default;

    // The model.
    virtual int polygonCount() const = 0;
    virtual int currentPolygon() const = 0;
    virtual PolygonSurface surface(int polygon) const = 0;
    virtual bool marked(int polygon) const = 0;
    virtual int firstTexture() const = 0;
    virtual int textureCount() const = 0;
    // Entry n + 1 names absolute texture n.
    virtual std::span<const std::string> textureNames() const = 0;
    // The picture of absolute texture n (0 to 598); a null image when it cannot be loaded.
    virtual QImage texturePicture(int n) const = 0;

    // Whether polygon may take texture (relative; -1 flat); a refused polygon is left as it is.
    virtual bool accepts(int /*polygon*/, int /*texture*/) const { return true; }
    virtual void setSurface(int polygon, const PolygonSurface& surface) = 0;
    virtual void setFirstTexture(int first) = 0;
    virtual void setTextureCount(int count) = 0;

    virtual void showStatus(const std::string& text, int kind) = 0;
    // After Current Apply or Marked Apply, after Close, after the first texture or the count
    // changed.
    virtual void applied(bool marked) = 0;
    virtual void closed() = 0;
    virtual void rangeChanged() = 0;

    // The viewer's window: the narrow layout, no flat/textured choice and no global settings;
    // a flat polygon's colour is shown, not edited; Marked Apply passes over flat polygons;
    // a textured polygon never takes the flat choice or a number outside the texture range.
    virtual bool viewer() const { return false; }
    // Where the window opens (twips) and where it was when it closed; nullopt: centred, kept
    // nowhere.
    virtual std::optional<QPoint> storedPosition() const { return std::nullopt; }
    virtual void storePosition(QPoint) {}
};

class PolyForm : public QDialog
{
    Q_OBJECT
public:
    PolyForm(support::SupportContext& ctx, PolyFormProgram& program, QWidget* parent = nullptr);
    ~PolyForm() override;

    // Shows the window modally through the dialog service (window name "PolyForm").
    int showModal();

    // Operations of the window.
    void load_color(std::uint16_t color);
    std::uint16_t save_color();
    void InitTextures();
    void UpdateTextureSample();

    // Handlers, as the controls raise them.
    void Command4_Click(); // Close
    void Command5_Click(); // Global Settings >>
    void Command6_Click(); // Current Apply
    void Command9_Click(); // Marked Apply
    void OptionFlat_Click();
    void OptionTex_Click();
    void ListView1_Click(int row);
    void TexCombo_Click();
    void PolyText2_Change();
    void Text1_Change(int index);
    void Slider1_Change(int index);
    void Text2_Change();
    void VScroll2_Change();
    void Text3_Change();
    void VScroll3_Change();

    int MinTextureCount = 1;
    bool FillingTextures = false;

    QFrame* Frame2 = nullptr;
    QRadioButton* OptionFlat = nullptr;
    QRadioButton* OptionTex = nullptr;
    QLabel* SampleFlat = nullptr;
    QLabel* SampleTextured = nullptr;
    QFrame* FrameFlat = nullptr;
    std::array<QGroupBox*, 3> FrameFlatC{};
    std::array<platform::Slider*, 3> Slider1{};
    std::array<QLineEdit*, 3> Text1{};
    QFrame* FrameTextured = nullptr;
    platform::ListView* ListView1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command4 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text2 = nullptr;
    platform::ScrollBar* VScroll2 = nullptr;
    QLineEdit* Text3 = nullptr;
    platform::ScrollBar* VScroll3 = nullptr;
    QLineEdit* PolyText2 = nullptr;
    QComboBox* TexCombo = nullptr;
    QLabel* TexName = nullptr;
    platform::ImageList* ImageList1 = nullptr;
    platform::ImageList* ImageList2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Escape: Close

private:
    void createControls();
    void setTabOrder();
    void load();
    void recolourSample();
    void refillCombo();
    void fillList(bool pictures);
    void setHeight(int twips);
    void storePosition();
    QPixmap picture(long long absolute) const;
    bool flatLocked() const;
    void applyTo(int polygon, int texture);

    support::SupportContext& ctx_;
    PolyFormProgram& program_;
    platform::ListItemsModel* items_ = nullptr;
    // The colour as it was shown, so that an unchanged box gives its channel back exactly.
    std::optional<LoadedColor> loaded_;
    bool closeBox_ = false;
    int refusedApplies_ = 0;
};

} // namespace corvane::modeldialogs
