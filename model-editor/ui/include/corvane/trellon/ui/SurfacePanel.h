#pragma once
// The polygon surface panel under the polygon tools: the current polygon's flat colour as three
// 5-bit components (boxes, scroll bars and a swatch) or its texture as the model's texture list
// with a 64 x 64 picture of the chosen one. InitPolygonToolbar fills it from the current polygon;
// the edit handlers write the colour or the texture back.
#include "corvane/support/GameTextures.h"

#include <QColor>
#include <QObject>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace corvane::trellon::ui {

class ZoltMainForm;

// The three components (red, green, blue) of a 15-bit colour.
std::array<int, 3> colorComponents(std::uint16_t color);
// The colour of three components as typed: each read by its leading number and taken to the
// nearest whole number (halves to even), held in 0..31.
std::uint16_t colorOfComponents(const std::array<std::string, 3>& boxes);
// The swatch of a colour: 8 times each component.
QColor swatchColor(std::uint16_t color);
// The picture of an absolute texture number: the cache's picture, or a plain placeholder for a
// number past the built-in pictures.
QPixmap texturePicture(const support::GameTextures& textures, long long absoluteTexture);

class SurfacePanel : public QObject
{
    Q_OBJECT
public:
    // Builds the controls in the window's FrameFlat and FrameTextured, makes itself the window's
    // InitPolygonToolbar and refills the texture list after every browser rebuild.
    explicit SurfacePanel(ZoltMainForm& form);

    void InitPolygonToolbar();
    void TextFlat_Change(int index);
    void HScrollFlat_Change(int index);
    void ListTextures_Click();
    // The browser's part: the model's texture names, the polygon's texture selected.
    void fillTextureList();

    std::array<QLineEdit*, 3> TextFlat{};
    std::array<QScrollBar*, 3> HScrollFlat{};
    QLabel* PictureFlat = nullptr;
    QListWidget* ListTextures = nullptr;
    QLabel* PictureTexture = nullptr;
    std::array<QLabel*, 2> LabelTextureMode{};
    std::array<QPushButton*, 2> CommandTextureMode{};
    int PanelPolygon = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refreshing() const;
    // The current polygon's colour in the three boxes (a box that shows it already is left as
    // typed) and the swatch.
    void fillFlatColour();

    ZoltMainForm& form_;
    bool filling_ = false;
    // The scroll bar follows a typed box: the box keeps the focus for the next key.
    bool followingBox_ = false;
};

} // namespace corvane::trellon::ui
