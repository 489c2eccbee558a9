#include "corvane/glimra/GlimraWindow.h"

#include "corvane/glimra/FrameLayout.h"
#include "corvane/glimra/SceneContent.h"
#include "corvane/glimra/TextureRange.h"
#include "corvane/glimra/ViewNavigation.h"
#include "corvane/glimra/ViewerAlignment.h"
#include "corvane/glimra/ViewerBrowser.h"
#include "corvane/glimra/ViewerPictures.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/glimra/ViewerTextureTools.h"
#include "corvane/glimra/ViewerWebPages.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/Line.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/ScrollBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/VbEvents.h"
#include "corvane/support/About.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/SupportContext.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace corvane::glimra {

namespace {

constexpr int StripPixels = 29; // 435 twips
// The system colours the strips are drawn in.
const QColor ButtonFace(212, 208, 200);
const QColor ButtonShadow(128, 128, 128);
QLineEdit* box(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setGeometry(r);
    return e;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

} // namespace

void GlimraWindow::AboutFill(support::About& about)
{
    static constexpr std::array<const char*, 4> Thanks = {
        "Everyone who textures robots", "The authors of the open-source Descent engine ports",
        "Those who wrote down the game's file formats", "Every tester who reported a fault"};
    static constexpr support::AboutTexts Texts = {
        {{"GLIMRA32 - the texturing viewer of Corvane",
          "Shows a model with its textures as the game draws them",
          "Texture coordinates of polygons and corners are set here",
          "and written back into the POL file in place.",
          "Model reading and the OpenGL view: the Corvane team",
          "Texture alignment tools: the Corvane team", "Built with Qt and OpenGL"}},
        {{"Toolbar and status pictures: drawn for Corvane",
          "Texture pictures: built from your own game installation",
          "Stand-in tiles: drawn by the viewer when no game is registered",
          "Axis indicator: drawn by the viewer", "Window icon: drawn for Corvane",
          "No picture is taken from another program",
          "The game's textures stay the property of their makers"}},
        {{{"TRELLON32: edits points, polygons, submodels",
           "https://corvane.example.org/trellon32/"},
          {"RASQED32: puts models into resource files", "https://corvane.example.org/rasqed32/"},
          {"QUIB: previews the model from the editors", "https://corvane.example.org/quib/"}}},
        Thanks,
    };
    support::fillAbout(about, Texts);
}

GlimraWindow::GlimraWindow(support::SupportContext& ctx, ViewerModel& model,
                           GlimraSettings settings, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), m_(model), settings_(std::move(settings))
{
    setObjectName("frmGlimra");
    setWindowTitle(QString::fromStdString(m_.Caption));
    setFont(QFont("Tahoma", 8));
    readViewSettings();

    central_ = new QWidget(this);
    setCentralWidget(central_);
    uppertoolbar = new QWidget(central_);
    uppertoolbar->setObjectName("uppertoolbar");
    LowerTools = new QWidget(central_);
    LowerTools->setObjectName("LowerTools");
    thirdtb = new QWidget(central_);
    thirdtb->setObjectName("thirdtb");

    if (ViewerGlView::available()) {
        glView = new ViewerGlView(m_, flags_, central_);
        XYView = glView;
    } else {
        XYView = new QWidget(central_);
        XYView->setAutoFillBackground(true);
        XYView->setPalette(QPalette(Qt::black));
        XYView->setFocusPolicy(Qt::StrongFocus);
    }
    XYView->setObjectName("XYView");
    XYView->installEventFilter(this);

    OBList = new platform::ListView(central_);
    OBList->setObjectName("OBList");
    browserRows_ = new platform::ListItemsModel({}, this);
    OBList->setModel(browserRows_);
    OBList->setView(platform::ListView::Details);

    ListView1 = new platform::ListView(central_);
    ListView1->setObjectName("ListView1");
    infoRows_ = new platform::ListItemsModel({}, this);
    ListView1->setModel(infoRows_);
    ListView1->setView(platform::ListView::Details);

    XZView = new QWidget(central_);
    XZView->setObjectName("XZView");

    buildCommands();
    buildStrips();
    buildPanel();
    buildStatusBar();

    connect(OBList, &platform::ListView::itemClick, this, [this](int row) {
        BrowserItemClick(m_, browserRows_->cellText(row, 0).toStdString());
    });
    connect(OBList, &platform::ListView::mouseUp, this,
            [this](int button, int, double, double) { BrowserButton = button; });
    connect(OBList, &platform::ListView::click, this, [this] {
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
        if (BrowserColumnClick(m_, column, status) == BrowserClickAction::Redraw) {
            ShowViewerStatus(status, 1);
            RenderAll();
            InitBrowser();
        }
    });

    InitializeListV();
    InitBrowser();
    ShowTextureRange();
    UpdateButtons();
    ShowAngles();
    commands->refresh();
    layoutFrame();
}

GlimraWindow::~GlimraWindow()
{
    // The boxes lose the focus while the window goes: that is no leaving to check.
    Text2->removeEventFilter(this);
    Text3->removeEventFilter(this);
}

void GlimraWindow::readViewSettings()
{
    const auto flag = [this](const char* key) {
        return ViewFlagFrom(support::ReadIni(settings_.moduleDir, ViewerIniFile, "View", key));
    };
    flags_.ViewIndicator = true;
    flags_.ViewPoints = flag("Points");
    flags_.ViewLines = flag("Lines");
    flags_.ViewTextured = flag("Textured");
}

void GlimraWindow::writeViewFlag(const char* key, bool on)
{
    support::WriteIni(settings_.moduleDir, ViewerIniFile, "View", key, on ? "1" : "0");
}

void GlimraWindow::buildCommands()
{
    using platform::Command;
    std::vector<Command> table = {
        {.id = "mnuFileOpen",
         .caption = "&Open",
         .shortcut = "Ctrl+O",
         .picture = QIcon(mainToolbarPicture(1)),
         .tooltip = "Open Polymodel",
         .quickHelp = "Opens a polygon model (POL file)",
         .action = [this] { FileOpen(); }},
        {.id = "mnuSave",
         .caption = "&Save",
         .picture = QIcon(mainToolbarPicture(2)),
         .tooltip = "Save Polymodel",
         .quickHelp = "Writes the changed textures and coordinates into the POL file",
         .enabled = [this] { return m_.FileLoaded; },
         .action = [this] { Save(); }},
        {.id = "mnuFileClose", .caption = "&Close", .startsEnabled = false, .startsVisible = false},
        {.id = "mnuFileExit", .caption = "E&xit", .action = [this] { close(); }},
        {.id = "mnuViewStatusBar", .caption = "Status &Bar", .checked = [] { return true; }},
        {.id = "mnuViewRefresh",
         .caption = "&Refresh",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuViewOptions",
         .caption = "&Options...",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuIndicator",
         .caption = "Indicator",
         .shortcut = "F5",
         .picture = QIcon(mainToolbarPicture(7)),
         .tooltip = "Indicator",
         .quickHelp = "Shows or hides the axis indicator",
         .checked = [this] { return flags_.ViewIndicator; },
         .action = [this] { ToggleDisplay(7); }},
        {.id = "mnuPoints",
         .caption = "Points",
         .shortcut = "F6",
         .picture = QIcon(mainToolbarPicture(8)),
         .tooltip = "Points",
         .quickHelp = "Shows or hides the model's points",
         .checked = [this] { return flags_.ViewPoints; },
         .action = [this] { ToggleDisplay(8); }},
        {.id = "mnuLines",
         .caption = "Lines",
         .shortcut = "F7",
         .picture = QIcon(mainToolbarPicture(9)),
         .tooltip = "Wire Frame",
         .quickHelp = "Shows or hides the polygons' outlines",
         .checked = [this] { return flags_.ViewLines; },
         .action = [this] { ToggleDisplay(9); }},
        {.id = "mnuTextured",
         .caption = "Textured",
         .shortcut = "F8",
         .picture = QIcon(mainToolbarPicture(10)),
         .tooltip = "Textured View",
         .quickHelp = "Shows or hides the filled, textured polygons",
         .checked = [this] { return flags_.ViewTextured; },
         .action = [this] { ToggleDisplay(10); }},
        {.id = "mnuBackground",
         .caption = "Background",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuSelTexture",
         .caption = "Select Texture",
         .picture = QIcon(mainToolbarPicture(3)),
         .tooltip = "Select Texture",
         .quickHelp = "Chooses the texture of the current or the marked polygons",
         .action = [this] { SelectTexture(); }},
        {.id = "mnuTexMap",
         .caption = "Texture Map",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuTextureAlign",
         .caption = "Texture Alignment",
         .picture = QIcon(mainToolbarPicture(5)),
         .tooltip = "Alignment Display",
         .quickHelp = "Shows the current polygon's corners on its texture",
         .checked = [this] { return m_.BrowserMode == 3; },
         .action = [this] { TextureAlignment(); }},
        {.id = "mnuHelpContents",
         .caption = "&Contents",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuHelpSearch",
         .caption = "&Search For Help On...",
         .startsEnabled = false,
         .startsVisible = false},
        {.id = "mnuHelpAbout",
         .caption = "&About Glimra...",
         .action = [this] { support::ShowAbout(ctx_, AboutFill, this); }},
    };
    for (const auto& page : ViewerWebPages) {
        const std::string address = page.address;
        table.push_back({.id = page.id, .caption = page.caption, .action = [this, address] {
                             // The shell's open: the outcome is not examined.
                             ShowViewerStatus("Launching browser", 0);
                             support::OpenDocument(address);
                             ShowViewerStatus("", 0);
                         }});
    }
    for (const auto& p : ViewPresets) {
        const int index = p.index;
        table.push_back(
            {.id = "mnuViewOrient" + std::to_string(index),
             .caption = p.caption,
             .picture = QIcon(mainToolbarPicture(index)),
             .tooltip = index == 11 ? "Front VIew" : p.caption,
             .quickHelp = std::string("Turns the model to the ") + p.caption,
             .checked = [this, index] { return MatchingPreset(m_.ViewRotX, m_.ViewRotY) == index; },
             .action = [this, index] { ShowPreset(index); }});
    }
    for (const auto& t : WholeTextureTools) {
        const int index = t.index;
        table.push_back({.id = t.id,
                         .picture = QIcon(wholeTexturePicture(index)),
                         .tooltip = t.tooltip,
                         .quickHelp = t.quickHelp,
                         .action = [this, index] { WholeTextureBar(index); }});
    }
    // The point bar shows with the alignment mode (showCornerTools).
    for (const auto& t : PointTools) {
        const int index = t.index;
        table.push_back({.id = t.id,
                         .picture = QIcon(pointPicture(index)),
                         .tooltip = t.tooltip,
                         .quickHelp = t.quickHelp,
                         .action = [this, index] { PointBar(index); },
                         .startsEnabled = false,
                         .startsVisible = false});
    }
    commands = new platform::CommandTable(this, std::move(table));
    using platform::item;
    using platform::menu;
    using platform::separator;
    std::vector<platform::MenuEntry> views;
    for (const auto& p : ViewPresets)
        views.push_back(item("mnuViewOrient" + std::to_string(p.index)));
    commands->fillMenuBar(
        *menuBar(), {menu("mnuFile", "&File",
                          {item("mnuFileOpen"), item("mnuSave"), item("mnuFileClose"),
                           separator("mnuFileBar5"), item("mnuFileExit")}),
                     platform::hiddenMenu("mnuInterface", "&Interface",
                                          {item("mnuViewStatusBar"), separator("mnuViewBar2"),
                                           item("mnuViewRefresh"), item("mnuViewOptions")}),
                     menu("mnuDisplay", "&Display",
                          {item("mnuIndicator"), item("mnuPoints"), item("mnuLines"),
                           item("mnuTextured"), item("mnuBackground")}),
                     menu("mnuTools", "&Tools",
                          {item("mnuSelTexture"), item("mnuTexMap"), item("mnuTextureAlign")}),
                     menu("mnuView", "&View", views),
                     menu("mnuhelp", "&Help",
                          {item("mnuHelpContents"), item("mnuHelpSearch"),
                           menu("mnuInternet", "Internet",
                                {item("mnuGlimraweb"), item("mnuKbart"), separator("mnuhelpbar3"),
                                 item("mnuCorvane"), item("mnuCvFAQ"), item("mnubugfix"),
                                 separator("mnuhelpbar4"), item("mnuOvnet"),
                                 separator("mnuhelpbar2"), item("mnuFanzor")}),
                           separator("mnuHelpBar1"), item("mnuHelpAbout")})});
}

void GlimraWindow::buildStrips()
{
    // Main toolbar: icons 4 and 6 have no place; each command runs on the press.
    static constexpr std::pair<int, const char*> MainIcons[] = {
        {1, "mnuFileOpen"},      {2, "mnuSave"},          {3, "mnuSelTexture"},
        {5, "mnuTextureAlign"},  {7, "mnuIndicator"},     {8, "mnuPoints"},
        {9, "mnuLines"},         {10, "mnuTextured"},     {11, "mnuViewOrient11"},
        {12, "mnuViewOrient12"}, {13, "mnuViewOrient13"}, {14, "mnuViewOrient14"},
        {15, "mnuViewOrient15"}, {16, "mnuViewOrient16"}, {17, "mnuViewOrient17"}};
    static constexpr int MainLefts[18] = {0,    170,  590,  1130, 1550, 1970, 2390, 2940, 3360,
                                          3780, 4200, 4740, 5160, 5580, 6000, 6420, 6840, 7260};
    mainBar_ = new platform::PictureButtonBar(uppertoolbar);
    mainBar_->setTriggerOnPress(true);
    // Pressed: 390 by 350 twips on the button shadow colour; released: 350 by 310.
    mainBar_->setPressedLook(40, 40, ButtonShadow);
    for (const auto& [index, id] : MainIcons) {
        auto* b = mainBar_->add(index, MainLefts[index], 60, 350, 310);
        b->setObjectName(QString("H0Icon(%1)").arg(index));
        mainBar_->bindCommand(index, *commands, id);
        H0Icon.push_back(b);
    }
    // Pairs of lines between the groups: files, tools, display, views.
    for (int left : {1035, 2845, 4645}) {
        for (int i = 0; i < 2; ++i) {
            auto* line = new platform::Line(uppertoolbar);
            line->setBorderColor(i == 0 ? QColor(128, 128, 128) : QColor(255, 255, 255));
            line->setLine(left + i * 15, 45, left + i * 15, 390);
        }
    }

    // Whole-texture bar, left to right in the order of the table.
    textureBar_ = new platform::PictureButtonBar(LowerTools);
    for (std::size_t i = 0; i < WholeTextureTools.size(); ++i) {
        const auto& t = WholeTextureTools[i];
        auto* b = textureBar_->add(t.index, 150 + static_cast<int>(i) * 420, 30, 360, 360);
        b->setObjectName(QString("HOPIcon(%1)").arg(t.index));
        textureBar_->bindCommand(t.index, *commands, t.id);
        // The tool bars' commands are in no menu: Tab reaches them and Space presses them.
        b->setFocusPolicy(Qt::TabFocus);
        HOPIcon.push_back(b);
    }

    // Point bar: hidden until the alignment mode opens.
    pointBar_ = new platform::PictureButtonBar(thirdtb);
    for (const auto& t : PointTools) {
        auto* b = pointBar_->add(t.index, 30, 120 + t.index * 420, 360, 360);
        b->setObjectName(QString("HOMIcon(%1)").arg(t.index));
        pointBar_->bindCommand(t.index, *commands, t.id);
        b->setFocusPolicy(Qt::TabFocus);
        HOMIcon.push_back(b);
    }

    // Released, an icon shows the strip's button face around its picture.
    for (auto* bar : {&H0Icon, &HOPIcon, &HOMIcon})
        for (auto* icon : *bar)
            icon->setBackColor(ButtonFace);
    mainBar_->setStripLines(Qt::Horizontal);
    textureBar_->setStripLines(Qt::Horizontal);
    pointBar_->setStripLines(Qt::Vertical);
    for (auto* bar : {mainBar_, textureBar_, pointBar_}) {
        // One hover frame at a time, and the icon's quick help in the message panel.
        connect(bar, &platform::PictureButtonBar::hovered, this, [this, bar] {
            for (auto* other : {mainBar_, textureBar_, pointBar_})
                if (other != bar)
                    other->hideFrame();
        });
        connect(bar, &platform::PictureButtonBar::quickHelp, this,
                [this](const QString& help) { showQuickHelp(help); });
    }
    for (QWidget* strip : {uppertoolbar, LowerTools, thirdtb}) {
        strip->setAutoFillBackground(true);
        QPalette pal = strip->palette();
        pal.setColor(QPalette::Window, ButtonFace);
        strip->setPalette(pal);
        strip->setMouseTracking(true);
        strip->installEventFilter(this);
    }
}

void GlimraWindow::ViewerResetIconHighlights()
{
    for (auto* bar : {mainBar_, textureBar_, pointBar_})
        bar->hideFrame();
    endQuickHelp();
}

void GlimraWindow::showQuickHelp(const QString& help)
{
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

void GlimraWindow::buildPanel()
{
    // The panel is only 290 pixels wide in the window's first size: the range boxes stand under
    // their labels and each step column is as wide as its longest label, so that the alignment
    // mode's boxes fit as well.
    const QFontMetrics metrics(font());
    const auto labelWidth = [&metrics](std::initializer_list<const char*> texts) {
        int widest = 0;
        for (const char* t : texts)
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(t)));
        return widest + 4;
    };
    constexpr int BoxWidth = 40;
    constexpr int BoxHeight = 20;
    constexpr int RowStep = 26;
    constexpr int Gap = 4;
    const int rangeLabels = labelWidth({"First Texture", "Num Textures"});
    const int frameWidth = std::max({rangeLabels, 40 + 17, labelWidth({"Global Settings"})}) + 10;
    Frame3 = new QGroupBox("Global Settings", XZView);
    Frame3->setObjectName("Frame3");
    Frame3->setGeometry(4, 0, frameWidth, 104);
    label(Frame3, "First Texture", QRect(6, 16, rangeLabels, 16));
    Text2 = box(Frame3, "Text2", "0", QRect(6, 32, 40, BoxHeight));
    VScroll2 = new platform::ScrollBar(Qt::Vertical, Frame3);
    VScroll2->setObjectName("VScroll2");
    VScroll2->setGeometry(47, 32, 16, BoxHeight);
    VScroll2->setRange(0, 579);
    label(Frame3, "Num Textures", QRect(6, 56, rangeLabels, 16));
    Text3 = box(Frame3, "Text3", "0", QRect(6, 72, 40, BoxHeight));
    VScroll3 = new platform::ScrollBar(Qt::Vertical, Frame3);
    VScroll3->setObjectName("VScroll3");
    VScroll3->setGeometry(47, 72, 16, BoxHeight);
    VScroll3->setRange(1, 19);
    // Leaving a box checks it even when it was not edited (the event filter); Return checks it
    // in place.
    connect(Text2, &QLineEdit::returnPressed, this, [this] { applyRange(false); });
    connect(Text3, &QLineEdit::returnPressed, this, [this] { applyRange(true); });
    Text2->installEventFilter(this);
    Text3->installEventFilter(this);
    // A spinner held by the mouse only shows its value in the box; the check, which may open a
    // box, runs once when the button is released.
    connect(VScroll2, &platform::ScrollBar::scroll, this,
            [this](int v) { Text2->setText(QString::number(v)); });
    connect(VScroll3, &platform::ScrollBar::scroll, this,
            [this](int v) { Text3->setText(QString::number(v)); });
    connect(VScroll2, &platform::ScrollBar::change, this,
            [this](int v) { rangeSpinner(false, v); });
    connect(VScroll3, &platform::ScrollBar::change, this, [this](int v) { rangeSpinner(true, v); });

    const char* steps[3] = {"Move", "Rotate", "Scale"};
    const char* stepNames[3] = {"TextOPMove", "TextOPRotate", "TextOPScale"};
    const char* stepTexts[3] = {"0.100", "5.000", "1.100"};
    QLineEdit** stepBoxes[3] = {&TextOPMove, &TextOPRotate, &TextOPScale};
    const int stepLeft = 4 + frameWidth + Gap;
    const int stepLabels = labelWidth({"Move", "Rotate", "Scale"});
    for (int i = 0; i < 3; ++i) {
        label(XZView, steps[i], QRect(stepLeft, 6 + i * RowStep, stepLabels, 18));
        *stepBoxes[i] = box(XZView, stepNames[i], stepTexts[i],
                            QRect(stepLeft + stepLabels, 6 + i * RowStep, BoxWidth, BoxHeight));
    }
    const char* uvLabels[3] = {"U", "V", "Translate"};
    const char* uvTexts[3] = {"", "", "0.100"};
    const int uvLeft = stepLeft + stepLabels + BoxWidth + Gap;
    const int uvLabelWidth = labelWidth({"U", "V", "Translate"});
    for (int i = 0; i < 3; ++i) {
        LabelUV[static_cast<std::size_t>(i)] =
            label(XZView, uvLabels[i], QRect(uvLeft, 6 + i * RowStep, uvLabelWidth, 18));
        TextUV[static_cast<std::size_t>(i)] =
            box(XZView, ("TextUV(" + std::to_string(i) + ")").c_str(), uvTexts[i],
                QRect(uvLeft + uvLabelWidth, 6 + i * RowStep, BoxWidth, BoxHeight));
        LabelUV[static_cast<std::size_t>(i)]->setVisible(false);
        TextUV[static_cast<std::size_t>(i)]->setVisible(false);
    }
}

void GlimraWindow::buildStatusBar()
{
    sbStatusBar = new platform::StatusBar(central_);
    sbStatusBar->setObjectName("sbStatusBar");
    using SB = platform::StatusBar;
    sbStatusBar->addPanel({.widthTwips = 525,
                           .minWidthTwips = 525,
                           .autoSize = SB::Contents,
                           .bevel = SB::NoBevel,
                           .text = "X Ang"});
    sbStatusBar->addPanel({.widthTwips = 450, .alignment = Qt::AlignCenter});
    sbStatusBar->addPanel({.widthTwips = 525,
                           .minWidthTwips = 525,
                           .autoSize = SB::Contents,
                           .bevel = SB::NoBevel,
                           .text = "Y Ang"});
    sbStatusBar->addPanel({.widthTwips = 450, .alignment = Qt::AlignCenter});
    sbStatusBar->addPanel({.widthTwips = 2610, .minWidthTwips = 1440, .autoSize = SB::Spring});
    // A long message (a file's whole path) takes the clock's room first.
    sbStatusBar->addPanel({.widthTwips = 1440,
                           .minWidthTwips = 1440,
                           .autoSize = SB::Contents,
                           .style = SB::Date,
                           .yields = true});
    sbStatusBar->addPanel({.widthTwips = 1440,
                           .minWidthTwips = 1440,
                           .autoSize = SB::Contents,
                           .style = SB::Time,
                           .yields = true});
}

void GlimraWindow::layoutFrame()
{
    const int statusHeight = 18;
    const int w = central_->width();
    const int h = central_->height();
    uppertoolbar->setGeometry(0, 0, w, StripPixels);
    LowerTools->setGeometry(0, StripPixels, w, StripPixels);
    sbStatusBar->setGeometry(0, h - statusHeight, w, statusHeight);
    thirdtb->setGeometry(0, 2 * StripPixels, StripPixels,
                         std::max(0, h - statusHeight - 2 * StripPixels));
    ListView1->raise();
    thirdtb->lower();
    const auto rect = [](const QWidget* c) {
        return PixelRect{c->x(), c->y(), c->width(), c->height()};
    };
    const FrameRects now{rect(ListView1), rect(XYView), rect(OBList), rect(XZView)};
    const FrameRects r =
        ViewerFrameLayout({w, h, StripPixels, StripPixels, StripPixels, statusHeight}, now);
    const auto place = [](QWidget* c, const PixelRect& p) {
        c->setGeometry(p.left, p.top, p.width, p.height);
    };
    place(ListView1, r.listView1);
    place(XYView, r.xyView);
    place(OBList, r.obList);
    place(XZView, r.xzView);
    fitBrowserColumns();
}

void GlimraWindow::fitBrowserColumns()
{
    // Only the polygon list has a column of names that can give way.
    QTreeView* rows = OBList->detailsView();
    QHeaderView* header = rows->header();
    if (m_.BrowserMode != 1 || header->count() != 4)
        return;
    // Back to its fitted width first: a larger window gives the room back.
    OBList->setColumnWidthTwips(
        2, browserRows_->headerData(2, Qt::Horizontal, platform::WidthTwipsRole).toInt());
    // The room with the scroll bar, which a longer list shows.
    const int room = rows->width() - 2 * rows->frameWidth() -
                     rows->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rows);
    const int others = header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(3);
    const int width = BrowserTextureColumnWidth(room, others, header->sectionSize(2),
                                                header->minimumSectionSize());
    if (width != header->sectionSize(2))
        header->resizeSection(2, width);
}

void GlimraWindow::keyPressEvent(QKeyEvent* event)
{
    // Form_KeyDown: Up and Down move the model nearer or away; every key draws the view anew.
    WindowKeyDown(m_, platform::vbKeyCode(event));
    if (glView)
        glView->RedrawView();
    QMainWindow::keyPressEvent(event);
}

void GlimraWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutFrame();
}

void GlimraWindow::closeEvent(QCloseEvent* event)
{
    if (ViewerConfirmDiscard()) {
        event->ignore();
        return;
    }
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

bool GlimraWindow::ViewerConfirmDiscard()
{
    if (!m_.Modified)
        return false;
    return platform::MsgBox("File has not been saved yet. Do you really want to do this?",
                            platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
                            "Warning", this) == platform::vbNo;
}

void GlimraWindow::ShowViewerStatus(const std::string& text, int kind)
{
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

void GlimraWindow::UpdateButtons()
{
    commands->refresh();
}

void GlimraWindow::RenderAll()
{
    if (glView)
        glView->Render();
    InitializeListV();
}

bool GlimraWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Text2 || watched == Text3) && event->type() == QEvent::FocusOut) {
        // Another window taking the focus (the error box of the check itself) is no leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            applyRange(watched == Text3);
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
        ShowAngles();
        return true;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        XYView->setFocus();
        DragMouseDown(drag_, platform::vbButton(mouse->button()),
                      platform::vbShift(mouse->modifiers()), mouse->position().x(),
                      mouse->position().y());
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        bool showAngles = false;
        if (DragMouseMove(drag_, m_, platform::vbButton(mouse->buttons()), mouse->position().x(),
                          mouse->position().y(), showAngles) == ViewAction::Redraw)
            redraw();
        if (showAngles)
            ShowAngles();
        return true;
    }
    case QEvent::MouseButtonRelease:
        DragMouseUp(drag_, platform::vbButton(static_cast<QMouseEvent*>(event)->button()));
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
        const int r = infoRows_->add(QString::fromStdString(row[0]));
        for (std::size_t c = 1; c < row.size(); ++c)
            infoRows_->setSubItem(r, static_cast<int>(c), QString::fromStdString(row[c]));
    }
}

void GlimraWindow::InitBrowser()
{
    const BrowserContent content = BuildBrowser(m_);
    std::vector<platform::Column> columns;
    for (const auto& c : content.columns)
        columns.push_back({QString::fromStdString(c.text), c.widthTwips,
                           c.align == ColumnAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft});
    browserRows_->setColumns(columns);
    browserRows_->clear();
    for (const auto& row : content.rows) {
        const int r = browserRows_->add(QString::fromStdString(row[0]));
        for (int c = 1; c < 4; ++c)
            browserRows_->setSubItem(r, c,
                                     QString::fromStdString(row[static_cast<std::size_t>(c)]));
    }
    fitBrowserColumns();
    OBList->selectRow(content.selectedRow);
    if (content.fillUVBoxes) {
        TextUV[0]->setText(QString::fromStdString(content.uBox));
        TextUV[1]->setText(QString::fromStdString(content.vBox));
    }
}

void GlimraWindow::ShowTextureRange()
{
    RangeUpdating = true;
    Text3->setText(QString::number(m_.TextureCount));
    VScroll3->setValue(m_.TextureCount);
    Text2->setText(QString::number(m_.FirstTexture));
    VScroll2->setValue(m_.FirstTexture);
    RangeUpdating = false;
}

void GlimraWindow::reloadTextures()
{
    if (glView)
        glView->getdatex(settings_.textures);
}

void GlimraWindow::applyRange(bool count)
{
    if (RangeUpdating)
        return;
    const std::string text = (count ? Text3 : Text2)->text().toStdString();
    const RangeOutcome out =
        count ? ApplyTextureCountText(m_, text) : ApplyFirstTextureText(m_, text);
    if (out.tooLow) {
        support::ShowError(ctx_, {"", std::string(TooLowHeader), std::string(TooLowMessage)});
        Text3->setText(QString::fromStdString(out.countBoxText));
    }
    if (!out.checked)
        return;
    ShowTextureRange();
    InitializeListV();
    if (out.reloadTextures) {
        reloadTextures();
        RenderAll();
        refreshAlignment();
    }
    commands->refresh();
}

void GlimraWindow::rangeSpinner(bool count, int value)
{
    // While the program writes the range the box holds the model's value already, also one the
    // spinner's range cannot take (a count above 19 read from a file).
    if (RangeUpdating)
        return;
    QLineEdit* text = count ? Text3 : Text2;
    if (text->text() != QString::number(value))
        text->setText(QString::number(value));
    applyRange(count);
}

void GlimraWindow::OpenModel(const std::string& fileName)
{
    const auto read = ViewerReadPolFile(m_, fileName);
    if (!read.ok()) {
        ShowViewerStatus(read.error(), -1);
    } else {
        ShowViewerStatus("Successfully opened file.", 1);
        setWindowTitle(QString::fromStdString(m_.Caption));
        const std::string bad = BadColorReport(m_);
        if (!bad.empty())
            support::ShowError(ctx_, {"xxx", "Error", bad});
    }
    reloadTextures();
    RenderAll();
    InitBrowser();
    ShowTextureRange();
    // An open alignment window shows the new model's current polygon, not the last one's.
    refreshAlignment();
    commands->refresh();
}

void GlimraWindow::FileOpen()
{
    ShowViewerStatus("", 0);
    if (ViewerConfirmDiscard())
        return;
    platform::FileDialogRequest request;
    request.filter = "ZEZAZUDA Polymodel Files (*.pol)|*.pol|All Files (*.*)|*.*";
    request.filterIndex = 1;
    request.initialDir = support::ReadIni(settings_.kobalDir, "descent.ini", "Directories", "HMEL");
    request.fileMustExist = true;
    const auto chosen = platform::dialogs().fileDialog(this, request);
    if (!chosen)
        return;
    OpenModel(*chosen);
}

void GlimraWindow::Save()
{
    const auto saved = SaveTextureChanges(m_, m_.ModelFileName);
    if (saved.ok()) {
        ShowViewerStatus("Saved texture changes.", 1);
    } else {
        // The status line alone is cut at the first size and easily missed: the work is not
        // in the file, so the user is told in a box as well.
        ShowViewerStatus(saved.error(), -1);
        support::ShowError(ctx_, {"", std::string(SaveRefusedHeader), saved.error()});
    }
    commands->refresh();
}

void GlimraWindow::ToggleDisplay(int icon)
{
    bool* field = icon == 7   ? &flags_.ViewIndicator
                  : icon == 8 ? &flags_.ViewPoints
                  : icon == 9 ? &flags_.ViewLines
                              : &flags_.ViewTextured;
    *field = !*field;
    if (icon == 10 && *field)
        reloadTextures();
    RenderAll();
    const char* keys[4] = {nullptr, "Points", "Lines", "Textured"};
    if (icon >= 8 && icon <= 10)
        writeViewFlag(keys[icon - 7], *field);
}

void GlimraWindow::ShowPreset(int index)
{
    if (!ApplyViewPreset(m_, index))
        return;
    if (glView)
        glView->RedrawView();
    UpdateButtons();
    ShowAngles();
}

void GlimraWindow::TextureAlignment()
{
    // The corner list opens even without polygons; the window and the corner tools need one, and
    // closing the window returns to the polygon list.
    m_.BrowserMode = 3;
    InitBrowser();
    ViewerShowAlignmentView(*this);
    commands->refresh();
}

void GlimraWindow::PointBar(int index)
{
    ShowViewerStatus("", 0);
    const ToolOutcome out = PointBarCommand(m_, index, TextUV[2]->text().toStdString());
    if (out.changed) {
        refreshAlignment();
        RenderAll();
    }
    if (!out.status.empty())
        ShowViewerStatus(out.status, out.kind);
    InitBrowser();
    commands->refresh();
}

void GlimraWindow::WholeTextureBar(int index)
{
    ShowViewerStatus("", 0);
    const ToolOutcome out =
        WholeTextureCommand(m_, index,
                            {TextOPMove->text().toStdString(), TextOPRotate->text().toStdString(),
                             TextOPScale->text().toStdString()});
    if (out.changed) {
        RenderAll();
        refreshAlignment();
    }
    if (!out.status.empty())
        ShowViewerStatus(out.status, out.kind);
    commands->refresh();
}

void GlimraWindow::refreshAlignment()
{
    if (auto* w = viewerAlignmentWindow(*this); w && m_.AlignWindowOpen)
        w->RefreshDisplay();
}

} // namespace corvane::glimra
