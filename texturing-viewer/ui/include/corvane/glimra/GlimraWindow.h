#pragma once
// frmGlimra, the viewer's main window: the three tool strips, the OpenGL view, the browser, the
// model information list, the tool panel and the status bar, placed in twips and moved at each
// resize by the frame layout; menus and tool icons from one command table. It only wires: every
// command calls the core library.
#include "corvane/glimra/ViewNavigation.h"
#include "corvane/glimra/ViewerGlView.h"
#include "corvane/glimra/ViewerModel.h"
#include "corvane/support/GameTextures.h"

#include <QMainWindow>
#include <QPixmap>
#include <QString>

#include <array>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace corvane::support {
class About;
struct SupportContext;
} // namespace corvane::support

namespace corvane::platform {
class CommandTable;
class ListItemsModel;
class ListView;
class PictureButton;
class PictureButtonBar;
class ScrollBar;
class StatusBar;
} // namespace corvane::platform

namespace corvane::glimra {

struct GlimraSettings
{
    std::string moduleDir; // the viewer's module directory, with its separator
    std::string kobalDir;  // the suite directory (descent.ini)
    support::GameTextures textures;
};

class GlimraWindow : public QMainWindow
{
    Q_OBJECT
public:
    GlimraWindow(support::SupportContext& ctx, ViewerModel& model, GlimraSettings settings,
                 QWidget* parent = nullptr);
    ~GlimraWindow() override;

    // Reads a POL file and refreshes everything, whether the read succeeded or not.
    void OpenModel(const std::string& fileName);
    // File > Open through the file dialog, after the unsaved-changes question.
    void FileOpen();
    // File > Save: patches the file in place; the outcome goes to the status bar.
    void Save();
    // True when the caller must stop and keep the model (unsaved changes, answer No).
    bool ViewerConfirmDiscard();

    void ShowViewerStatus(const std::string& text, int kind);
    // The viewer's page of the About box: credits, image credits, related tools, thanks.
    static void AboutFill(support::About& about);
    void InitBrowser();
    void InitializeListV();
    void ShowTextureRange();
    void UpdateButtons();
    void ShowAngles();
    // Hides the bars' hover frames and ends an icon's quick help in the message panel.
    void ViewerResetIconHighlights();
    void RenderAll();

    // The display toggles, the presets, the alignment mode, the tool bars.
    void ToggleDisplay(int icon); // 7 Indicator, 8 Points, 9 Lines, 10 Textured
    void ShowPreset(int index);
    void TextureAlignment();
    // Tools > Select Texture: the Select Texture window for the current polygon.
    void SelectTexture();
    void PointBar(int index);
    void WholeTextureBar(int index);
    // RefreshDisplay of the alignment window while it is loaded.
    void refreshAlignment();

    const ViewFlags& flags() const { return flags_; }
    ViewerModel& model() { return m_; }
    const GlimraSettings& settings() const { return settings_; }

    // Controls, by their design names.
    QWidget* uppertoolbar = nullptr;
    QWidget* LowerTools = nullptr;
    QWidget* thirdtb = nullptr;
    // The OpenGL view; on a display without OpenGL windows (the offscreen platform) a plain
    // surface of the same name stands in, and glView is null.
    QWidget* XYView = nullptr;
    ViewerGlView* glView = nullptr;
    platform::ListView* OBList = nullptr;
    platform::ListView* ListView1 = nullptr;
    QWidget* XZView = nullptr;
    platform::StatusBar* sbStatusBar = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    platform::ScrollBar* VScroll2 = nullptr;
    platform::ScrollBar* VScroll3 = nullptr;
    std::array<QLineEdit*, 3> TextUV{};
    std::array<QLabel*, 3> LabelUV{};
    QLineEdit* TextOPMove = nullptr;
    QLineEdit* TextOPRotate = nullptr;
    QLineEdit* TextOPScale = nullptr;
    // The icons of the three bars, left to right (top to bottom).
    std::vector<platform::PictureButton*> H0Icon;
    std::vector<platform::PictureButton*> HOPIcon;
    std::vector<platform::PictureButton*> HOMIcon;
    platform::CommandTable* commands = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // GlimraLayout.cpp
    void buildFrame();
    void buildStrips();
    void buildStatusBar();
    void layoutFrame();
    void fitBrowserColumns();
    // GlimraCommands.cpp
    void buildCommands();
    void readViewSettings();
    void writeViewFlag(const char* key, bool on);
    // GlimraToolPanel.cpp
    void buildPanel();
    // The box's check, as leaving it runs it; false when it refused the value with its box.
    bool applyRange(bool count);
    // What the range boxes show is taken before a save or before the model is dropped: a box
    // whose text is not the value in force is checked as leaving it checks it. False when a
    // check refused the value with its box.
    bool takeRangeBoxes();
    void rangeSpinner(bool count, int value);
    // GlimraWindow.cpp
    void reloadTextures();
    void showQuickHelp(const QString& help);
    void endQuickHelp();

    support::SupportContext& ctx_;
    ViewerModel& m_;
    GlimraSettings settings_;
    ViewFlags flags_;
    DragState drag_;
    bool RangeUpdating = false;
    int BrowserButton = 0;
    QWidget* central_ = nullptr;
    platform::ListItemsModel* browserRows_ = nullptr;
    platform::ListItemsModel* infoRows_ = nullptr;
    platform::PictureButtonBar* mainBar_ = nullptr;
    platform::PictureButtonBar* textureBar_ = nullptr;
    platform::PictureButtonBar* pointBar_ = nullptr;
    // The message an icon's quick help covers while the pointer rests on the icon.
    bool quickHelpShown_ = false;
    QString messageText_;
    QPixmap messagePicture_;
};

} // namespace corvane::glimra
