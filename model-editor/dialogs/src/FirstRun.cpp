/*
 * Runs a first-start assistant of up to three modal pages and stores the answers in ini files.
 * ShowFirstRunPage builds the page for the current step; the page writes the next step through the
 * shared step reference and closes, with 0 meaning finished, and a page that closes without moving
 * the step counts as an abort. What differs between the two programs, namely texts, pages shown
 * and callbacks, travels in a FirstRunProgram filled by trellonFirstRun or glimraFirstRun. The
 * finish callback may return a message, which keeps the last page open for another try.
 */
#include "corvane/modeldialogs/FirstRun.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace corvane::modeldialogs {

namespace {

constexpr int PageWidth = 7800;
constexpr int PageHeight = 5520;
constexpr int ContentLeft = 2280;
// In twips, what is left beside the picture column after a right margin of 180: 7800 - 2280 - 180
// = 5340.
constexpr int ContentWidth = PageWidth - ContentLeft - 180;

QLabel* text(QWidget* parent, const char* name, const platform::TwipsRect& r, const std::string& t)
{
    auto* l = platform::makeControl<QLabel>(parent, name, r, QString::fromStdString(t));
    l->setWordWrap(true);
    // Without a fixed format QLabel guesses it, and a text with angle brackets could be read as
    // markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The pages' picture: the suite's colours behind a wireframe box.
QPixmap pagePicture(int w, int h)
{
    QPixmap p(w, h);
    QPainter g(&p);
    QLinearGradient grad(0, 0, 0, h);
    grad.setColorAt(0, QColor(16, 32, 96));
    grad.setColorAt(1, QColor(0, 0, 24));
    g.fillRect(p.rect(), grad);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(120, 200, 255), 1.5));
    // The box is scaled from the width alone. With w = 132 the centre lies at x = 66 and s is 33,
    // so the front face runs from x = 33 to 82.5 and the back face, shifted by s / 2, ends at 99.
    const QPointF c(w / 2.0, h / 3.0);
    const double s = w / 4.0;
    const QPointF f[4] = {c + QPointF(-s, -s / 2), c + QPointF(s / 2, -s / 2),
                          c + QPointF(s / 2, s), c + QPointF(-s, s)};
    const QPointF o(s / 2, -s / 2);
    // A pass draws one edge of the front face, the same edge of the back face and the line joining
    // them, so four passes give the 12 edges. The modulo closes the outline from the last corner
    // to the first.
    for (int i = 0; i < 4; ++i) {
        g.drawLine(f[i], f[(i + 1) % 4]);
        g.drawLine(f[i] + o, f[(i + 1) % 4] + o);
        g.drawLine(f[i], f[i] + o);
    }
    return p;
}

// Takes the first two characters of the module directory, so "C:\Tools" gives "C:". It expects a
// path that begins with a drive letter; a network path would give "\\".
std::string drive(const support::LibraryValues& v)
{
    return v.ModuleDir.substr(0, 2);
}

constexpr const char* Trellon = "trellon32.ini";

// The key names are put together from the plane and a suffix, which gives XYGrid, XYSnap, XZGrid
// and so on. Values already in the section under these keys are overwritten.
void writeGridDefaults(const std::string& dir)
{
    for (const char* plane : {"XY", "XZ", "ZY"}) {
        support::WriteIni(dir, Trellon, "Grid and Snap", std::string(plane) + "Grid", "6");
        support::WriteIni(dir, Trellon, "Grid and Snap", std::string(plane) + "Snap", "4");
    }
}

} // namespace

// Reads the stored HMEL directory or proposes one on the program's own drive. It also touches the
// disk: the two parent folders are made as soon as the last page is built, even if the user
// cancels afterwards.
DirectoryProposal loadDirectoryPage(const support::LibraryValues& v)
{
    DirectoryProposal p;
    const auto d = drive(v);
    p.dirHMEL = support::ReadIni(v.KobalDir, "descent.ini", "Directories", "HMEL");
    // An entry shorter than two characters cannot even name a drive, so it counts as missing. A
    // longer one is kept and locked, and ZoltInit3 then shows it in a disabled box.
    if (p.dirHMEL.size() < 2)
        p.dirHMEL = d + "\\VIDUDAV\\_MYDATA\\HMEL";
    else
        p.hmelLocked = true;
    p.dirD2 = v.DescDir;
    // Parent before child, so that the second call finds the folder it needs. The HMEL folder
    // itself is made later, by the finish step, because the user may still change its name.
    platform::createDirectory(d + "\\VIDUDAV");
    platform::createDirectory(d + "\\VIDUDAV\\_MYDATA");
    return p;
}

// Picks the starting splitter positions, horizontal then vertical, from the screen width in twips.
// The values are strings because they go straight into the ini file. A width of 12000 fails the
// first test, passes the second and gives 2725 and 4410.
std::pair<const char*, const char*> firstRunSplitters(double w)
{
    if (w < 10501)
        return {"2480", "3100"};
    if (w < 13001)
        return {"2725", "4410"};
    return {"3345", "6450"};
}

// Runs at the click on a mode, before the page is left, so the choice is on disk even if the
// assistant is cancelled later. trellonFinish writes IsoMode again and has the last word.
void trellonChooseMode(const support::LibraryValues& v, int mode)
{
    support::WriteIni(v.ModuleDir, Trellon, "Display", "IsoMode", std::to_string(mode));
    writeGridDefaults(v.ModuleDir);
}

// Checks the game directory first and returns a message before anything is written, so a refused
// folder leaves the ini files as they were. An empty result means that the settings are stored.
std::optional<platform::UserMessage> trellonFinish(support::SupportContext& ctx,
                                                   const std::string& dirD2,
                                                   const std::string& dirHMEL,
                                                   double screenWidthTwips)
{
    const auto& v = ctx.lib;
    // A bare drive ("G:") is too short for AddBackslash; it names the drive's root.
    const std::string gameDir =
        dirD2.size() == 2 && dirD2[1] == ':' ? dirD2 + "\\" : support::AddBackslash(dirD2);
    // The shareware demo and small installations have no GROUPA.PIG: the box says what the
    // folder lacks, so that the user knows which folder to give.
    const std::string groupa = gameDir + "GROUPA.PIG";
    // gameDir already ends in a separator here: "G:" became "G:\", so the file looked for is
    // "G:\GROUPA.PIG".
    if (!platform::fileExists(groupa))
        return platform::UserMessage{"xxx", "Error",
                                     "Specified D2 directory does not exist or not contain "
                                     "Descent 2 Commercial with Medium or higher installation.\n"
                                     "The file " +
                                         groupa + " was not found."};
    platform::createDirectory(dirHMEL);
    support::WriteIni(v.KobalDir, "descent.ini", "Directories", "HMEL", dirHMEL);
    support::WriteIni(v.WinDir, "quib.ini", "quib", "PigDir", gameDir);
    support::WriteIni(v.WinDir, "quib.ini", "quib", "UsePig", "4");
    // A stored "1" means that the preview was configured before, and those settings are then left
    // alone.
    if (support::ReadIni(v.KobalDir, "kobal.ini", "QUIB", "Configured") != "1")
        support::ResetPreviewSettings(ctx);
    // The first run always ends in the automatic update, whatever page 2 chose.
    support::WriteIni(v.ModuleDir, Trellon, "Display", "IsoMode", "2");
    writeGridDefaults(v.ModuleDir);
    const auto [h, vert] = firstRunSplitters(screenWidthTwips);
    support::WriteIni(v.ModuleDir, Trellon, "Display", "splitterh", h);
    support::WriteIni(v.ModuleDir, Trellon, "Display", "splitterv", vert);
    // Written last, after the other settings, so the mark is not set when the game directory was
    // refused above.
    support::WriteIni(v.ModuleDir, Trellon, "General", "Configured", "3");
    return std::nullopt;
}

// Needs no check of a game directory and therefore has no error to return. An empty writeDefaults
// is allowed and skipped, since calling an empty std::function would throw.
void glimraFinish(const support::LibraryValues& v, const std::string& dirHMEL,
                  const WriteDefaults& writeDefaults)
{
    platform::createDirectory(dirHMEL);
    support::WriteIni(v.KobalDir, "descent.ini", "Directories", "HMEL", dirHMEL);
    if (writeDefaults)
        writeDefaults(v.ModuleDir);
}

// Fills in the texts and callbacks and leaves the page switches at their defaults. Nothing is read
// or written until a page calls one of the callbacks.
FirstRunProgram trellonFirstRun(std::function<double()> screenWidthTwips)
{
    FirstRunProgram p;
    p.welcomeText =
        "Welcome to Corvane TRELLON32! This is the first time you are starting this application "
        "under the current operating system. This introduction assistent will not be displayed "
        "the next time you start TRELLON32. This first time it will lead you through some of the "
        "functionality and also ask you to set some of the necessary options.";
    p.secondText =
        "TRELLON32 comes with a new interface: it is faster, it has a new single view mode "
        "beside the four view mode, and tooltips explain every button.";
    p.directoryText =
        "TRELLON32 needs some more information. Most of it can be changed later in the options "
        "dialog of the View menu. Finish leads you to the main program.";
    p.hmelText = "TRELLON32 also needs a directory, that will serve as the default directory for "
                 "saving and opening POL files (shared with ZEZAZUDA):";
    p.chooseMode = [](support::SupportContext& ctx, int mode) { trellonChooseMode(ctx.lib, mode); };
    // The width is asked for when Finish is pressed, not when the program is set up. Without a
    // width function 19200 twips is used, which falls in the widest group of firstRunSplitters.
    p.finish = [width = std::move(screenWidthTwips)](
                   support::SupportContext& ctx, const std::string& d2, const std::string& hmel) {
        return trellonFinish(ctx, d2, hmel, width ? width() : 19200.0);
    };
    return p;
}

// Leaves out the mode page and the game directory. chooseMode is not set here, which is no loss
// because ZoltInit2, the page that would call it, is passed over.
FirstRunProgram glimraFirstRun(WriteDefaults writeDefaults)
{
    FirstRunProgram p;
    p.welcomeText =
        "Welcome to Corvane GLIMRA32! It helps robot makers texture their polygon models "
        "without any risk to the model's data structure: adjust the texture coordinates of each "
        "polygon, or apply a texture map to several polygons at once.";
    p.secondText =
        "GLIMRA32 uses the OpenGL API to render the polymodel for increased performance benefits.";
    p.directoryText = "Please verify or enter the information GLIMRA32 needs. Finish then leads "
                      "you to the main program. Thank you for using Corvane GLIMRA32!";
    p.hmelText = "GLIMRA32 needs a directory that will serve as the default directory for saving "
                 "and opening POL files (shared with ZEZAZUDA):";
    p.showGameDirectory = false;
    p.hasModePage = false;
    // The game directory argument has no name because its box is hidden on this program's page.
    // The result is an empty optional, so the page closes after the first Finish.
    p.finish = [write = std::move(writeDefaults)](support::SupportContext& ctx, const std::string&,
                                                  const std::string& hmel) {
        glimraFinish(ctx.lib, hmel, write);
        return std::optional<platform::UserMessage>{};
    };
    return p;
}

// Shows one page and returns once it has closed; the caller reads step to learn what comes next. A
// page is built anew at each call, so going back and forward again starts with fresh controls.
void ShowFirstRunPage(support::SupportContext& ctx, const FirstRunProgram& program, int& step,
                      QWidget* parent)
{
    std::unique_ptr<FirstRunPage> page;
    // The page holds a reference to step and overwrites it, so the old value is needed afterwards
    // to tell whether the page really moved on.
    const int shown = step;
    switch (step) {
    case 1:
        page = std::make_unique<ZoltInit1>(ctx, program, step, parent);
        break;
    case 2:
        page = std::make_unique<ZoltInit2>(ctx, program, step, parent);
        break;
    case 3:
        page = std::make_unique<ZoltInit3>(ctx, program, step, parent);
        break;
    default:
        support::FatalError(ctx, {"xxx", "Internal Error", "Invalid Assistent-Screen requested."});
    }
    platform::dialogs().execWindow(page.get(), page->objectName().toStdString());
    // The fatal box comes after the page has gone: the program's end never runs inside it.
    if (page->cancelled() || step == shown)
        support::FatalError(ctx, {"xxx", "Abort", "Main Configuration was aborted."});
}

// Builds what the three pages share: picture, heading label and button row. Label1 stays empty
// here, and the derived constructors fill it and connect Back and Next, while Cancel already
// works.
FirstRunPage::FirstRunPage(support::SupportContext& ctx, const FirstRunProgram& program, int& step,
                           QWidget* parent)
    : QDialog(parent), ctx_(ctx), program_(program), step_(step)
{
    setWindowTitle("Welcome");
    setModal(true);
    platform::fixWindow(*this, PageWidth, PageHeight, platform::WindowKind::Dialog);
    Picture = platform::makeControl<QLabel>(this, "Picture", {120, 120, 1980, PageHeight - 960});
    Picture->setPixmap(
        pagePicture(platform::twipsToPixels(1980), platform::twipsToPixels(PageHeight - 960)));
    Label1 = text(this, "Label1", {ContentLeft, 120, ContentWidth, 1500}, {});
    // The button row hangs from the bottom edge: 5520 - 555 = 4965. Back starts at 1000 and is
    // 1215 wide, so Next at 2215 touches it, while Cancel at 3630 stands 200 further off.
    const int top = PageHeight - 555;
    ButtonBack = platform::makeControl<QPushButton>(
        this, "ButtonBack", {ContentLeft + 1000, top, 1215, 375}, "< &Back");
    ButtonNext = platform::makeControl<QPushButton>(
        this, "ButtonNext", {ContentLeft + 2215, top, 1215, 375}, "&Next >");
    Command3 = platform::makeControl<QPushButton>(this, "Command3",
                                                  {ContentLeft + 3630, top, 1215, 375}, "&Cancel");
    ButtonNext->setDefault(true);
    ButtonNext->setAutoDefault(true);
    connect(Command3, &QPushButton::clicked, this, [this] { reject(); });
}

// Leaves the page for another step. It closes through done and not through reject, so cancelled_
// keeps its value and ShowFirstRunPage does not take the move for an abort.
void FirstRunPage::go(int next)
{
    step_ = next;
    done(QDialog::Accepted);
}

// Chains the page's own controls and then Back, Next and Cancel, and focuses the first one that
// can take it. Call it after controls have been hidden or disabled, since that decides where the
// focus lands.
void FirstRunPage::orderTabs(std::initializer_list<QWidget*> content)
{
    QWidget* previous = nullptr;
    QWidget* first = nullptr;
    const auto chain = [&](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
        // isVisibleTo is used because the page is still being built: isVisible would be false for
        // every control until the dialog is shown. On the first page Back is disabled, so Next
        // gets the focus.
        if (!first && w->isEnabled() && w->isVisibleTo(this) && w->focusPolicy() & Qt::TabFocus)
            first = w;
    };
    for (auto* w : content)
        chain(w);
    for (auto* w : {static_cast<QWidget*>(ButtonBack), static_cast<QWidget*>(ButtonNext),
                    static_cast<QWidget*>(Command3)})
        chain(w);
    if (first)
        first->setFocus();
}

// Cancel, Escape and the window's close box all arrive here, so one flag covers the three ways of
// giving up.
void FirstRunPage::reject()
{
    cancelled_ = true;
    QDialog::reject();
}

// Next goes to step 2, or straight to 3 when the program has no mode page. Back is disabled before
// orderTabs runs, so that the focus passes over it.
ZoltInit1::ZoltInit1(support::SupportContext& ctx, const FirstRunProgram& program, int& step,
                     QWidget* parent)
    : FirstRunPage(ctx, program, step, parent)
{
    setObjectName("ZoltInit1");
    Label1->setText(QString::fromStdString(program.welcomeText));
    Label2 = text(this, "Label2", {ContentLeft, 1800, ContentWidth, 1200}, program.secondText);
    ButtonBack->setEnabled(false);
    connect(ButtonNext, &QPushButton::clicked, this, [this] { go(program_.hasModePage ? 2 : 3); });
    orderTabs({});
    support::ApplyFont(this);
}

// Next stays disabled until a mode is clicked, and neither mode is preselected. Coming back to
// this page from page 1 therefore asks for the choice again.
ZoltInit2::ZoltInit2(support::SupportContext& ctx, const FirstRunProgram& program, int& step,
                     QWidget* parent)
    : FirstRunPage(ctx, program, step, parent)
{
    setObjectName("ZoltInit2");
    Label1->setText("TRELLON32 has two modes for the textured view. Select the one you want; "
                    "you can change it later in the options dialog of the View menu.");
    OptionMode2 = platform::makeControl<QRadioButton>(
        this, "OptionMode(2)", {ContentLeft, 1200, ContentWidth, 300},
        "Textured view, automatic update (full-WYSIWYG)");
    text(this, "LabelMode2", {ContentLeft + 300, 1500, ContentWidth - 300, 700},
         "Uses the rendered display, which is updated each time you change something in the "
         "polygon model. Can slow the application down...");
    OptionMode1 = platform::makeControl<QRadioButton>(this, "OptionMode(1)",
                                                      {ContentLeft, 2400, ContentWidth, 300},
                                                      "Textured view, manual update");
    text(this, "LabelMode1", {ContentLeft + 300, 2700, ContentWidth - 300, 700},
         "This view uses the rendered display, but you can decide for yourself when the view is "
         "updated. This is good for people with slow CPU's.");
    ButtonNext->setEnabled(false);
    connect(OptionMode1, &QRadioButton::clicked, this, [this] { modeClick(1); });
    connect(OptionMode2, &QRadioButton::clicked, this, [this] { modeClick(2); });
    connect(ButtonBack, &QPushButton::clicked, this, [this] { go(1); });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { go(3); });
    orderTabs({OptionMode2, OptionMode1});
    support::ApplyFont(this);
}

// Stores the mode at once through the callback, if there is one. Clicking the other button simply
// stores again, so the last click counts.
void ZoltInit2::modeClick(int mode)
{
    if (program_.chooseMode)
        program_.chooseMode(ctx_, mode);
    ButtonNext->setEnabled(true);
}

// Shows the directories and turns Next into Finish. Back is disabled, so the mode page cannot be
// reached again from here.
ZoltInit3::ZoltInit3(support::SupportContext& ctx, const FirstRunProgram& program, int& step,
                     QWidget* parent)
    : FirstRunPage(ctx, program, step, parent)
{
    setObjectName("ZoltInit3");
    Label1->setText(QString::fromStdString(program.directoryText));
    Frame2 = platform::makeControl<QGroupBox>(
        this, "Frame2", {ContentLeft, 1000, ContentWidth, 1620}, "PIG Directory");
    text(Frame2, "Label2", {120, 300, ContentWidth - 240, 720},
         "TRELLON32 needs to know the path of a directory where Descent 2 Commercial is "
         "installed, in order to get the textures for the textured view:");
    text(Frame2, "Label3", {120, 1140, 1400, 300}, "Descent 2 Dir:");
    DirD2 =
        platform::makeControl<QLineEdit>(Frame2, "DirD2", {1560, 1110, ContentWidth - 1680, 315});
    // With the game directory hidden, Frame1 moves up into its place at 1000. Otherwise it starts
    // at 2800, which leaves 180 twips below Frame2, whose lower edge is at 1000 + 1620 = 2620.
    const int hmelTop = program.showGameDirectory ? 2800 : 1000;
    Frame1 = platform::makeControl<QGroupBox>(
        this, "Frame1", {ContentLeft, hmelTop, ContentWidth, 1620}, "HMEL Directory");
    text(Frame1, "Label4", {120, 300, ContentWidth - 240, 720}, program.hmelText);
    text(Frame1, "Label5", {120, 1140, 1400, 300}, "HMEL Dir:");
    DirHMEL =
        platform::makeControl<QLineEdit>(Frame1, "DirHMEL", {1560, 1110, ContentWidth - 1680, 315});
    // Hiding the frame hides DirD2 with it, and orderTabs below then gives the focus to DirHMEL,
    // or to Finish if that box is locked.
    Frame2->setVisible(program.showGameDirectory);
    ButtonBack->setEnabled(false);
    ButtonNext->setText("&Finish");
    const auto proposal = loadDirectoryPage(ctx.lib);
    DirHMEL->setText(QString::fromStdString(proposal.dirHMEL));
    DirHMEL->setEnabled(!proposal.hmelLocked);
    DirD2->setText(QString::fromStdString(proposal.dirD2));
    connect(ButtonNext, &QPushButton::clicked, this, [this] { finish(); });
    orderTabs({DirD2, DirHMEL});
    support::ApplyFont(this);
}

// Hands both directory texts to the program. On an error the message is shown and the page stays
// open with the texts as typed; step is not touched, so the user can correct them and press Finish
// again.
void ZoltInit3::finish()
{
    if (program_.finish) {
        if (const auto error =
                program_.finish(ctx_, DirD2->text().toStdString(), DirHMEL->text().toStdString())) {
            support::ShowError(ctx_, *error);
            return;
        }
    }
    go(0);
}

} // namespace corvane::modeldialogs
