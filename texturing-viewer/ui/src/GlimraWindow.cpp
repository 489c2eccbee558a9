// The window itself: its events, the message panel with the icons' quick help, the two lists
// and the redraws. The frame is in GlimraLayout.cpp, the command table in GlimraCommands.cpp,
// File Open and Save in GlimraFileCommands.cpp, the tool panel in GlimraToolPanel.cpp.
#include "corvane/glimra/GlimraWindow.h"

#include "corvane/glimra/SceneContent.h"
#include "corvane/glimra/ViewNavigation.h"
#include "corvane/glimra/ViewerAlignment.h"
#include "corvane/glimra/ViewerBrowser.h"
#include "corvane/glimra/ViewerPictures.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/VbEvents.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/SupportContext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeView>

namespace corvane::glimra {

// The build steps run before the connections and the first fills, because these use the list, the
// status bar and the commands straight away. The list's handlers leave the decision to the Browser
// functions and redraw when the answer is Redraw.
GlimraWindow::GlimraWindow(support::SupportContext& ctx, ViewerModel& model,
                           GlimraSettings settings, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), m_(model), settings_(std::move(settings))
{
    setObjectName("frmGlimra");
    setWindowTitle(QString::fromStdString(m_.Caption));
    setFont(QFont("Tahoma", 8));
    readViewSettings();

    buildFrame();
    buildCommands();
    buildStrips();
    buildPanel();
    buildStatusBar();

    // BrowserItemClick gets the text of the row's first column, not the row number, so a change to
    // what InitBrowser writes there changes what this call receives.
    connect(OBList, &platform::ListView::itemClick, this, [this](int row) {
        BrowserItemClick(m_, browserRows_->cellText(row, 0).toStdString());
    });
    // Only the button is remembered here. The click handler below passes it to BrowserClick, so it
    // counts on mouseUp arriving before click.
    connect(OBList, &platform::ListView::mouseUp, this,
            [this](int button, int, double, double) { BrowserButton = button; });
    connect(OBList, &platform::ListView::click, this, [this] {
        // RenderAll refreshes the view and the info list but not the browser, which is why
        // InitBrowser follows it.
        if (BrowserClick(m_, BrowserButton, OBList->selectedRow()) == BrowserClickAction::Redraw) {
            RenderAll();
            InitBrowser();
        }
    });
    connect(OBList, &platform::ListView::keyUp, this, [this](int key, int) {
        if (BrowserKeyUp(m_, key, OBList->selectedRow()) == BrowserClickAction::Redraw) {
            RenderAll();
            InitBrowser();
        }
    });
    connect(OBList, &platform::ListView::columnClick, this, [this](int column) {
        std::string status;
        // The call fills the status text, which is shown only when the answer is Redraw.
        if (BrowserColumnClick(m_, column, status) == BrowserClickAction::Redraw) {
            ShowViewerStatus(status, 1);
            RenderAll();
            InitBrowser();
        }
    });

    keepDialogsAboveAlignment(*this);

    // The first fill of lists and panels. The 3D view needs no Render here, since its surface
    // starts with renderPending_ set and compiles at its first paint.
    InitializeListV();
    InitBrowser();
    ShowTextureRange();
    UpdateButtons();
    ShowAngles();
    commands->refresh();
    layoutFrame();
}

// This body runs before the members and child widgets are destroyed, so events sent during their
// teardown no longer reach eventFilter through these three objects.
GlimraWindow::~GlimraWindow()
{
    // The boxes lose the focus while the window goes: that is no leaving to check. Nor does the
    // browser going need its columns fitted.
    Text2->removeEventFilter(this);
    Text3->removeEventFilter(this);
    OBList->detailsView()->removeEventFilter(this);
    // With a null signal and a null slot, this drops every connection from the header to this
    // window.
    disconnect(OBList->detailsView()->header(), nullptr, this, nullptr);
}

void GlimraWindow::keyPressEvent(QKeyEvent* event)
{
    // Form_KeyDown: Up and Down move the model nearer or away; every key draws the view anew.
    WindowKeyDown(m_, platform::vbKeyCode(event));
    // glView can be null, so it is tested before use here, in RenderAll, in reloadTextures and in
    // eventFilter. The model has changed by now either way.
    if (glView)
        glView->RedrawView();
    QMainWindow::keyPressEvent(event);
}

void GlimraWindow::closeEvent(QCloseEvent* event)
{
    // A value typed into a range box is a change the question must know of.
    takeRangeBoxes();
    // True means that the window stays open: the close is ignored and no position is written.
    if (ViewerConfirmDiscard()) {
        event->ignore();
        return;
    }
    // A minimized window leaves the stored position as it was. Otherwise the client area's place
    // and size, without the window frame, are written in twips.
    if (!isMinimized()) {
        const QRect g = geometry();
        support::WriteIni(
            settings_.moduleDir, ViewerIniFile, "Positions", "MainPosition",
            MainPositionText({platform::pixelsToTwips(g.x()), platform::pixelsToTwips(g.y()),
                              platform::pixelsToTwips(g.width()),
                              platform::pixelsToTwips(g.height())}));
    }
    event->accept();
}

// Kind 1 shows the green tick, 0 no picture and -1 the red cross. Another value leaves the picture
// in place, and a kind below zero also beeps: -2 would beep beside the old picture.
void GlimraWindow::ShowViewerStatus(const std::string& text, int kind)
{
    // The new message replaces whatever the quick help had covered. Without this reset,
    // endQuickHelp would later put the older message back over it.
    quickHelpShown_ = false;
    sbStatusBar->setText(5, {});
    if (kind == -1)
        sbStatusBar->setPicture(5, statusPicture(false));
    else if (kind == 0)
        sbStatusBar->setPicture(5, {});
    else if (kind == 1)
        sbStatusBar->setPicture(5, statusPicture(true));
    sbStatusBar->setText(5, QString::fromStdString(text));
    if (kind < 0)
        QApplication::beep();
}

void GlimraWindow::ShowAngles()
{
    sbStatusBar->setText(2, QString::fromStdString(AngleText(m_.ViewRotX)));
    sbStatusBar->setText(4, QString::fromStdString(AngleText(m_.ViewRotY)));
}

void GlimraWindow::ViewerResetIconHighlights()
{
    for (auto* bar : {mainBar_, textureBar_, pointBar_})
        bar->hideFrame();
    endQuickHelp();
}

void GlimraWindow::showQuickHelp(const QString& help)
{
    // The message is saved only when no help is up yet. Going from icon A straight to icon B must
    // not save A's help as the message: with "Saved" on the panel, help A, help B and then
    // endQuickHelp bring "Saved" back.
    if (!quickHelpShown_) {
        messageText_ = sbStatusBar->text(5);
        messagePicture_ = sbStatusBar->picture(5);
        quickHelpShown_ = true;
    }
    sbStatusBar->setPicture(5, {});
    sbStatusBar->setText(5, help);
}

void GlimraWindow::endQuickHelp()
{
    // The message the quick help covered comes back.
    if (!quickHelpShown_)
        return;
    quickHelpShown_ = false;
    sbStatusBar->setPicture(5, messagePicture_);
    sbStatusBar->setText(5, messageText_);
}

// For changes to the model's content: the view is marked for compiling anew and the info list is
// refilled. A change of angle or distance needs just RedrawView.
void GlimraWindow::RenderAll()
{
    if (glView)
        glView->Render();
    InitializeListV();
}

// The upload waits for the next paint, which also compiles the scene again, so no Render has to
// follow.
void GlimraWindow::reloadTextures()
{
    if (glView)
        glView->getdatex(settings_.textures);
}

// Serves the range boxes, the browser's inner view, the three strips and the 3D view. Events of
// the first three groups are acted on and then passed on. For XYView, a handled key or mouse event
// returns true and so stops here.
bool GlimraWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Text2 || watched == Text3) && event->type() == QEvent::FocusOut) {
        // Another window taking the focus (the error box of the check itself) is no leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The popup reason covers the box's own context menu. The flag given to applyRange tells
        // which box was left: false for Text2, true for Text3.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            applyRange(watched == Text3);
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == static_cast<QObject*>(OBList->detailsView()) &&
        event->type() == QEvent::Resize) {
        fitBrowserColumns();
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == uppertoolbar || watched == LowerTools || watched == thirdtb) {
        // The bare strip, or leaving it, ends an icon's frame and quick help.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)
            ViewerResetIconHighlights();
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched != XYView)
        return QMainWindow::eventFilter(watched, event);
    // Repaints the scene already compiled, which is enough when just the viewpoint moved.
    const auto redraw = [this] {
        if (glView)
            glView->RedrawView();
    };
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Shift+Tab leave the view as from any control; the view's own keys stay here.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return QMainWindow::eventFilter(watched, event);
        std::string status;
        // The answer sets how much is refreshed: Redraw repaints, RedrawPresets also updates the
        // buttons, and Render compiles the scene and refills the info list.
        switch (ViewKeyDown(m_, platform::vbKeyCode(key), platform::vbShift(key->modifiers()),
                            &status)) {
        case ViewAction::Redraw:
            redraw();
            break;
        case ViewAction::RedrawPresets:
            redraw();
            UpdateButtons();
            break;
        case ViewAction::Render:
            RenderAll();
            if (!status.empty())
                ShowViewerStatus(status, 1);
            break;
        case ViewAction::None:
            break;
        }
        return true;
    }
    case QEvent::KeyRelease:
        // The KeyPress case leaves the angle panels alone; they are brought up to date here.
        ShowAngles();
        return true;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The view takes the focus so that the keys that follow reach the KeyPress case.
        XYView->setFocus();
        DragMouseDown(drag_, platform::vbButton(mouse->button()),
                      platform::vbShift(mouse->modifiers()), mouse->position().x(),
                      mouse->position().y());
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        bool showAngles = false;
        // A move event carries no button of its own in Qt, so the held buttons() are passed here,
        // where press and release pass the single button().
        if (DragMouseMove(drag_, m_, platform::vbButton(mouse->buttons()), mouse->position().x(),
                          mouse->position().y(), showAngles) == ViewAction::Redraw)
            redraw();
        if (showAngles)
            ShowAngles();
        return true;
    }
    case QEvent::MouseButtonRelease:
        DragMouseUp(drag_, platform::vbButton(static_cast<QMouseEvent*>(event)->button()));
        // The buttons are updated once at the end of a drag, not at each move.
        UpdateButtons();
        return true;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

void GlimraWindow::InitializeListV()
{
    std::vector<platform::Column> columns;
    for (const auto& c : InfoListColumns())
        columns.push_back({QString::fromStdString(c.text), platform::pixelsToTwips(c.widthPixels)});
    infoRows_->setColumns(columns);
    infoRows_->clear();
    for (const auto& row : InfoListRows(m_)) {
        // The first cell creates the row and the others are set by its number, so a row from
        // InfoListRows must not be empty.
        const int r = infoRows_->add(QString::fromStdString(row[0]));
        for (std::size_t c = 1; c < row.size(); ++c)
            infoRows_->setSubItem(r, static_cast<int>(c), QString::fromStdString(row[c]));
    }
}

void GlimraWindow::InitBrowser()
{
    const BrowserContent content = BuildBrowser(m_);
    std::vector<platform::Column> columns;
    // These widths are in twips already, unlike the info list's, which are converted from pixels.
    for (const auto& c : content.columns)
        columns.push_back({QString::fromStdString(c.text), c.widthTwips,
                           c.align == ColumnAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft});
    browserRows_->setColumns(columns);
    browserRows_->clear();
    for (const auto& row : content.rows) {
        const int r = browserRows_->add(QString::fromStdString(row[0]));
        // Four cells are read from a row: the first through add, the other three here. A fifth
        // browser column would need this limit raised.
        for (int c = 1; c < 4; ++c)
            browserRows_->setSubItem(r, c,
                                     QString::fromStdString(row[static_cast<std::size_t>(c)]));
    }
    fitBrowserColumns();
    // The selection comes after the refill because clear has removed the old rows.
    OBList->selectRow(content.selectedRow);
    // Without this flag the two boxes keep their present text.
    if (content.fillUVBoxes) {
        TextUV[0]->setText(QString::fromStdString(content.uBox));
        TextUV[1]->setText(QString::fromStdString(content.vBox));
    }
}

} // namespace corvane::glimra
