#include "corvane/rasq/ui/Pathling.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/TreeNodesModel.h"
#include "corvane/platform/TreeView.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/platform/VbEvents.h"
#include "corvane/rasq/ui/RasqMain.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace corvane::rasq::ui {

namespace {

using platform::makeControl;
using platform::twipsToPixels;

constexpr int AssistantWidthTwips = 1845;
constexpr int AssistantHeightTwips = 1380;
constexpr int IndexWidthTwips = 4695;
constexpr int IndexHeightTwips = 3195;

std::string descentIni()
{
    return "descent.ini";
}

QPixmap picture(const char* name)
{
    return QPixmap(QString(":/rasq/") + name + ".png");
}

} // namespace

// ---- PathlingIndex ----

PathlingIndex::PathlingIndex(Pathling& assistant, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint), assistant_(&assistant)
{
    setObjectName("PathlingIndex");
    setWindowTitle("Pathling");
    resize(twipsToPixels(IndexWidthTwips), twipsToPixels(IndexHeightTwips));
    CommandBookmark =
        makeControl<QPushButton>(this, "CommandBookmark", {60, 0, 975, 255}, "Bookmarks");
    CommandView = makeControl<QPushButton>(this, "CommandView", {1260, 0, 975, 255}, "View");
    CommandBranch = makeControl<QPushButton>(this, "CommandBranch", {2460, 0, 975, 255}, "Branch");
    CommandHide = makeControl<QPushButton>(this, "CommandHide", {3660, 0, 975, 255}, "Hide");
    TreeView1 = makeControl<platform::TreeView>(this, "TreeView1", {60, 300, 4575, 2835});
    ImageList1 = new platform::ImageList(QSize(16, 16), this);
    for (const char* name : {"topic_book", "topic_open", "topic_page"})
        ImageList1->add(picture(name));
    nodes = new platform::TreeNodesModel(this);
    TreeView1->setNodes(nodes);
    TreeView1->setImageList(ImageList1);
    CommandBookmark->setEnabled(false);
    CommandView->setEnabled(false);
    CommandBranch->setEnabled(false);

    MenuPL = new QMenu(this);
    MenuPL->setObjectName("MenuPL");
    MenuAdd = MenuPL->addAction("&Add Bookmark");
    MenuAdd->setObjectName("MenuAdd");
    MenuDelete = MenuPL->addAction("&Delete Bookmark");
    MenuDelete->setObjectName("MenuDelete");
    MenuPL->addSeparator()->setObjectName("MenuS");
    for (int i = 1; i <= BookmarkSlots; ++i) {
        auto* a = MenuPL->addAction(QString());
        a->setObjectName(QString::fromStdString(platform::arrayName("BM", i)));
        connect(a, &QAction::triggered, this, [this, i] { BM_Click(i); });
        BM[static_cast<std::size_t>(i - 1)] = a;
    }
    connect(MenuAdd, &QAction::triggered, this, [this] { MenuAdd_Click(); });
    connect(MenuDelete, &QAction::triggered, this, [this] { MenuDelete_Click(); });
    connect(CommandBookmark, &QPushButton::clicked, this, [this] {
        prepareBookmarks();
        MenuPL->popup(mapToGlobal(CommandBookmark->geometry().bottomLeft()));
    });
    connect(CommandView, &QPushButton::clicked, this, [this] { View(); });
    connect(CommandBranch, &QPushButton::clicked, this, [this] { Branch(); });
    connect(CommandHide, &QPushButton::clicked, this, [this] { Hide(); });
    connect(TreeView1, &platform::TreeView::nodeClick, this,
            [this](const QString& key) { Select(key.toStdString()); });
    connect(TreeView1, &QTreeView::doubleClicked, this, [this] {
        if (CommandView->isEnabled())
            View();
    });
    connect(TreeView1, &platform::TreeView::keyDown, this, [this](int key, int) {
        if (key == 13 && CommandView->isEnabled())
            View();
    });
    support::ApplyFont(this);
}

const HelpTopic* PathlingIndex::topicOf(const std::string& key) const
{
    for (const auto& t : topics)
        if (t.key == key)
            return &t;
    return nullptr;
}

void PathlingIndex::InitPLXFile(const std::string& dir)
{
    HelpDir = dir;
    nodes->clear();
    topics = ReadHelpIndex(dir);
    for (const auto& t : topics) {
        const QString parent =
            t.parent < 0 ? QString()
                         : QString::fromStdString(topics[static_cast<std::size_t>(t.parent)].key);
        nodes->add(parent, QString::fromStdString(t.key), QString::fromStdString(t.title),
                   t.picture);
    }
    TreeView1->collapseAll();
    CommandBookmark->setEnabled(false);
    CommandView->setEnabled(false);
    CommandBranch->setEnabled(false);
    if (!topics.empty()) {
        TreeView1->selectKey(QString::fromStdString(topics.front().key));
        Select(topics.front().key);
    }
}

void PathlingIndex::Select(const std::string& key)
{
    const auto* t = topicOf(key);
    if (!t)
        return;
    CurrentTopicFile = t->document;
    CurrentTopicTitle = t->title;
    CommandView->setEnabled(support::IsFilled(t->document));
    CommandBranch->setEnabled(nodes->rowCount(nodes->indexOfKey(QString::fromStdString(key))) > 0);
    CommandBookmark->setEnabled(true);
}

void PathlingIndex::View()
{
    if (assistant_)
        assistant_->WAV(2);
    const std::string path = topicWindowsPath(HelpDir, CurrentTopicFile);
    std::string host;
    switch (checkTopic(HelpDir, CurrentTopicFile, &host)) {
    case TopicCheck::Ok:
        if (assistant_ && assistant_->openDocument)
            assistant_->openDocument(host);
        break;
    case TopicCheck::Missing:
        support::ShowError(assistant_->context(),
                           {"", "Help error", "File " + path + " not found."});
        break;
    case TopicCheck::Outside:
    case TopicCheck::NotDocument:
        support::ShowError(
            assistant_->context(),
            {"", "Help error", "File " + path + " is not a document of this help package."});
        break;
    }
}

void PathlingIndex::Branch()
{
    const QString key = TreeView1->selectedKey();
    if (key.isEmpty())
        return;
    const auto i = nodes->indexOfKey(key);
    TreeView1->setExpanded(i, !TreeView1->isExpanded(i));
}

void PathlingIndex::Hide()
{
    hide();
}

void PathlingIndex::prepareBookmarks()
{
    const auto m = bookmarkMenu(assistant_->context(), CurrentTopicTitle);
    MenuAdd->setVisible(m.deleteSlot == 0);
    MenuAdd->setEnabled(m.addEnabled);
    MenuDelete->setVisible(m.deleteSlot != 0);
    MenuDelete->setText(QString::fromStdString(m.deleteCaption));
    deleteSlot_ = m.deleteSlot;
    for (auto* a : BM) {
        a->setVisible(false);
        a->setData(QVariant());
    }
    for (const auto& item : m.items) {
        auto* a = BM[static_cast<std::size_t>(item.slot - 1)];
        a->setVisible(true);
        a->setEnabled(true);
        a->setText(QString::fromStdString(item.caption));
        a->setData(QString::fromStdString(item.title));
    }
    if (m.items.empty()) {
        BM[0]->setVisible(true);
        BM[0]->setEnabled(false);
        BM[0]->setText("No bookmarks yet");
    }
}

void PathlingIndex::MenuAdd_Click()
{
    addBookmark(assistant_->context(), CurrentTopicTitle);
}

void PathlingIndex::MenuDelete_Click()
{
    deleteBookmark(assistant_->context(), deleteSlot_);
}

void PathlingIndex::BM_Click(int slot)
{
    if (slot < 1 || slot > BookmarkSlots)
        return;
    const std::string title =
        BM[static_cast<std::size_t>(slot - 1)]->data().toString().toStdString();
    for (const auto& t : topics) {
        if (t.title == title) {
            TreeView1->selectKey(QString::fromStdString(t.key));
            Select(t.key);
            if (CommandView->isEnabled())
                View();
            return;
        }
    }
    if (platform::MsgBox("Topic could not be found. Maybe the bookmark was made with using "
                         "earlier version of this help. Do you want to delete the bookmark?",
                         platform::vbYesNo, "Topic not found") == platform::vbYes) {
        deleteSlot_ = slot;
        MenuDelete_Click();
    }
}

void PathlingIndex::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = height() - twipsToPixels(480);
    if (h > 0)
        TreeView1->resize(TreeView1->width(), h);
}

// ---- Pathling ----

Pathling::Pathling(support::SupportContext& ctx, QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      openDocument(support::OpenDocument), ctx_(ctx)
{
    setObjectName("Pathling");
    setWindowTitle(" ");
    setWindowIcon(picture("topic_book"));
    setFixedSize(twipsToPixels(AssistantWidthTwips), twipsToPixels(AssistantHeightTwips));
    for (int i = 0; i < 3; ++i) {
        auto* l = makeControl<QLabel>(this, platform::arrayName("Image1", i), {0, 0, 1860, 1380});
        l->setPixmap(picture(("pathling" + std::to_string(i)).c_str()));
        l->installEventFilter(this);
        Image1[static_cast<std::size_t>(i)] = l;
    }
    MenuPL = new QMenu("RightClick", this);
    MenuPL->setObjectName("MenuPL");
    MenuIndex = MenuPL->addAction("Show/hide Index");
    MenuIndex->setObjectName("MenuIndex");
    MenuIndex->setShortcut(QKeySequence(Qt::Key_F1));
    MenuIndex->setShortcutContext(Qt::WidgetShortcut); // F1 goes through the key handler
    MenuPlaySounds = MenuPL->addAction("Play Sounds");
    MenuPlaySounds->setObjectName("MenuPlaySounds");
    MenuPlaySounds->setCheckable(true);
    MenuAOT = MenuPL->addAction("Always on Top");
    MenuAOT->setObjectName("MenuAOT");
    MenuAOT->setCheckable(true);
    MenuInternet = MenuPL->addAction("Jump to Internet version of help");
    MenuInternet->setObjectName("MenuInternet");
    MenuPL->addSeparator()->setObjectName("MenuSt1");
    MenuAboutHelp = MenuPL->addAction("About Help File");
    MenuAboutHelp->setObjectName("MenuAboutHelp");
    MenuAboutPL = MenuPL->addAction("About Pathling");
    MenuAboutPL->setObjectName("MenuAboutPL");
    connect(MenuIndex, &QAction::triggered, this, [this] { showHideIndex(); });
    connect(MenuPlaySounds, &QAction::triggered, this, [this] { MenuPlaySounds_Click(); });
    connect(MenuAOT, &QAction::triggered, this, [this] { MenuAOT_Click(); });
    connect(MenuInternet, &QAction::triggered, this, [this] { MenuInternet_Click(); });
    connect(MenuAboutHelp, &QAction::triggered, this, [this] { MenuAboutHelp_Click(); });
    connect(MenuAboutPL, &QAction::triggered, this, [this] { MenuAboutPL_Click(); });
    setFocusPolicy(Qt::StrongFocus);
}

Pathling::~Pathling() = default;

void Pathling::load()
{
    Image1[0]->setVisible(true);
    Image1[1]->setVisible(false);
    Image1[2]->setVisible(false);
    typed = TypedKeys{};

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    const int left = s.width() - twipsToPixels(AssistantWidthTwips) - twipsToPixels(1500);
    const int top = s.height() - twipsToPixels(AssistantHeightTwips) - twipsToPixels(2000);
    move(s.left() + left, s.top() + top);
    setFixedWidth(twipsToPixels(1935));

    // The index belongs to the assistant but outlives a closed assistant, so a user can keep it
    // open beside the explorer.
    if (!index && parentWidget())
        index = parentWidget()->findChild<PathlingIndex*>("PathlingIndex");
    if (!index)
        index = new PathlingIndex(*this, parentWidget());
    index->setAssistant(*this);

    const auto& v = ctx_.lib;
    SoundsOn = support::ReadIni(v.KobalDir, descentIni(), "Pathling", "PlaySounds") != "0";
    MenuPlaySounds->setChecked(SoundsOn);
    OnTop = support::ReadIni(v.KobalDir, descentIni(), "Pathling", "AlwaysOnTop") == "1";
    MenuAOT->setChecked(OnTop);
    if (OnTop) {
        support::SetTopmost(this, true);
        support::SetTopmost(index, true);
    }
    index->hide();
    const int indexTop = twipsToPixels(400);
    index->setGeometry(x() + width() - index->width(), s.top() + indexTop, index->width(),
                       std::max(y() - s.top() - indexTop, twipsToPixels(1200)));

    HelpDir = support::ReadIni(v.KobalDir, "kobal.ini", "Moduls_Dirs", v.ModuleKey + ".MAN");
    HelpInstalled = support::IsFilled(HelpDir);
    if (HelpInstalled)
        index->InitPLXFile(support::AddBackslash(HelpDir));
}

void Pathling::WAV(int mode)
{
    player_.stop();
    lastSound.clear();
    const char* name = mode == 1 ? "plactive" : mode == 2 ? "plfound" : nullptr;
    if (!name)
        return;
    const std::string file = support::AddBackslash(ctx_.lib.KobalDir) + name + ".wav";
    if (!SoundsOn || !support::FileExists(file))
        return;
    lastSound = name;
    const auto host = platform::toHostPath(file);
    if (!host)
        return;
    lastSoundFile = host->string();
    player_.play(lastSoundFile);
}

void Pathling::showHideIndex()
{
    WAV(1);
    if (!HelpInstalled) {
        NoHelp();
        return;
    }
    // One read of the guarded pointer: each read of it may give null.
    PathlingIndex* const shown = index.data();
    if (!shown)
        return;
    if (shown->isVisible()) {
        shown->hide();
    } else {
        shown->show();
        shown->raise();
    }
}

void Pathling::MenuPlaySounds_Click()
{
    SoundsOn = !SoundsOn;
    support::WriteIni(ctx_.lib.KobalDir, descentIni(), "Pathling", "PlaySounds",
                      SoundsOn ? "1" : "0");
    MenuPlaySounds->setChecked(SoundsOn);
    WAV(0);
}

void Pathling::MenuAOT_Click()
{
    OnTop = !OnTop;
    support::WriteIni(ctx_.lib.KobalDir, descentIni(), "Pathling", "AlwaysOnTop",
                      OnTop ? "1" : "0");
    MenuAOT->setChecked(OnTop);
    support::SetTopmost(this, OnTop);
    if (index)
        support::SetTopmost(index, OnTop);
}

void Pathling::MenuInternet_Click()
{
    if (!HelpInstalled)
        NoHelp();
    // Only web addresses are handed to the browser; anything else counts as no address.
    std::string address = HelpInstalled ? support::ReadIni(support::AddBackslash(HelpDir),
                                                           IndexFile, "Version", "INetVersion")
                                        : std::string();
    if (!isWebAddress(address))
        address = ManualURL;
    if (!isWebAddress(address)) {
        support::ShowError(ctx_, {"", "No Internet Version",
                                  "There was no URL specified in the help pointing to the Internet "
                                  "Version of the manual"});
        return;
    }
    if (openDocument)
        openDocument(address);
}

void Pathling::MenuAboutHelp_Click()
{
    if (!HelpInstalled) {
        NoHelp();
        return;
    }
    const auto& v = ctx_.lib;
    const std::string dir = support::AddBackslash(HelpDir);
    const auto plx = [&](const char* key) {
        return support::ReadIni(dir, IndexFile, "Version", key);
    };
    const std::string text =
        v.ProgramTitle + " Help\n" + "Version " +
        support::ReadIni(v.KobalDir, "kobal.ini", "Moduls_Versions", v.ModuleKey + ".MAN") + "\n" +
        "Uses Pathling Engine V" + plx("PLXVersion") + ".0\n\n" + "Author: " + plx("Author") +
        "\n" + "eMail: " + plx("eMail") + "\n\n";
    platform::MsgBox(text, platform::vbOKOnly, "About Help File");
}

void Pathling::MenuAboutPL_Click()
{
    platform::MsgBox("Pathling Engine V1.0\nWritten by the Corvane team.\nCopyright the Corvane "
                     "authors; the figure and its sounds are made for Corvane.",
                     platform::vbOKOnly, "About Pathling");
}

void Pathling::NoHelp()
{
    support::ShowError(ctx_, {"", "Help not installed", "Help for this module was not installed."});
}

int Pathling::visiblePicture() const
{
    for (int i = 0; i < 3; ++i)
        if (!Image1[static_cast<std::size_t>(i)]->isHidden())
            return i;
    return -1;
}

void Pathling::keyDown(int windowsKey)
{
    if (windowsKey == 112)
        showHideIndex();
    switch (typed.press(windowsKey)) {
    case TypedKeys::Word::Trebolink: {
        Image1[2]->setVisible(false);
        Image1[1]->setVisible(Image1[1]->isHidden());
        Image1[0]->setVisible(Image1[1]->isHidden());
        WAV(2);
        break;
    }
    case TypedKeys::Word::Parsek:
        Image1[2]->setVisible(true);
        Image1[0]->setVisible(false);
        Image1[1]->setVisible(false);
        WAV(2);
        break;
    case TypedKeys::Word::None:
        break;
    }
}

bool Pathling::event(QEvent* event)
{
    // The owner's F1 (this assistant's own Help command) would take the key as a shortcut of
    // the window the assistant belongs to; here F1 shows or hides the index.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool Pathling::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (auto* image : Image1) {
            if (watched != image)
                continue;
            const auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton)
                showHideIndex();
            else if (e->button() == Qt::RightButton)
                MenuPL->popup(e->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Pathling::keyPressEvent(QKeyEvent* event)
{
    keyDown(platform::vbKeyCode(event));
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() & Qt::ShiftModifier))
        MenuPL->popup(mapToGlobal(QPoint(width() / 2, height() / 2)));
}

void Pathling::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        WAV(1);
}

void Pathling::closeEvent(QCloseEvent* event)
{
    WAV(0);
    QWidget::closeEvent(event);
}

Pathling* showPathling(support::SupportContext& ctx, QWidget* owner)
{
    Pathling* p = owner ? owner->findChild<Pathling*>("Pathling") : nullptr;
    if (!p) {
        p = new Pathling(ctx, owner);
        // Closed with its box, it is loaded anew at the next showing.
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->load();
    }
    p->show();
    p->raise();
    p->activateWindow();
    return p;
}

} // namespace corvane::rasq::ui
