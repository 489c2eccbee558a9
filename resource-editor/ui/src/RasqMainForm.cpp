#include "corvane/rasq/ui/RasqMainForm.h"

#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/SplitterBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TreeNodesModel.h"
#include "corvane/platform/TreeView.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/platform/VbEvents.h"
#include "corvane/rasq/ElementPreview.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/AssistantPages.h"
#include "corvane/rasq/ui/ElementPages.h"
#include "corvane/rasq/ui/ExplorerContent.h"
#include "corvane/rasq/ui/HMEditor.h"
#include "corvane/rasq/ui/Launch.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/rasq/ui/PropertySheets.h"
#include "corvane/rasq/ui/StartupRules.h"
#include "corvane/support/About.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>

#include <filesystem>

namespace corvane::rasq::ui {

namespace {

int px(double twips)
{
    return platform::twipsToPixels(twips);
}

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string id(Cmd c)
{
    return commandEntry(c).name[0] ? commandEntry(c).name
                                   : "HIcon" + std::to_string(commandEntry(c).toolbar);
}

const char* const KobalIni = "kobal.ini";
const char* const PositionKey = "ZIVERIVE32";
// The model the embedded preview shows; set-up leaves a blank one there.
const char* const EmbeddedModelFile = "c:\\temppol4.pol";

} // namespace

RasqMainForm::RasqMainForm(RasqProgram& program, std::vector<std::string> commandLine,
                           QWidget* parent)
    : QMainWindow(parent), AssistantPages(program.context), program_(program),
      commandLine_(std::move(commandLine))
{
    setObjectName("RasqMainForm");
    setWindowTitle("Corvane ZIVERIVE32 - Resource Explorer");
    const auto& v = program_.context.lib;
    if (!v.KobalDir.empty() && !v.DescDir.empty())
        pictures = ElementPictures(pictureCacheDir(v.KobalDir, v.DescDir, v.DescData));
    seams.showElementPreview = [](RasqMainForm& w) { return w.showFieldPreview(); };
    seams.editElement = [](RasqMainForm& w) {
        if (EditCurrentElement(w.program_, &w, w.seams.showOptions))
            w.showFieldPreview(); // the fields may have changed under the preview lines
    };
    seams.otherCommand = [](RasqMainForm& w, Cmd) { support::NotImplemented(w.program_.context); };
    createControls();
    createCommands();
}

RasqMainForm::~RasqMainForm() = default;

void RasqMainForm::createControls()
{
    client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);
    client->setMouseTracking(true);
    client->installEventFilter(this);

    HIcons = new platform::PictureButtonBar(client);
    // The toolbar's frame stands 12 twips off the icon's top left and 13 off its bottom right.
    HIcons->setFrameRule({.left = 12, .top = 12, .right = 13, .bottom = 13, .bottomShift = 8});
    for (const auto& t : toolbarTable()) {
        auto* b = HIcons->add(t.index, 0, 0, ToolbarButtonSize, ToolbarButtonSize);
        b->setObjectName(QString("HIcon%1").arg(t.index));
        b->setPictures(toolbarPicture(t.index, true), toolbarPicture(t.index, false));
        b->setToolTip(t.toolTip);
        b->setQuickHelp(t.quickHelp);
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

    splitter = new platform::SplitterBar(client, platform::SplitterBar::Vertical);
    splitter->grabArea()->setObjectName("imgSplitter");
    splitter->dragBar()->setObjectName("picSplitter");
    splitter->setDragBarColor(QColor(128, 128, 128));
    splitter->setDragBarRule(
        [](const QRect& g) { return QRect(g.x(), g.y(), g.width() / 2, g.height() - 20); });
    splitter->setLimitsRule([this] { return platform::SplitterLimits{0, windowWidthTwips()}; });
    connect(splitter, &platform::SplitterBar::released, this, [this](int x) {
        double position = x;
        SizeControls(position);
    });

    HAM_Preview = new QFrame(client);
    HAM_Preview->setObjectName("HAM_Preview");
    HAM_Preview->setMouseTracking(true);
    HAM_Preview->installEventFilter(this);
    const int tops[] = {0, 240, 420, 600, 780};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(HAM_Preview);
        l->setObjectName(QString("LabelLT%1").arg(i));
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(px(60), px(tops[i]), px(i == 0 ? 19995 : 20000), px(195) + 1);
        QFont f("Tahoma");
        f.setPointSizeF(8.25);
        f.setBold(i == 0);
        l->setFont(f);
        LabelLT[static_cast<std::size_t>(i)] = l;
    }
    PIcons = new platform::PictureButtonBar(HAM_Preview);
    for (const auto& p : PreviewButtons) {
        auto* b = PIcons->add(p.index, 0, p.index == 0 ? 12 : 452, 350, 350);
        b->setObjectName(QString("PIcon%1").arg(p.index));
        b->setPictures(previewButtonPicture(p.index));
        b->setToolTip(p.toolTip);
        b->setQuickHelp(p.quickHelp);
        b->hide();
        keyboardButton(b);
        PIcon[static_cast<std::size_t>(p.index)] = b;
    }
    connect(PIcons, &platform::PictureButtonBar::quickHelp, this,
            [this](const QString& text) { MainStatus->setText(1, text); });
    connect(PIcons, &platform::PictureButtonBar::clicked, this, [this](int i) { PIcon_Click(i); });

    MainStatus = new platform::StatusBar(this);
    MainStatus->setObjectName("MainStatus");
    MainStatus->addPanel(
        {.widthTwips = 3135, .minWidthTwips = 3135, .autoSize = platform::StatusBar::Spring});
    MainStatus->addPanel({.widthTwips = 3135, .minWidthTwips = 1440});
    MainStatus->addPanel({.widthTwips = 2880, .minWidthTwips = 1440});
    MainStatus->setFixedHeight(px(StatusBarHeight) + 4);
    statusBar()->addWidget(MainStatus, 1);
    statusBar()->setSizeGripEnabled(false);
}

void RasqMainForm::createCommands()
{
    std::vector<platform::Command> commands;
    for (const auto& entry : commandTable()) {
        platform::Command c;
        c.id = id(entry.id);
        c.caption = entry.caption;
        c.shortcut = entry.shortcut;
        c.startsVisible = !entry.hidden;
        if (entry.toolbar >= 0) {
            const auto& t = toolbarTable()[static_cast<std::size_t>(entry.toolbar)];
            c.tooltip = t.toolTip;
            c.quickHelp = t.quickHelp;
        }
        const Cmd which = entry.id;
        if (governedBySelection(which))
            c.enabled = [this, which] { return states_.enabledOf(which); };
        if (which == Cmd::ElementAddInsert)
            c.visible = [this] { return insertVisible_; };
        c.action = [this, which] { runCommand(which); };
        commands.push_back(std::move(c));
    }
    // The preview menu's items carry their check marks as ISOInitMenu last read them.
    for (std::size_t i = 0; i < PreviewFlagItems.size(); ++i)
        commands.push_back({.id = PreviewFlagItems[i].name,
                            .caption = PreviewFlagItems[i].caption,
                            .checked = [this, i] { return previewMarks_.flags[i]; },
                            .action = [this, i] { MenuISOFlag_Click(i); }});
    for (int i = 0; i < static_cast<int>(PreviewBackgrounds.size()); ++i)
        commands.push_back(
            {.id = platform::arrayName("MenuISOBKColor", i),
             .caption = PreviewBackgrounds[static_cast<std::size_t>(i)],
             .checked = [this, i] { return previewMarks_.background == i; },
             .action = [this, i] { MenuISOBKColor_Click(static_cast<std::int16_t>(i)); }});
    for (int i = 0; i < static_cast<int>(PreviewTextureSets.size()); ++i)
        commands.push_back(
            {.id = platform::arrayName("MenuISOTextureSet", i),
             .caption = PreviewTextureSets[static_cast<std::size_t>(i)],
             .checked = [this, i] { return previewMarks_.textureSet == i; },
             .action = [this, i] { MenuISOTextureSet_Click(static_cast<std::int16_t>(i)); }});
    commands_ = new platform::CommandTable(this, std::move(commands));

    using platform::item;
    using platform::menu;
    using platform::separator;
    using platform::Shown;
    using platform::twin;
    auto menuOf = [](Menu m) {
        std::vector<platform::MenuEntry> entries;
        for (const auto& entry : commandTable()) {
            if (entry.menu != m)
                continue;
            if (*entry.separatorBefore)
                entries.push_back(separator(entry.separatorBefore));
            entries.push_back(item(entry.name));
            // The original's menus give these the access key of an item above on purpose.
            const std::string name = entry.name;
            entries.back().sharesAccessKey = name == "MenuFileVornel" || name == "MenuExtrasGlimra";
        }
        return entries;
    };
    auto element = menuOf(Menu::Element);
    for (auto& e : element)
        if (e.name == "MenuElementAddRoot")
            e = menu("MenuElementAddRoot", "&Add...", menuOf(Menu::ElementAdd));
    // Pathling Help, the manual, then the Internet pages above the About box's separator.
    auto help = menuOf(Menu::Help);
    const auto beforeAbout = help.end() - 2;
    help.insert(beforeAbout, {separator("MenuHelpBlank2"),
                              menu("MenuInternet", "Internet", menuOf(Menu::Internet))});

    std::vector<platform::MenuEntry> popup;
    const auto shownTwin = [this](Cmd c) {
        const auto& entry = commandEntry(c);
        if (c == Cmd::FileZezaZuda || c == Cmd::FileVornel) {
            auto t = twin(entry.popupName, entry.name, entry.popupCaption);
            t.visible = [this] { return popupOutsideEditors_; };
            return t;
        }
        return twin(entry.popupName, entry.name, entry.popupCaption,
                    c == Cmd::FileNew || c == Cmd::FileOpen ? Shown::AsCommand
                                                            : Shown::WhileEnabled);
    };
    const auto anyShown = [this](std::initializer_list<Cmd> cs) {
        return [this, cs = std::vector<Cmd>(cs)] {
            for (Cmd c : cs) {
                if ((c == Cmd::FileZezaZuda || c == Cmd::FileVornel)
                        ? popupOutsideEditors_
                        : commandEnabled(c) && commandVisible(c))
                    return true;
            }
            return false;
        };
    };
    for (const auto& p : popupOrder()) {
        if (p.command != Cmd::Count) {
            popup.push_back(shownTwin(p.command));
            continue;
        }
        const std::string name = p.separatorName;
        if (name == "MenuRBlank0")
            popup.push_back(
                separator(name, anyShown({Cmd::ElementAdd, Cmd::ElementAddInsert,
                                          Cmd::ElementAddReplace, Cmd::ElementImport})));
        else if (name == "MenuRBlank1")
            popup.push_back(separator(
                name, anyShown({Cmd::ElementDetails, Cmd::ElementEdit, Cmd::ElementExtract,
                                Cmd::ElementAdd, Cmd::ElementImport, Cmd::ExtrasQuib})));
        else
            popup.push_back(separator(name, anyShown({Cmd::ExtrasQuib, Cmd::ExtrasTrellon,
                                                      Cmd::FileZezaZuda, Cmd::FileVornel})));
    }

    std::vector<platform::MenuEntry> flags, backgrounds, textureSets;
    for (const auto& f : PreviewFlagItems)
        flags.push_back(item(f.name));
    for (int i = 0; i < static_cast<int>(PreviewBackgrounds.size()); ++i)
        backgrounds.push_back(item(platform::arrayName("MenuISOBKColor", i)));
    for (int i = 0; i < static_cast<int>(PreviewTextureSets.size()); ++i)
        textureSets.push_back(item(platform::arrayName("MenuISOTextureSet", i)));
    auto preview = flags;
    preview.push_back(separator("mnuSeparator2"));
    preview.push_back(menu("mnuBGColor", "Background", backgrounds));
    preview.push_back(separator("mnuSeparator"));
    preview.push_back(menu("MenuISOPallette", "Pallette", textureSets));

    commands_->fillMenuBar(*menuBar(), {menu("MenuFile", "&File", menuOf(Menu::File)),
                                        menu("MenuElement", "&Element", element),
                                        menu("MenuExtras", "E&xtras", menuOf(Menu::Extras)),
                                        menu("MenuHelp", "&Help", help),
                                        platform::hiddenMenu("MenuR", "RightClick", popup),
                                        platform::hiddenMenu("ISO_Color", "ISO Color", preview)});
    MenuR = commands_->menu("MenuR");

    for (const auto& t : toolbarTable())
        HIcons->bindCommand(t.index, *commands_, id(t.command));
    connect(commands_, &platform::CommandTable::quickHelp, this, [this](const QString& text) {
        if (!text.isEmpty())
            MainStatus->setText(1, text);
    });
}

int RasqMainForm::windowWidthTwips() const
{
    return outerFromClient(0, 0, client->width(), client->height() + statusBar()->height()).width;
}

int RasqMainForm::windowHeightTwips() const
{
    return outerFromClient(0, 0, client->width(), client->height() + statusBar()->height()).height;
}

void RasqMainForm::place(QWidget* w, const TwipsRect& r)
{
    w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
}

void RasqMainForm::applyLayout()
{
    place(HAM_Blocks, layout.blocks);
    splitter->setGrabGeometryTwips(layout.splitter.left, layout.splitter.top, layout.splitter.width,
                                   layout.splitter.height);
    place(HAM_Elements, layout.elements);
    place(HAM_Preview, layout.preview);
    if (layout.progressWidth > 0) {
        wwbar->setGeometry(px(ProgressLeft), px(ProgressBarTop), px(layout.progressWidth),
                           px(ProgressBarHeight));
        wwlabel->setGeometry(px(ProgressLeft), px(ProgressLabelTop), px(layout.progressWidth),
                             px(ProgressLabelHeight));
    }
    for (auto* b : PIcon)
        b->move(px(layout.previewButtonsLeft), b->y());
}

void RasqMainForm::load()
{
    // The designed size, for a first start without a stored position.
    resize(px(12600), px(9000));
    support::RestorePosition(program_.context, this, PositionKey);
    InitImageLists();
    for (int i = 0; i < 15; ++i)
        place(HIcon[static_cast<std::size_t>(i)], toolbarButton(i));
    wwbar->move(px(ProgressLeft), wwbar->y());
    wwlabel->move(wwbar->x(), wwlabel->y());
    // The smallest outer size the layout allows, as a client size.
    setMinimumSize(px(MinWindowWidth - 2 * FrameSide),
                   px(MinWindowHeight - FrameTop - FrameSide) + menuBar()->sizeHint().height());
    MarkViewButton();
    ISOInitMenu();
    MainStatus->setText(3, qs("V" + program_.context.lib.VersionText));
    double x = StartSplitter;
    SizeControls(x);
    UpdateCommands("", 0);
    commandLine();
    ProgressEnd();
    support::ApplyFont(this);
    // The keyboard starts in the tree, not on the toolbar's first icon.
    HAM_Blocks->setFocus();
}

void RasqMainForm::commandLine()
{
    const auto line = parseCommandLine(commandLine_);
    program_.MultiplayerProtection = line.multiplayerProtection;
    if (line.path.empty())
        return;
    std::string path = line.path;
    // A relative host path names a file of the directory the program was started in.
    if (path[0] != '/' && !(path.size() > 1 && path[1] == ':')) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(path, ec);
        if (!ec && std::filesystem::is_regular_file(absolute, ec))
            path = absolute.string();
    }
    if (!support::FileExists(path)) {
        support::ShowError(program_.context,
                           {"xxx", "File not found ",
                            "File " + line.path + " could not be found. Ignoring command-line."});
        return;
    }
    if (support::LowerLetters(path).find(".hog") != std::string::npos) {
        std::string dir, name;
        support::SplitPath(path, dir, name);
        if (!program_.enterFile(dir, name))
            return;
    } else {
        program_.enterSingleFile(path);
    }
    program_.WelcomeAtStart = false;
    Assistent(10);
}

void RasqMainForm::InitImageLists()
{
    Root16->clear();
    Root32->clear();
    for (int g = 1; g <= 16; ++g) {
        Root32->add(groupPicture(g, 32));
        Root16->add(groupPicture(g, 16));
    }
    Root32->add(filePicture(32));
    Root16->add(filePicture(16));
}

void RasqMainForm::SizeControls(double& x)
{
    support::WriteIni(program_.context.lib.KobalDir, KobalIni, "ZIVERIVE32", "Splitter",
                      std::to_string(static_cast<long long>(x)));
    ui::SizeControls(layout, x, windowWidthTwips());
    applyLayout();
}

void RasqMainForm::formResize()
{
    if (isMinimized() || !client)
        return;
    const auto stored =
        support::ReadIni(program_.context.lib.KobalDir, KobalIni, "ZIVERIVE32", "Splitter");
    const double passed = resizeLayout(layout, windowWidthTwips(), windowHeightTwips(), stored);
    support::WriteIni(program_.context.lib.KobalDir, KobalIni, "ZIVERIVE32", "Splitter",
                      std::to_string(static_cast<long long>(passed)));
    applyLayout();
    TI_Adapt();
}

void RasqMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    formResize();
}

void RasqMainForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The embedded preview is a window of its own: it follows when this one moves.
    TI_Adapt();
}

void RasqMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        formResize();
}

std::string RasqMainForm::previewHandle()
{
    return std::to_string(static_cast<unsigned long long>(winId()));
}

void RasqMainForm::TI_Adapt()
{
    if (!PreviewShown) {
        for (auto* b : PIcon)
            b->hide();
        return;
    }
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    const auto outer = outerFromClient(origin.x(), origin.y(), client->width(),
                                       client->height() + statusBar()->height());
    const auto square = previewSquare(outer, statusBar()->height() * platform::TwipsPerPixel,
                                      platform::TwipsPerPixel, platform::TwipsPerPixel);
    support::PreviewCommand(program_.context, 501, static_cast<std::int16_t>(square.x),
                            static_cast<std::int16_t>(square.y), square.width,
                            static_cast<std::int16_t>(square.height));
    for (auto* b : PIcon)
        b->show();
}

void RasqMainForm::closeEvent(QCloseEvent* event)
{
    if (!unloaded_) {
        unloaded_ = true;
        support::SavePosition(program_.context, this, PositionKey);
        support::StopPreview(program_.context);
    }
    event->accept();
    QApplication::quit();
}

bool RasqMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == client) {
            ClearIconHover();
        } else if (watched == HAM_Preview) {
            PIcons->hideFrame();
            if (!Busy)
                ProgressEnd();
        }
    }
    // The picture buttons show their frame while they have the keyboard's focus, as while the
    // pointer is over them.
    auto* button = qobject_cast<platform::PictureButton*>(watched);
    if (button && event->type() == QEvent::FocusOut)
        (button->parentWidget() == client ? HIcons : PIcons)->hideFrame();
    return QMainWindow::eventFilter(watched, event);
}

void RasqMainForm::keyboardButton(platform::PictureButton* b)
{
    b->setFocusPolicy(Qt::TabFocus);
    b->installEventFilter(this);
}

// ---- Progress and status ----

void RasqMainForm::ProgressStart(const std::string& text)
{
    Busy = true;
    wwlabel->setText(qs(text));
    MainStatus->setText(1, qs(text + "..."));
    wwlabel->show();
    wwbar->setRange(0, 666);
    wwbar->setValue(0);
    wwbar->show();
}

void RasqMainForm::ProgressStep(std::int16_t value, std::int16_t& max)
{
    Busy = true;
    if (max < 1)
        max = 1;
    wwbar->setRange(0, max);
    wwbar->setValue(value);
}

void RasqMainForm::ProgressEnd()
{
    Busy = false;
    wwbar->setRange(0, 666);
    wwbar->setValue(666);
    wwbar->hide();
    wwlabel->setText({});
    wwlabel->hide();
    MainStatus->setText(1, "Ready");
}

// ---- Tree and list ----

void RasqMainForm::Assistent(std::int16_t screen)
{
    auto& s = program_.state();
    const std::int16_t remembered = s.CurrentFile;
    const std::string firstPath = s.Files[0].Path;
    RunAssistant(program_, *this, screen);
    if (screen == 11 || screen == 20)
        return;
    HAM_Blocks->setImageList(Root16);
    treeNodes->clear();
    if (s.FileCount <= 0)
        return;
    const auto nodes = buildTreeNodes(s, remembered);
    for (const auto& n : nodes)
        treeNodes->add(qs(n.parentKey), qs(n.key), qs(n.text), n.picture);
    for (const auto& n : nodes)
        if (n.scrollTo)
            HAM_Blocks->ensureVisible(qs(n.key));
    if (s.Files[0].Path != firstPath || s.FileListChanged) {
        s.FileListChanged = false;
        if (s.FileCount > 1) {
            s.CurrentFile = 0;
            program_.TreeLevel = -1;
        } else {
            s.CurrentFile = 1;
            program_.TreeLevel = 0;
        }
        UpdateCommands("", 0);
        HAM_Blocks_NodeClick(HAM_Blocks->selectedKey().toStdString());
    }
    if (const auto* f = s.currentFile())
        commands_->setEnabled(id(Cmd::FileVornel), f->HogOffset == 0);
}

bool RasqMainForm::showFieldPreview()
{
    const int row = HAM_Elements->selectedRow();
    const std::string description =
        row >= 0 ? listItems->cellText(row, 1).toStdString() : std::string();
    std::array<std::string, 5> labels;
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i] = LabelLT[i]->text().toStdString();
    bool shown = PreviewShown;
    auto& ctx = program_.context;
    const bool result = ShowElementPreview(
        program_.state(), description, labels, shown, EmbeddedModelFile,
        [&ctx](int command, int o1, int o2, int o3, int o4) {
            support::PreviewCommand(ctx, static_cast<std::int16_t>(command),
                                    static_cast<std::int16_t>(o1), static_cast<std::int16_t>(o2),
                                    o3, static_cast<std::int16_t>(o4));
        });
    for (std::size_t i = 0; i < labels.size(); ++i)
        LabelLT[i]->setText(QString::fromStdString(labels[i]));
    if (!result)
        for (auto* b : PIcon)
            b->hide();
    return result;
}

void RasqMainForm::hideElementPreview(bool clearShown)
{
    if (clearShown)
        PreviewShown = false;
    support::PreviewCommand(program_.context, 501, 0, 0, 0, 0);
    for (auto* l : LabelLT)
        l->clear();
    for (auto* b : PIcon)
        b->hide();
}

void RasqMainForm::HAM_Blocks_NodeClick(const std::string& key)
{
    if (Busy)
        return;
    Busy = true;
    auto& s = program_.state();
    const std::int16_t before = s.CurrentFile;
    std::int16_t file = 0, code = 0;
    ParseNodeKey(key, file, code);
    s.CurrentFile = file;
    s.CurrentBlock = code;
    if (code != CodeHog && s.CurrentFile != before && s.currentFile())
        InitRasq(s, *s.currentFile());
    states_.enabled[static_cast<std::size_t>(Cmd::ElementAddInsert)] = false;
    commands_->refresh();
    if (code > s.NumBlocks) {
        Busy = false;
        return;
    }
    HAM_Elements->hide();
    listItems->clear();
    MainStatus->setText(2, {});
    program_.TreeLevel = code;
    const bool analysis = code >= CodeErrors && code <= CodeRobots;
    switch (code) {
    case CodeFile:
    case CodeAdvanced:
        ListFileBlocks();
        break;
    case CodeHog:
        ListArchiveFiles();
        break;
    case CodeRobots:
    case CodeOthers:
    case CodeErrors:
        if (code == CodeRobots)
            ListReplacedRobots();
        else if (code == CodeOthers)
            ListOtherModels();
        else
            ListErrors();
        HIcon_Click(11);
        break;
    default:
        if (code > 0)
            ListBlockElements();
        break;
    }
    for (Cmd c : {Cmd::ViewLargeIcons, Cmd::ViewSmallIcons, Cmd::ViewList})
        commands_->setEnabled(id(c), !analysis);
    HAM_Elements->show();
    ProgressEnd();
    Busy = false;
    hideElementPreview(true);
}

void RasqMainForm::fillList(const std::vector<ListColumn>& columns,
                            const std::vector<ListRow>& rows)
{
    std::vector<platform::Column> cols;
    for (const auto& c : columns)
        cols.push_back({qs(c.caption), c.widthTwips});
    listItems->setColumns(cols);
    listItems->clear();
    for (const auto& r : rows) {
        const int row = listItems->add(qs(r.text), r.picture);
        for (std::size_t c = 0; c < r.cells.size(); ++c)
            listItems->setSubItem(row, static_cast<int>(c) + 1, qs(r.cells[c]));
    }
}

void RasqMainForm::ListArchiveFiles()
{
    HAM_Elements->hide();
    ProgressStart("Initializing HOG");
    UpdateCommands("HOG", 0);
    HAM_Elements->setIcons(Root32);
    HAM_Elements->setSmallIcons(Root16);
    fillList(standardColumns(), archiveRows(program_.state()));
    HAM_Elements->show();
}

void RasqMainForm::ListFileBlocks()
{
    HAM_Elements->hide();
    ProgressStart("Loading images");
    UpdateCommands("File", 0);
    HAM_Elements->setIcons(Root32);
    HAM_Elements->setSmallIcons(Root16);
    fillList(standardColumns(), fileBlockRows(program_.state()));
    HAM_Elements->show();
}

void RasqMainForm::ListBlockElements()
{
    auto& s = program_.state();
    const int b = s.CurrentBlock;
    if (b < 1 || b > s.NumBlocks)
        return;
    HAM_Elements->hide();
    ProgressStart("Loading images");
    UpdateCommands("Block", static_cast<std::int16_t>(b));
    HAM_Elements->setIcons(Root32);
    HAM_Elements->setSmallIcons(Root16);
    Elms32->clear();
    Elms16->clear();
    const auto& block = s.Blocks[static_cast<std::size_t>(b - 1)];
    const auto numbers = elementPictureNumbers(s, b);
    std::int16_t n = static_cast<std::int16_t>(numbers.size()) - 1;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        Elms32->add(pictures.ElementPicture(block, numbers[i], 32));
        Elms16->add(pictures.ElementPicture(block, numbers[i], 16));
        ProgressStep(static_cast<std::int16_t>(i), n);
    }
    ProgressStart("Assigning elements");
    HAM_Elements->setIcons(Elms32);
    HAM_Elements->setSmallIcons(Elms16);
    fillList(standardColumns(), blockElementRows(s, b));
    std::int16_t last = static_cast<std::int16_t>(std::max(block.Count - 1, 0));
    ProgressStep(last, last);
    hideElementPreview(false);
    HAM_Elements->show();
}

void RasqMainForm::ListReplacedRobots()
{
    fillList(robotsColumns(), replacedRobotRows(program_.state()));
    Busy = false;
}

void RasqMainForm::ListOtherModels()
{
    fillList(othersColumns(), otherModelRows(program_.state()));
    Busy = false;
}

void RasqMainForm::ListErrors()
{
    fillList(errorsColumns(), errorRows(program_.state()));
    Busy = false;
}

void RasqMainForm::UpdateCommands(const std::string& kind, std::int16_t index)
{
    auto& s = program_.state();
    program_.SelectionKind = kind;
    s.CurrentElement = index;
    SelectionFacts facts;
    facts.kind = kind;
    if (const auto* f = s.currentFile())
        facts.fileKind = f->Kind;
    const int block = kind == "Block" && s.CurrentBlock <= 0 ? index : s.CurrentBlock;
    if (block >= 1 && block <= s.NumBlocks) {
        const auto& b = s.Blocks[static_cast<std::size_t>(block - 1)];
        facts.blockExtension = b.Extension;
        facts.blockHasCount = b.CountOffset != -1;
    }
    facts.treeLevel = program_.TreeLevel;
    facts.fileCount = s.FileCount;
    states_ = commandStates(facts);
    if (states_.insertVisible >= 0)
        insertVisible_ = states_.insertVisible == 1;
    if (kind == "Block" && s.CurrentBlock > 0 && s.CurrentBlock <= s.NumBlocks) {
        program_.SelectionPicture =
            pictures.ElementPicture(s.Blocks[static_cast<std::size_t>(s.CurrentBlock - 1)], -1, 32);
    } else if (kind == "Element" && s.CurrentBlock > 0 && s.CurrentBlock <= s.NumBlocks) {
        const auto& b = s.Blocks[static_cast<std::size_t>(s.CurrentBlock - 1)];
        program_.SelectionPicture =
            pictures.ElementPicture(b, RealElementNumber(s, b, s.CurrentElement), 32);
    }
    if (treeNodes->count() == 0) {
        states_.enabled[static_cast<std::size_t>(Cmd::LevelUp)] = false;
    } else {
        const auto key = MakeNodeKey(s.CurrentFile, program_.TreeLevel);
        HAM_Blocks->selectKey(qs(key));
    }
    commands_->refresh();
}

void RasqMainForm::MarkViewButton()
{
    for (int i = 8; i <= 11; ++i)
        HIcon[static_cast<std::size_t>(i)]->setBorder(i == 8 + HAM_Elements->view());
}

void RasqMainForm::setListView(int mode)
{
    HAM_Elements->setView(mode);
    MarkViewButton();
    ProgressEnd();
}

// ---- List events ----

namespace {

// The selection step's kinds by what the list shows.
const char* listKind(std::int16_t currentBlock)
{
    switch (currentBlock) {
    case CodeAdvanced:
        return "Advanced";
    case CodeErrors:
        return "Errors";
    case CodeOthers:
        return "Others";
    case CodeRobots:
        return "Robots";
    case CodeHog:
        return "HOG";
    case CodeFile:
        return "Block";
    default:
        return "Element";
    }
}

} // namespace

void RasqMainForm::HAM_Elements_ItemClick()
{
    auto& s = program_.state();
    states_.enabled[static_cast<std::size_t>(Cmd::ElementAddInsert)] = false;
    commands_->refresh();
    const int row = HAM_Elements->selectedRow();
    if (HAM_Elements->count() == 0 || row < 0)
        return;
    MainStatus->setText(2, listItems->cellText(row, 1));
    const int i = row + 1;
    const std::string kind = listKind(s.CurrentBlock);
    if (kind == "Element") {
        UpdateCommands(kind, static_cast<std::int16_t>(i - 1));
        insertPosition_ = static_cast<std::int16_t>(i - 1);
    } else {
        UpdateCommands(kind, static_cast<std::int16_t>(i));
    }
    PreviewShown = seams.showElementPreview(*this);
    if (PreviewShown)
        TI_Adapt();
}

void RasqMainForm::HAM_Elements_KeyUp()
{
    HAM_Elements_ItemClick();
    formResize();
}

void RasqMainForm::HAM_Elements_DblClick()
{
    auto& s = program_.state();
    const int row = HAM_Elements->selectedRow();
    if (row < 0)
        return;
    const int i = row + 1;
    if (s.CurrentBlock == CodeHog) {
        if (i > s.FileCount)
            return;
        s.CurrentFile = static_cast<std::int16_t>(i);
        program_.TreeLevel = 0;
        s.CurrentBlock = 0;
        InitRasq(s, *s.currentFile());
        UpdateCommands("Block", static_cast<std::int16_t>(i));
        HAM_Blocks_NodeClick(HAM_Blocks->selectedKey().toStdString());
    } else if (s.CurrentBlock == CodeFile) {
        program_.TreeLevel = static_cast<std::int16_t>(i);
        s.CurrentBlock = static_cast<std::int16_t>(i);
        UpdateCommands("Element", static_cast<std::int16_t>(i));
        HAM_Blocks_NodeClick(HAM_Blocks->selectedKey().toStdString());
    } else if (commandEnabled(Cmd::ElementEdit)) {
        runCommand(Cmd::ElementEdit);
    }
}

void RasqMainForm::HAM_Elements_MouseUp(int button)
{
    HAM_Elements_ItemClick();
    if (button == platform::vbRightButton && !Busy) {
        popupOutsideEditors_ = false;
        ShowPopupMenu();
    }
}

void RasqMainForm::HAM_Blocks_MouseDown(int button)
{
    if (button != platform::vbRightButton || Busy)
        return;
    popupOutsideEditors_ = program_.SelectionKind == "File";
    ShowPopupMenu();
}

void RasqMainForm::ShowPopupMenu()
{
    commands_->popup("MenuR", QCursor::pos());
}

// ---- Commands ----

void RasqMainForm::ClearIconHover()
{
    HIcons->hideFrame();
    PIcons->hideFrame();
    if (!Busy)
        ProgressEnd();
}

// ---- Preview menu and buttons ----

void RasqMainForm::ISOInitMenu()
{
    previewMarks_ = support::ReadPreviewMarks(program_.context.lib.KobalDir);
    commands_->refresh();
}

void RasqMainForm::MenuISOFlag_Click(std::size_t flag)
{
    if (flag >= support::PreviewFlags.size())
        return;
    // Stored first, then set (not toggled) in the preview, so the file stays the reference.
    const std::int16_t v = support::TogglePreviewFlag(program_.context.lib.KobalDir, flag);
    support::PreviewCommand(program_.context, support::PreviewFlags[flag].command, 1, v, 0, 0);
    ISOInitMenu();
}

void RasqMainForm::MenuISOBKColor_Click(std::int16_t index)
{
    support::SetPreviewBkColor(program_.context, index);
    ISOInitMenu();
}

void RasqMainForm::MenuISOTextureSet_Click(std::int16_t index)
{
    support::SetPreviewTextureSet(program_.context, index);
    ISOInitMenu();
}

void RasqMainForm::PIcon_Click(int index)
{
    if (index == 0) {
        ISOInitMenu();
        commands_->popup("ISO_Color", QCursor::pos());
    } else if (index == 1) {
        // The turning lives in the preview alone: a toggle, nothing stored.
        support::PreviewCommand(program_.context, 106, 0, 0, 0, 0);
    }
}

QMenu* RasqMainForm::previewMenu() const
{
    return commands_->menu("ISO_Color");
}

bool RasqMainForm::commandEnabled(Cmd c) const
{
    return commands_->isEnabled(id(c));
}

bool RasqMainForm::commandVisible(Cmd c) const
{
    return commands_->isVisible(id(c));
}

void RasqMainForm::HIcon_Click(int index)
{
    if (index < 0 || index > 14)
        return;
    commands_->run(id(toolbarTable()[static_cast<std::size_t>(index)].command));
}

void RasqMainForm::assistantCommand(const char* status, std::int16_t screen, bool rebuildList)
{
    if (*status)
        ProgressStart(status);
    Assistent(screen);
    if (rebuildList) {
        listItems->clear();
        HAM_Elements->hide();
        // Add and Import also run from a file's block list, which is then shown again.
        if (program_.state().CurrentBlock == CodeFile)
            ListFileBlocks();
        else
            ListBlockElements();
        HAM_Elements->show();
    }
    ProgressEnd();
}

bool RasqMainForm::runCommand(Cmd c)
{
    auto& s = program_.state();
    switch (c) {
    case Cmd::FileNew:
        assistantCommand("", 6, false);
        break;
    case Cmd::FileOpen:
        assistantCommand("", 2, false);
        break;
    case Cmd::FileD2Ham:
        MenuFileD2HAM_Click();
        break;
    case Cmd::FileSaveTmpl:
        // A template is made of the open file; with none open there is nothing to save.
        if (s.currentFile())
            assistantCommand("", 9, false);
        break;
    case Cmd::FileQuit:
        MenuFileQuit_Click();
        break;
    case Cmd::ElementDetails:
        MenuElementDetails_Click();
        ProgressEnd();
        break;
    case Cmd::ElementEdit:
        seams.editElement(*this);
        break;
    case Cmd::ElementExtract:
        assistantCommand("Extracting", 20, false);
        break;
    case Cmd::ElementDelete:
        assistantCommand("Deleting", 22, true);
        break;
    case Cmd::ElementAssign:
        assistantCommand("Preparing assign dialog", 23, true);
        break;
    case Cmd::ElementAdd:
        s.InsertIndex = -1;
        assistantCommand("Adding", 21, true);
        break;
    case Cmd::ElementAddInsert:
        s.InsertIndex = insertPosition_;
        assistantCommand("Adding", 21, true);
        break;
    case Cmd::ElementAddReplace:
        MenuElementAddReplace_Click();
        break;
    case Cmd::ElementImport:
        if (!program_.gameHamFound())
            break;
        assistantCommand("Importing", 24, true);
        break;
    case Cmd::ElementAddRoot: {
        auto* b = HIcon[6];
        if (auto* m = commands_->menu("MenuElementAddRoot"))
            m->popup(b->mapToGlobal(QPoint(b->width() + 2, -2)));
        break;
    }
    case Cmd::ExtrasRefresh:
        MenuExtrasRefresh_Click();
        break;
    case Cmd::HelpAbout:
        support::ShowAbout(program_.context, {}, this);
        ProgressEnd();
        break;
    case Cmd::LevelUp:
        program_.TreeLevel = program_.TreeLevel > 0 ? 0 : -1;
        UpdateCommands(program_.SelectionKind, s.CurrentElement);
        HAM_Blocks_NodeClick(HAM_Blocks->selectedKey().toStdString());
        break;
    case Cmd::ViewLargeIcons:
    case Cmd::ViewSmallIcons:
    case Cmd::ViewList:
    case Cmd::ViewDetails:
        setListView(static_cast<int>(c) - static_cast<int>(Cmd::ViewLargeIcons));
        break;
    case Cmd::InternetZezaZuda:
    case Cmd::InternetKbart:
    case Cmd::InternetCorvane:
    case Cmd::InternetFaq:
    case Cmd::InternetBugs:
    case Cmd::InternetOvnet:
    case Cmd::InternetFanzor:
        ProgressStart("Launching browser");
        support::OpenDocument(commandEntry(c).address);
        ProgressEnd();
        break;
    case Cmd::ExtrasTrellon:
        LaunchModule(*this, "TRELLON32", "Corvane TRELLON32");
        break;
    case Cmd::ExtrasGlimra:
        LaunchModule(*this, "GLIMRA32", "Corvane GLIMRA32");
        break;
    case Cmd::ExtrasQuib:
        MenuExtrasQuib_Click(*this);
        break;
    case Cmd::FileZezaZuda:
        MenuFileZezaZuda_Click(*this);
        break;
    case Cmd::FileVornel:
        MenuFileVornel_Click(*this);
        break;
    case Cmd::Manual:
        MenuManual_Click(*this);
        break;
    default:
        // Replacing, options, help: windows of their own.
        seams.otherCommand(*this, c);
        break;
    }
    return true;
}

void RasqMainForm::MenuElementDetails_Click()
{
    auto& s = program_.state();
    const auto& kind = program_.SelectionKind;
    std::string name;
    PropertySheet sheet;
    if (kind == "File") {
        name = "PropRasqFile";
        sheet = fileSheet(s);
    } else if (kind == "Block") {
        name = "PropRasqBlock";
        sheet = blockSheet(s, s.CurrentElement);
    } else if (kind == "Element") {
        name = "PropRasqElement";
        sheet = elementSheet(s, s.CurrentBlock, s.CurrentElement);
    } else {
        return;
    }
    PropRasqSheet window(name, sheet, program_.SelectionPicture, this);
    platform::dialogs().execWindow(&window, name);
}

void RasqMainForm::MenuFileD2HAM_Click()
{
    const auto& descDir = program_.context.lib.DescDir;
    if (!program_.gameHamFound())
        return;
    program_.enterFile(descDir, "DESCENT2.HAM");
    Assistent(10);
    ProgressEnd();
}

void RasqMainForm::MenuExtrasRefresh_Click()
{
    MarkViewButton();
    ClearIconHover();
    support::StopPreview(program_.context);
    support::SavePosition(program_.context, this, PositionKey);
    support::RestorePosition(program_.context, this, PositionKey);
    support::StartPreview(program_.context, previewHandle());
    // With no file open the parse is skipped and only the tree is rebuilt.
    Assistent(10);
}

void RasqMainForm::MenuFileQuit_Click()
{
    close();
}

// ---- Assistant pages ----

void RasqMainForm::showWelcome()
{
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
    return AssistDelete(program_);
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

void RasqMainForm::MenuElementAddReplace_Click()
{
    auto& s = program_.state();
    ProgressStart("Replacing");
    s.ElementFilePath = AssistChooseAdd(program_, this);
    if (support::IsFilled(s.ElementFilePath))
        ReplaceCurrentElement(program_, s.ElementFilePath);
    listItems->clear();
    HAM_Elements->hide();
    ListBlockElements();
    HAM_Elements->show();
    ProgressEnd();
}

void RasqMainForm::showOpenFile(const std::string& pattern)
{
    OpenRasq page(program_, pattern == "*.hog" ? 4 : 3, this);
    page.load();
    page.setPattern(pattern);
    platform::dialogs().execWindow(&page, "OpenRasq");
}

} // namespace corvane::rasq::ui
