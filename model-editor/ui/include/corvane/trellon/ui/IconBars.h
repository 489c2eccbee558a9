#pragma once
// The main window's nine icon bars and the tool panels around them: each bar a picture-button
// bar filled from the tool-bar tables (pictures, tooltips, quick help), its hover frame among the
// window's icon frames, its quick help relayed through QuickHelp, and its presses and clicks to
// the tables' handlers; the main toolbar's commands run on the press. Also the tool panels' step
// boxes, labels and submodel lists, the surfaces whose pointer-over hides every hover frame, the
// navigation icons per view (Setricon).
#include "corvane/trellon/ui/ToolBars.h"

#include <QObject>
#include <QPixmap>

#include <map>
#include <vector>

class QComboBox;
class QLabel;

namespace corvane::platform {
class PictureButton;
class PictureButtonBar;
} // namespace corvane::platform

namespace corvane::trellon::ui {

class ZoltMainForm;

// Geometry of the bars, twips inside their frames: icons of 390 on a pitch of 420.
inline constexpr int IconSize = 390;
inline constexpr int IconPitch = 420;
// The navigation icons at the top of the column left of the views, above the view status.
inline constexpr int NavigationTopIcons = 7;

// The picture a bar's icon shows, from the editor's pictures; null when there is none.
QPixmap barPicture(IconBar bar, int index);

// The main toolbar's icons 0..8 run these commands of the window's table.
inline constexpr std::array<const char*, 9> MainToolbarCommands = {"MenuFileNew",
                                                                   "MenuFileOpen",
                                                                   "MenuFileSave",
                                                                   "MenuPolygonTextureSelect",
                                                                   "MenuPolygonTextureMapping",
                                                                   "MenuViewTextureAlign",
                                                                   "MenuViewOptions",
                                                                   "MenuViewSingleMode",
                                                                   "MenuView4view"};

// The navigation bar: the key an icon sends and whether it goes to the ISO view's handler.
struct NavigationKey
{
    int key = 0;
    bool iso = false;
};
// Nothing (key 0) for an index without an icon.
NavigationKey navigationKey(int index, int currentView);

// Setricon's plan for one navigation icon: shown and enabled, and its top in Tleft (twips).
struct NavigationPlace
{
    bool visible = false;
    bool enabled = false;
    int top = 0;
    bool keepTop = false; // the top stays where it was
};
// For icons 2..6 and 11..14; the zoom icons 0 and 1 are not touched.
NavigationPlace navigationPlace(int index, int currentView, int screenWidthTwips);

// The mean of the marked points into the centre boxes TextCenter 0..2 ("0.000" style).
void showCentre(ZoltMainForm& form, double x, double y, double z);

class IconBars : public QObject
{
    Q_OBJECT
public:
    explicit IconBars(ZoltMainForm& form);

    platform::PictureButtonBar* bar(IconBar which) const;
    platform::PictureButton* icon(IconBar which, int index) const;

    // The panels' labels and the submodel lists, filled by the object browser.
    QLabel *LabelPointsHeader1 = nullptr, *LabelPointsHeader2 = nullptr,
           *LabelPolygonsHeader1 = nullptr, *LabelPolygonsHeader2 = nullptr,
           *LabelJointsHeader = nullptr, *LabelSidesHeader1 = nullptr,
           *LabelSubmodelsHeader = nullptr;
    QLabel *LabelPointsCurrent = nullptr, *LabelPolygonsCurrent = nullptr,
           *LabelJointsCurrent = nullptr, *LabelSidesCurrent = nullptr,
           *LabelSubmodelsCurrent = nullptr;
    QComboBox* ComboSorting = nullptr;
    QComboBox* ComboParent = nullptr;

    // The handlers of the bars.
    void H0IconMouseDown(int index);
    void HIconClick(int index);
    void HIsoIconClick(int index);
    void toolClick(IconBar which, int index);
    // The texts of the step boxes as they stand.
    StepTexts steps() const;
    ToolHost toolHost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createBars();
    void createPanels();
    void createTransformTools();
    void fill(IconBar which, QWidget* container, int first, int last,
              const std::function<QPoint(int)>& place);
    void watchLeave(QWidget* surface);

    ZoltMainForm& form_;
    std::map<IconBar, platform::PictureButtonBar*> bars_;
};

} // namespace corvane::trellon::ui
