#pragma once
// The polygon-model editor's main window: the four views in single or quad arrangement, the
// left icon column with the view status labels, the tool panels at the foot, the right-hand
// panel (object browser, browser headers, preview remote control and the embedded preview over
// its lower part) with its two splitters, the status bar and the menus from the command table.
// It is the model engine's status, refresh and preview service.
#include "corvane/model/ModelServices.h"
#include "corvane/trellon/ui/EditorState.h"
#include "corvane/trellon/ui/MainLayout.h"
#include "corvane/trellon/ui/PreviewPort.h"

#include <QMainWindow>
#include <QPixmap>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;

namespace corvane::platform {
class ChildProcess;
class CommandTable;
class Line;
class ListView;
class PictureBox;
class PictureButton;
class Slider;
class TextBox;
class SplitterBar;
class StatusBar;
} // namespace corvane::platform

namespace corvane::trellon::ui {

class FormSurface;
class IconBars;
class ZoltMainForm;

// Windows that other parts of the editor supply; each default says so or does nothing.
struct EditorSeams
{
    // Shows first-run page 1..3 modally; the page sets AssistantStep to the next page or 0.
    std::function<void(ZoltMainForm&, int page)> showAssistantPage;
    // The texture-alignment window, shown without blocking and topmost.
    std::function<void(ZoltMainForm&)> showAlignmentView;
    // Rebuilds the object browser (ModelChanged) and the polygon surface panel (File Open).
    std::function<void(ZoltMainForm&)> initBrowser;
    std::function<void(ZoltMainForm&)> initPolygonToolbar;
    // The polygon surface dialog ("Select Texture") and the texture mapping dialog, modal.
    std::function<void(ZoltMainForm&)> showPolyForm;
    std::function<void(ZoltMainForm&)> showMapForm;
    // Redraws the alignment window for the current polygon (RefreshDisplay) while it is open.
    std::function<void(ZoltMainForm&)> refreshAlignment;
};

class ZoltMainForm : public QMainWindow, public model::ModelServices
{
    Q_OBJECT
public:
    // preview: the link to the embedded preview; null uses the support library's.
    ZoltMainForm(EditorState& state, std::unique_ptr<PreviewPort> preview = {},
                 QWidget* parent = nullptr);
    ~ZoltMainForm() override;

    EditorState& state() { return state_; }
    support::SupportContext& ctx() { return state_.support; }
    model::ModelTables& m() { return state_.m; }
    PreviewPort& preview() { return *preview_; }
    platform::CommandTable& commands() { return *commands_; }
    EditorSeams seams;

    // Load: the rest of the window's start after EditorStartup (which the program runs first).
    void load();
    // The handle the preview makes its owner.
    std::string previewHandle();

    // Status, refresh and preview services.
    void ShowStatus(const std::string& text, int kind) override;
    void ModelChanged(int kind) override;
    // The Put-points menu names the current submodel and the next new one.
    void SubmodelCaptions();
    void UpdatePreview() override;
    void PreviewNotTopmost() override;
    void UpdatePreviewTopmost() override;
    void MessageBox(const platform::UserMessage& box) override;
    void ShowErrorPaused(const platform::UserMessage& error) override;
    // True: the user keeps the unsaved model (do not go on).
    bool ConfirmDiscard();
    void ResetIconHighlights();
    // The navigation icons offered for the current view and the screen's width.
    void Setricon();
    // The current corner's U and V into TextUV 0 and 1, and the alignment window redrawn.
    void PointCombo_Click();

    // File, preview and web commands.
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void PreviewInViewer();
    void ShowAlignmentView();
    void OpenWebPage(int page); // 0..7 in the order of WebPages
    // The caption a saved or opened file gives the window.
    void setFileCaption();

    // Views and layout.
    void ViewType(int n);
    void Paintviews();
    void Hilite(int view);
    void ReFocusView();
    void ReFocusView2();
    void Singlemode();
    void Quadmode();
    void SingleSize();
    void QuadLayout();
    void CenterViewOrigins();
    void SetAllViewScales();
    void SetCaption();
    // CurrentGrid and CurrentSnap from the current flat view, after its key handler ran.
    void keepCurrentSteps();
    void UpdateItsStatusBar(float gridLine, float gridMove);
    void UpdateItsStatusBar2(int zoomLevel, float moveFactor);
    void UpdateItsStatusBar3(double a, double b);
    void SizeControls(int x);
    void SizeControlsVert(int y);
    void formResize();
    void PlacePreview();
    // The view that has been chosen last (1..4 box), and its grid and snap values.
    float viewGrid(int n) const;
    float viewSnap(int n) const;
    int& viewZoom(int n);

    WindowMeasures measures() const;
    // The width every tool panel needs to show each of its controls whole (twips).
    int toolPanelsLeastWidth() const;
    // The screen's width in twips, as the splitter limits class it; tests set one.
    std::function<int()> screenWidthTwips;
    // The desktop's document opener and the start of another program (tests record them).
    std::function<bool(std::string_view)> openDocument;
    std::function<bool(const std::string&, const std::vector<std::string>&)> startProgram;
    // The red frame around the focused view (empty when cleared), in window twips.
    const std::vector<TwipsRect>& highlightFrames() const;
    PanelLayout layout;

    // Controls.
    FormSurface* client = nullptr;
    QFrame* TBMain = nullptr;
    QFrame* CaptionsFrame = nullptr;
    QLabel* LabelMode = nullptr;
    QLabel* LabelView = nullptr;
    QFrame* Tleft = nullptr;
    QFrame* Tstats = nullptr;
    QLabel *Label17 = nullptr, *CoordinateZoom = nullptr, *Label16 = nullptr,
           *CoordinateMove = nullptr, *Label15 = nullptr, *CoordinateGrid = nullptr,
           *Label14 = nullptr, *CoordinateSnap = nullptr, *LabelCoordinate1 = nullptr,
           *Coordinate1 = nullptr, *LabelCoordinate2 = nullptr, *Coordinate2 = nullptr;
    std::array<QFrame*, 5> TF{};
    QFrame* FrameTextured = nullptr;
    QFrame* FrameFlat = nullptr;
    QFrame* Tright = nullptr;
    QFrame* T0 = nullptr;
    std::array<QFrame*, 5> TH{};
    platform::ListView* OBList = nullptr;
    QFrame* TIso = nullptr;
    platform::SplitterBar* imgSplitter = nullptr;  // the bar left of the right-hand panel
    platform::SplitterBar* VertSplitter = nullptr; // the bar under the browser
    platform::StatusBar* MainStatus = nullptr;
    std::array<platform::PictureBox*, 4> ViewBox{}; // XYViewBox, XZViewBox, ZYViewBox, ISOViewBox
    QLineEdit* QuickHelp = nullptr;
    // The nine icon bars, the tool panels' boxes, labels and lists (IconBars.cpp).
    IconBars* bars = nullptr;
    // Current point X, Y, Z (1..3), current corner U, V (0, 1) and the corner step (2), and the
    // texture tools' steps; the move-rate slider and its value label (NumericBoxes.cpp).
    std::array<platform::TextBox*, 4> TextPoints{};
    std::array<platform::TextBox*, 3> TextUV{};
    platform::TextBox* TextOPMove = nullptr;
    platform::TextBox* TextOPScale = nullptr;
    platform::TextBox* TextOPRotate = nullptr;
    // The point transform tools' centre, angle and factors (IconBars.cpp).
    std::array<platform::TextBox*, 3> TextCenter{};
    platform::TextBox* TextRotate = nullptr;
    std::array<platform::TextBox*, 3> TextScale{};
    platform::Slider* MoverateSlider1 = nullptr;
    QLabel* MoverateLabel1 = nullptr;
    // The main toolbar's icons; the view-mode switches (7, 8) and view icons (9..12) are
    // latched by ViewType.
    std::array<platform::PictureButton*, 13> H0Icon{};
    // The hover frames of the icon bars (left, top, right, bottom), hidden by
    // ResetIconHighlights.
    std::vector<std::array<platform::Line*, 4>> iconFrames;
    QPixmap PictureMsgOK;
    QPixmap PictureMsgError;

    // Web pages of the Help menu's Internet submenu, and the preview's download page.
    static const std::array<const char*, 8> WebPages;
    static const char* const QuibDownloadPage;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Form_KeyDown: keys the window gets itself go to the flat views' key handler.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void createCommands();
    void applyPanels();
    void viewGotFocus(int n);
    void unload();
    void setPreviewTopmost(bool on);
    void place(QWidget* w, const TwipsRect& r);
    // Where the right-hand panel starts at the least in the window's present width.
    int leastPanelLeft() const;
    // A view box placed anew keeps its zoom: its scale follows its new size.
    void placeView(std::size_t v, const TwipsRect& r);

    EditorState& state_;
    std::unique_ptr<PreviewPort> preview_;
    platform::CommandTable* commands_ = nullptr;
    bool unloaded_ = false;
    bool inResize_ = false;
    bool pushing_ = false;
    bool previewTopmost_ = false; // what the editor last asked of the preview
    // The stand-alone previews started from here (File > Preview in Quib).
    std::vector<std::unique_ptr<platform::ChildProcess>> standAlone_;
};

// A tool panel's control that stays at the panel's right edge beside the tools (the move-rate
// group, the surface frames).
void keepAtRightEdge(QWidget& control);
// The right end of a tool panel's tools in pixels, what stays at its right edge left out.
int toolsRight(const QWidget& panel);

// Icon pictures of the editor's resources by number (101..106, 109..112, 121..128); null when
// missing.
QPixmap iconResource(int number);
// A 32 by 32 picture made to fit an icon box, smoothly.
QPixmap iconPicture(const QPixmap& picture, const QSize& box);

} // namespace corvane::trellon::ui
