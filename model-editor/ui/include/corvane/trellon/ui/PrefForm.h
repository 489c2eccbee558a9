#pragma once
// The options dialog ("Options"): point movement and move rate, the insert offset, the embedded
// preview's settings, the stand-alone preview's path, the element-file directory, the grid and
// snap of the flat views and the view layout. OK stores everything (SaveOptions) in
// trellon32.ini, kobal.ini [QUIB] and descent.ini and sends the preview its settings; an offset
// that is no number is refused before anything is stored, and the dialog stays open.
#include <QDialog>

#include <array>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvane::platform {
class Slider;
class TabStrip;
} // namespace corvane::platform

namespace corvane::trellon::ui {

class ZoltMainForm;

// An insert offset as typed: the whole text (blanks around it allowed) must be a number with
// "." as its point; nullopt otherwise, the empty text included.
std::optional<double> offsetValue(std::string_view text);

class PrefForm : public QDialog
{
    Q_OBJECT
public:
    explicit PrefForm(ZoltMainForm& form, QWidget* parent = nullptr);

    // Shows the dialog modally through the dialog service (window name "PrefForm").
    int showModal();
    // Stores every setting; false when an offset box was refused (nothing is stored then).
    bool SaveOptions();

    // Handlers, as the controls raise them.
    void TabStrip1_Click();
    void OpView_Click(int index);
    void Command1_Click();

    int InterfaceChanged = 0;
    int ChosenInterface = 0;
    int ChosenIsoMode = 0;
    int GridViewIndex = 0;

    platform::TabStrip* TabStrip1 = nullptr;
    std::array<QFrame*, 5> OFrame{};
    QCheckBox* CheckCrossMark = nullptr;
    QCheckBox* CheckPointMove = nullptr;
    platform::Slider* MoverateSlider1 = nullptr;
    QLabel* MoverateLabel1 = nullptr;
    QLineEdit* XText = nullptr;
    QLineEdit* YText = nullptr;
    QLineEdit* ZText = nullptr;
    QCheckBox* CheckISOSize = nullptr;
    QCheckBox* CheckISOLine = nullptr;
    QCheckBox* CheckISOColor = nullptr;
    QCheckBox* CheckISOCullFace = nullptr;
    QComboBox* ISOTextureSet = nullptr;
    QComboBox* ISOBKColor = nullptr;
    std::array<QRadioButton*, 3> OptionIsoView{}; // entries 1 and 2
    QLineEdit* DirQuib = nullptr;
    QLineEdit* DirTarvik = nullptr;
    QLineEdit* DirHMEL = nullptr;
    std::array<QRadioButton*, 3> OpView{};
    platform::Slider* SliderGrid = nullptr;
    QLabel* GridSetting = nullptr;
    platform::Slider* SliderSnap = nullptr;
    QLabel* SnapSettings = nullptr;
    std::array<QRadioButton*, 2> OptionInterface{};
    QCheckBox* CheckAutoFocus = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void createControls();
    void load();
    void showGridOf(int view);
    std::int16_t& gridPosition(int view);
    std::int16_t& snapPosition(int view);
    // The preview's switch boxes in the order of support::PreviewFlags.
    std::array<QCheckBox*, 4> previewBoxes() const
    {
        return {CheckISOLine, CheckISOSize, CheckISOCullFace, CheckISOColor};
    }

    ZoltMainForm& form_;
    bool loading_ = false;
};

} // namespace corvane::trellon::ui
