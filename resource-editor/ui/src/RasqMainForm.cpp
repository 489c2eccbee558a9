// The explorer window's construction: its controls, the load before it is shown, the command
// line, closing, the focus and hover frames of the picture buttons, and the assistant's pages.
#include "corvane/rasq/ui/RasqMainForm.h"

#include "MainFormShared.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/SplitterBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TreeNodesModel.h"
#include "corvane/platform/TreeView.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/ui/AssistantPages.h"
#include "corvane/rasq/ui/ElementPages.h"
#include "corvane/rasq/ui/ExplorerContent.h"
#include "corvane/rasq/ui/HMEditor.h"
#include "corvane/rasq/ui/StartupRules.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>
#include <filesystem>

namespace corvane::rasq::ui {

using namespace mainform;

// The AssistantPages base is built before the members, so it takes the context from the parameter
// and not from program_.
RasqMainForm::RasqMainForm(RasqProgram& program, std::vector<std::string> commandLine,
                           QWidget* parent)
    : QMainWindow(parent), AssistantPages(program.context), program_(program),
      commandLine_(std::move(commandLine))
{
    setObjectName("RasqMainForm");
    setWindowTitle("Corvane ZIVERIVE32 - Resource Explorer");
    const auto& v = program_.context.lib;
    // The cache directory is derived from both directories; if either is unknown, pictures stays
    // as default-constructed.
    if (!v.KobalDir.empty() && !v.DescDir.empty())
        pictures = ElementPictures(pictureCacheDir(v.KobalDir, v.DescDir, v.DescData));
    // These are the defaults of the window's hooks. They receive the window as an argument and
    // capture nothing; wireWindows later wraps otherCommand and keeps the default for commands it
    // does not handle.
    seams.showElementPreview = [](RasqMainForm& w) { return w.showFieldPreview(); };
    seams.editElement = [](RasqMainForm& w) {
        // The place and the ReadAgain value are taken before the editor opens, because the editor
        // may parse the file anew. A changed value wins over the saved result, so the list is
        // rebuilt at the old place even if nothing was saved.
        const auto place = w.shownPlace();
        const auto readAgain = w.program_.state().ReadAgain;
        const bool saved = EditCurrentElement(w.program_, &w, w.seams.showOptions);
        // A save refused because the file changed has parsed it anew (or closed it).
        if (w.program_.state().ReadAgain != readAgain)
            w.showFileAgain(place);
        else if (saved)
            w.afterFieldEditor();
    };
    seams.otherCommand = [](RasqMainForm& w, Cmd) { support::NotImplemented(w.program_.context); };
    createControls();
    createCommands();
}

RasqMainForm::~RasqMainForm() = default;

// The widgets and models are created with a Qt parent, which deletes them; the members just point
// to them.
void RasqMainForm::createControls()
{
    client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);
    // Without mouse tracking Qt reports moves only while a button is down, and the event filter
    // could not clear an icon's hover frame when the pointer leaves it for the bare client area.
    client->setMouseTracking(true);
    client->installEventFilter(this);

    HIcons = new platform::PictureButtonBar(client);
    // The toolbar's frame stands 12 twips off the icon's top left and 13 off its bottom right.
    HIcons->setFrameRule({.left = 12, .top = 12, .right = 13, .bottom = 13, .bottomShift = 8});
    // The table's index serves both as the button's number in the bar and as its place in HIcon.
    // load() goes through places 0 to 14, so the table has to fill them. The position 0, 0 is
    // provisional until then.
    for (const auto& t : toolbarTable()) {
        auto* b = HIcons->add(t.index, 0, 0, ToolbarButtonSize, ToolbarButtonSize);
        b->setObjectName(QString("HIcon%1").arg(t.index));
        b->setPictures(toolbarPicture(t.index, true), toolbarPicture(t.index, false));
        // The command's enum value is the index here, so the rows must stand in the same order as
        // the Cmd values.
        const auto& row = commandRows()[static_cast<std::size_t>(t.command)];
        b->setToolTip(qs(row.tooltip));
        b->setQuickHelp(qs(row.quickHelp));
        keyboardButton(b);
        HIcon[static_cast<std::size_t>(t.index)] = b;
    }
    connect(HIcons, &platform::PictureButtonBar::quickHelp, this,
            [this](const QString& text) { MainStatus->setText(1, text); });
    // The release gives the view buttons back the mark of the current view.
    connect(HIcons, &platform::PictureButtonBar::mouseUp, this, [this] { MarkViewButton(); });
    wwlabel = new QLabel(client);
    wwlabel->setObjectName("wwlabel");
    wwlabel->hide();
    wwbar = new QProgressBar(client);
    wwbar->setObjectName("wwbar");
    wwbar->setTextVisible(false);
    wwbar->hide();

    Root16 = new platform::ImageList(QSize(16, 16), this);
    Root32 = new platform::ImageList(QSize(32, 32), this);
    Elms16 = new platform::ImageList(QSize(16, 16), this);
    Elms32 = new platform::ImageList(QSize(32, 32), this);

    treeNodes = new platform::TreeNodesModel(this);
    HAM_Blocks = new platform::TreeView(client);
    HAM_Blocks->setObjectName("HAM_Blocks");
    HAM_Blocks->setNodes(treeNodes);
    HAM_Blocks->setImageList(Root16);
    HAM_Blocks->setMouseTracking(true);
    connect(HAM_Blocks, &platform::TreeView::nodeClick, this,
            [this](const QString& key) { HAM_Blocks_NodeClick(key.toStdString()); });
    // The tree covers the client area and takes its own mouse moves, so the hover frame is cleared
    // from here too; the list does the same below.
    connect(HAM_Blocks, &platform::TreeView::mouseMove, this,
            [this](int, int, double, double) { ClearIconHover(); });
    connect(HAM_Blocks, &platform::TreeView::mouseDown, this,
            [this](int button, int, double, double) { HAM_Blocks_MouseDown(button); });

    listItems = new platform::ListItemsModel({}, this);
    HAM_Elements = new platform::ListView(client);
    HAM_Elements->setObjectName("HAM_Elements");
    HAM_Elements->setModel(listItems);
    HAM_Elements->setIcons(Root32);
    HAM_Elements->setSmallIcons(Root16);
    connect(HAM_Elements, &platform::ListView::itemClick, this,
            [this](int) { HAM_Elements_ItemClick(); });
    connect(HAM_Elements, &platform::ListView::keyUp, this,
            [this](int, int) { HAM_Elements_KeyUp(); });
    connect(HAM_Elements, &platform::ListView::dblClick, this, [this] { HAM_Elements_DblClick(); });
    connect(HAM_Elements, &platform::ListView::mouseUp, this,
            [this](int button, int, double, double) { HAM_Elements_MouseUp(button); });
    connect(HAM_Elements, &platform::ListView::mouseMove, this,
            [this](int, int, double, double) { ClearIconHover(); });
    // The event filter watches the list's Hide and Show to give it back the keyboard.
    HAM_Elements->installEventFilter(this);

    splitter = new platform::SplitterBar(client, platform::SplitterBar::Vertical);
    splitter->grabArea()->setObjectName("imgSplitter");
    splitter->dragBar()->setObjectName("picSplitter");
    splitter->setDragBarColor(QColor(128, 128, 128));
    // The drag bar is half as wide as the grab area and 20 shorter: an area of 8 by 400 gives a
    // bar of 4 by 380.
    splitter->setDragBarRule(
        [](const QRect& g) { return QRect(g.x(), g.y(), g.width() / 2, g.height() - 20); });
    // The limit is a function and not a fixed number, so it can follow the window's current width.
    splitter->setLimitsRule([this] { return platform::SplitterLimits{0, windowWidthTwips()}; });
    connect(splitter, &platform::SplitterBar::released, this, [this](int x) {
        double position = x;
        SizeControls(position);
    });

    HAM_Preview = new QFrame(client);
    HAM_Preview->setObjectName("HAM_Preview");
    HAM_Preview->setMouseTracking(true);
    HAM_Preview->installEventFilter(this);
    // Tops of the five lines in twips: the bold heading has 240 to itself, the others follow 180
    // apart.
    const int tops[] = {0, 240, 420, 600, 780};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(HAM_Preview);
        l->setObjectName(QString("LabelLT%1").arg(i));
        l->setTextFormat(Qt::PlainText);
        // A pixel taller than its twips for the text's descent, but never out of the strip.
        l->setGeometry(
            platform::twipsToPixels(60), platform::twipsToPixels(tops[i]),
            platform::twipsToPixels(i == 0 ? 19995 : 20000),
            std::min(platform::twipsToPixels(195) + 1, platform::twipsToPixels(PreviewStripHeight) -
                                                           platform::twipsToPixels(tops[i])));
        QFont f("Tahoma");
        f.setPointSizeF(8.25);
        f.setBold(i == 0);
        l->setFont(f);
        LabelLT[static_cast<std::size_t>(i)] = l;
    }
    PIcons = new platform::PictureButtonBar(HAM_Preview);
    for (const auto& p : PreviewButtons) {
        // Button 0 is placed at 12 and the other at 452; with a size of 350 the first ends at 362,
        // which leaves a gap of 90.
        auto* b = PIcons->add(p.index, 0, p.index == 0 ? 12 : 452, 350, 350);
        b->setObjectName(QString("PIcon%1").arg(p.index));
        b->setPictures(previewButtonPicture(p.index));
        b->setToolTip(p.toolTip);
        b->setQuickHelp(p.quickHelp);
        // The buttons stay hidden until TI_Adapt finds a shown preview.
        b->hide();
        keyboardButton(b);
        PIcon[static_cast<std::size_t>(p.index)] = b;
    }
    connect(PIcons, &platform::PictureButtonBar::quickHelp, this,
            [this](const QString& text) { MainStatus->setText(1, text); });
    connect(PIcons, &platform::PictureButtonBar::clicked, this, [this](int i) { PIcon_Click(i); });

    MainStatus = new platform::StatusBar(this);
    MainStatus->setObjectName("MainStatus");
    // setText counts the panels from 1: this first one stretches and takes the quick help, and the
    // third gets the version in load().
    MainStatus->addPanel(
        {.widthTwips = 3135, .minWidthTwips = 3135, .autoSize = platform::StatusBar::Spring});
    MainStatus->addPanel({.widthTwips = 3135, .minWidthTwips = 1440});
    MainStatus->addPanel({.widthTwips = 2880, .minWidthTwips = 1440});
    MainStatus->setFixedHeight(platform::twipsToPixels(StatusBarHeight) + 4);
    statusBar()->addWidget(MainStatus, 1);
    statusBar()->setSizeGripEnabled(false);
}

// Runs once between construction and show(). The layout and the empty state are set up first and
// the command line comes after them, so a file given there meets a finished window.
void RasqMainForm::load()
{
    // The window's first size, for a first start without a stored position.
    resize(platform::twipsToPixels(12600), platform::twipsToPixels(9000));
    // Called after the default resize, so a stored position replaces the default size.
    support::RestorePosition(program_.context, this, PositionKey);
    InitImageLists();
    for (int i = 0; i < 15; ++i)
        platform::placeTwips(*HIcon[static_cast<std::size_t>(i)], toolbarButton(i));
    wwbar->move(platform::twipsToPixels(ProgressLeft), wwbar->y());
    wwlabel->move(wwbar->x(), wwlabel->y());
    // The smallest outer size the layout allows, as a client size.
    setMinimumSize(
        platform::twipsToPixels(MinWindowWidth - 2 * FrameSide),
        platform::twipsToPixels(MinWindowHeight - FrameTop - FrameSide - StatusBarHeight) +
            menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    MarkViewButton();
    ISOInitMenu();
    MainStatus->setText(3, qs("V" + program_.context.lib.VersionText));
    // The first layout uses the default splitter place; releasing the splitter later calls the
    // same SizeControls.
    double x = StartSplitter;
    SizeControls(x);
    // The state with nothing selected is set before commandLine(), so it cannot overwrite what an
    // opened file brings.
    UpdateCommands("", 0);
    commandLine();
    ProgressEnd();
    support::ApplyFont(this);
    // The keyboard starts in the tree, not on the toolbar's first icon.
    HAM_Blocks->setFocus();
}

// Opens the file named at the start, if there is one. A failure is reported and the window still
// starts, with WelcomeAtStart left as the settings gave it.
void RasqMainForm::commandLine()
{
    const auto line = parseCommandLine(commandLine_);
    program_.MultiplayerProtection = line.multiplayerProtection;
    // Leaving here on an empty path also keeps path[0] below from being read on an empty string.
    // The protection flag above is taken over even without a file.
    if (line.path.empty())
        return;
    // A copy is changed, so the error message can still show the path as it was typed.
    std::string path = line.path;
    // A relative host path names a file of the directory the program was started in.
    if (path[0] != '/' && !(path.size() > 1 && path[1] == ':')) {
        // The error_code overloads keep the filesystem calls from throwing. Started in /games,
        // "new/a.hog" becomes "/games/new/a.hog" if that is a regular file; otherwise the text
        // stays as typed and FileExists decides.
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(path, ec);
        if (!ec && std::filesystem::is_regular_file(absolute, ec))
            path = absolute.string();
    }
    if (!support::FileExists(path)) {
        support::ShowError(program_.context,
                           {"SYS0002", "File not found ",
                            "File " + line.path + " could not be found. Ignoring command-line."});
        return;
    }
    if (IsArchiveName(path)) {
        std::string dir, name;
        support::SplitPath(path, dir, name);
        // enterFile has already put the old table back when it returns false, so there is nothing
        // to undo here.
        if (!program_.enterFile(dir, name))
            return;
    } else {
        program_.enterSingleFile(path);
    }
    // Main tests this flag after load(), so clearing it here keeps the welcome page from appearing
    // over the opened file.
    program_.WelcomeAtStart = false;
    Assistent(10);
}

void RasqMainForm::InitImageLists()
{
    // Clearing first keeps a second call from appending the pictures again. Both lists are filled
    // in the same order, the sixteen groups and then the file picture, so one index fits the large
    // and the small icons.
    Root16->clear();
    Root32->clear();
    for (int g = 1; g <= 16; ++g) {
        Root32->add(groupPicture(g, 32));
        Root16->add(groupPicture(g, 16));
    }
    Root32->add(filePicture(32));
    Root16->add(filePicture(16));
}

void RasqMainForm::closeEvent(QCloseEvent* event)
{
    // A window can receive more than one close event; the flag makes the position be saved and the
    // preview stopped a single time.
    if (!unloaded_) {
        unloaded_ = true;
        support::SavePosition(program_.context, this, PositionKey);
        support::StopPreview(program_.context);
    }
    event->accept();
    // The quit is explicit, so the program ends with this window even if another top-level window
    // is still open.
    QApplication::quit();
}

// Watches the client area, the strip, the list and the picture buttons. It acts on the side and
// leaves the answer to the base class, so the events still reach their widgets.
bool RasqMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == client || watched == menuBar()) {
            ClearIconHover();
        } else if (watched == HAM_Preview) {
            // While Busy is set a job may be showing its progress, and a pointer crossing the
            // strip must not end that display.
            PIcons->hideFrame();
            if (!Busy)
                ProgressEnd();
        }
    }
    // The list is hidden while it is filled anew; hiding hands its focus on to the next control
    // (the first toolbar icon, where Space runs Create file). It gets it back when shown.
    if (watched == HAM_Elements && event->type() == QEvent::Hide) {
        QWidget* focus = QApplication::focusWidget();
        // The focus may sit in a child of the list, so descendants count too; with no focus widget
        // at all the flag becomes false.
        listHadKeyboard_ = focus && (focus == HAM_Elements || HAM_Elements->isAncestorOf(focus));
    } else if (watched == HAM_Elements && event->type() == QEvent::Show && listHadKeyboard_) {
        // The flag is cleared before the focus is set, so one Hide leads to at most one handing
        // back.
        listHadKeyboard_ = false;
        HAM_Elements->setFocus(Qt::OtherFocusReason);
    }
    // The picture buttons show their frame while they have the keyboard's focus, as while the
    // pointer is over them.
    auto* button = qobject_cast<platform::PictureButton*>(watched);
    // Toolbar buttons have the client area as their parent, which tells which of the two bars has
    // to hide its frame.
    if (button && event->type() == QEvent::FocusOut)
        (button->parentWidget() == client ? HIcons : PIcons)->hideFrame();
    return QMainWindow::eventFilter(watched, event);
}

void RasqMainForm::keyboardButton(platform::PictureButton* b)
{
    // TabFocus makes the button reachable by the Tab key, while a mouse click leaves the focus
    // where it was, for example in the tree.
    b->setFocusPolicy(Qt::TabFocus);
    b->installEventFilter(this);
}

// ---- Assistant pages ----

void RasqMainForm::showWelcome()
{
    // The page is a local object, so execWindow has to finish with it before this method returns;
    // the other dialog pages here work the same way.
    Welcome page(program_, this);
    platform::dialogs().execWindow(&page, "Welcome");
}

void RasqMainForm::showOpenMode()
{
    GetOpenMode page(program_, this);
    platform::dialogs().execWindow(&page, "GetOpenMode");
}

bool RasqMainForm::assistConfirmDelete()
{
    return AssistConfirmDelete(program_, this);
}

bool RasqMainForm::assistDelete()
{
    // The result is stored as well as returned, so the window can still tell after this step that
    // an element was deleted.
    elementDeleted_ = AssistDelete(program_);
    return elementDeleted_;
}

bool RasqMainForm::assistExtract()
{
    return AssistExtract(program_, this);
}

std::string RasqMainForm::assistChooseAdd()
{
    return AssistChooseAdd(program_, this);
}

bool RasqMainForm::assistAdd()
{
    return AssistAdd(program_);
}

void RasqMainForm::assistAssign()
{
    AssistAssign(program_, pictures, this);
}

void RasqMainForm::assistImport()
{
    AssistImport(program_, *this, pictures, this);
}

void RasqMainForm::showOpenFile(const std::string& pattern)
{
    // The comparison is exact: "*.hog" selects 4, and another pattern, including "*.HOG", selects
    // 3.
    OpenRasq page(program_, pattern == "*.hog" ? 4 : 3, this);
    page.load();
    // The pattern is set after load(), so it is the last word before the window opens.
    page.setPattern(pattern);
    platform::dialogs().execWindow(&page, "OpenRasq");
}

} // namespace corvane::rasq::ui
