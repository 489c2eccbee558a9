/*
 * Builds the editor's main window and keeps it, the model and the preview program in step. The
 * constructor registers the form as the model's services, fills the replaceable hooks and creates
 * the controls; resize events and splitter releases lead to new layouts, which applyPanels copies
 * onto the controls. Model changes arrive in ModelChanged, which repaints and, depending on the
 * kind of change, pushes a copy of the model to the preview. Message boxes first take the preview
 * out of the foreground and bring it back afterwards. Closing runs unload once, which ends the
 * child programs and removes the temporary files.
 */
#include "corvane/trellon/ui/ZoltMainForm.h"

#include "corvane/model/BrowserRows.h"
#include "corvane/model/PolFile.h"
#include "corvane/model/SubmodelTools.h"
#include "corvane/modeldialogs/FirstRun.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/Process.h"
#include "corvane/platform/SplitterBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"
#include "corvane/trellon/ui/AlignmentWindow.h"
#include "corvane/trellon/ui/FormSurface.h"
#include "corvane/trellon/ui/IconBars.h"
#include "corvane/trellon/ui/MapForm.h"
#include "corvane/trellon/ui/NumericBoxes.h"
#include "corvane/trellon/ui/SelectTexture.h"
#include "corvane/trellon/ui/Views.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include <charconv>

namespace corvane::trellon::ui {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// The 16 by 16 pictures of the status message.
QPixmap messagePicture(bool ok)
{
    QPixmap p(16, 16);
    // A new pixmap has undefined contents, so it is cleared before the strokes are drawn.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (ok) {
        g.setPen(QPen(QColor(0, 128, 0), 2.5));
        g.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
        g.drawLine(QPointF(6.5, 12), QPointF(13, 4));
    } else {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(200, 0, 0));
        g.drawEllipse(QRectF(1, 1, 14, 14));
        g.setPen(QPen(Qt::white, 2));
        g.drawLine(QPointF(5, 5), QPointF(11, 11));
        g.drawLine(QPointF(11, 5), QPointF(5, 11));
    }
    return p;
}

QFrame* frame(QWidget* parent, const char* name, const TwipsRect& r)
{
    auto* f = platform::makeControl<QFrame>(parent, name, r);
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    f->setMouseTracking(true);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const TwipsRect& r, const char* text)
{
    auto* l = platform::makeControl<QLabel>(parent, name, r, platform::FontDescription{}, text);
    // Plain text keeps Qt from reading markup into a caption that happens to look like it.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

const std::array<const char*, 8> ZoltMainForm::WebPages = {
    "https://corvane.example.org/trellon/", "https://corvane.example.org/trellon/tutorial/",
    "https://corvane.example.org/kbart/",   "https://corvane.example.org/",
    "https://corvane.example.org/faq/",     "https://corvane.example.org/known-problems/",
    "https://corvane.example.org/team/",    "https://corvane.example.org/descent2-fans/"};
const char* const ZoltMainForm::QuibDownloadPage = "https://corvane.example.org/quib/";

// Builds the resource path from the number, so 12 loads ":/trellon/icons/12.png". A number without
// a picture gives a null pixmap.
QPixmap iconResource(int number)
{
    return QPixmap(QString(":/trellon/icons/%1.png").arg(number));
}

// A port made without a support context is a valid do-nothing port: start, stop and command return
// at once, and linked answers false.
void PreviewPort::start(const std::string& ownerHandle)
{
    if (ctx_)
        support::StartPreview(*ctx_, ownerHandle);
}
void PreviewPort::stop()
{
    if (ctx_)
        support::StopPreview(*ctx_);
}
bool PreviewPort::linked() const
{
    return ctx_ && support::PreviewLinked(*ctx_);
}
void PreviewPort::command(std::int16_t command, std::int16_t o1, std::int16_t o2, std::int32_t o3,
                          std::int16_t o4)
{
    if (ctx_)
        support::PreviewCommand(*ctx_, command, o1, o2, o3, o4);
}

// Takes the editor state by reference, so the state must outlive the window. A null preview is
// replaced by a port on the state's own support context, which lets the other methods use preview_
// without a null check.
ZoltMainForm::ZoltMainForm(EditorState& state, std::unique_ptr<PreviewPort> preview,
                           QWidget* parent)
    : QMainWindow(parent), state_(state),
      preview_(preview ? std::move(preview) : std::make_unique<PreviewPort>(&state.support))
{
    setObjectName("ZoltMainForm");
    setWindowTitle("Corvane TRELLON32");
    // The model reports back through this pointer. The destructor and unload clear it again, so
    // that the model is not left pointing at a dead window.
    state_.m.services = this;
    screenWidthTwips = [this] {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        return s ? platform::pixelsToTwips(s->geometry().width()) : 19200;
    };
    seams.showAssistantPage = [](ZoltMainForm& f, int page) {
        int step = page;
        modeldialogs::ShowFirstRunPage(f.ctx(), modeldialogs::trellonFirstRun(f.screenWidthTwips),
                                       step);
        // The step is stored after the page call, from the same variable that was handed to it.
        f.state().AssistantStep = step;
    };
    seams.showAlignmentView = ShowDispForm;
    seams.refreshAlignment = RefreshDispForm;
    seams.initBrowser = [](ZoltMainForm&) {};
    seams.initPolygonToolbar = [](ZoltMainForm&) {};
    seams.showPolyForm = [](ZoltMainForm& f) { ShowPolyForm(f); };
    seams.showMapForm = ShowMapForm;
    openDocument = [](std::string_view url) { return platform::openDocument(url); };
    // The stand-alone previews are the editor's own: they end with it (unload).
    startProgram = [this](const std::string& program, const std::vector<std::string>& args) {
        // Programs that have already ended are dropped here, so the list does not grow with each
        // preview started.
        std::erase_if(standAlone_, [](const auto& child) { return !child->running(); });
        auto child = std::make_unique<platform::ChildProcess>();
        // On failure the child object is destroyed with this scope and does not enter the list.
        if (!child->start(program, args))
            return false;
        standAlone_.push_back(std::move(child));
        return true;
    };
    // The order matters: the controls exist before the icon bars and number boxes are set up on
    // the form, and commands come last.
    createControls();
    // The bars make the texture tools' step boxes, which the number boxes' key rules then take.
    new IconBars(*this);
    createNumericBoxes(*this);
    createCommands();
    // The tool panels are whole at the window's least size.
    const auto least = leastClientSize(toolPanelsLeastWidth(), NavigationTopIcons * IconPitch);
    const auto pixels = [](int twips) {
        // Rounds up so that the panels are not cut short: at 15 twips to a pixel, 100 twips become
        // 7 pixels, not 6.
        return (twips + platform::TwipsPerPixel - 1) / platform::TwipsPerPixel;
    };
    client->setMinimumSize(pixels(least.width), pixels(least.height));
}

// Covers a window destroyed without being closed. After unload the child list is empty and the
// services pointer is already cleared, so nothing is done twice.
ZoltMainForm::~ZoltMainForm()
{
    for (auto& child : standAlone_)
        child->kill();
    if (state_.m.services == this)
        state_.m.services = nullptr;
}

// Creates the controls and connects their signals. Parents come before the frames placed in them:
// Tstats needs Tleft, and the two texture frames need TF[1].
void ZoltMainForm::createControls()
{
    client = new FormSurface(this);
    setCentralWidget(client);
    // Lets eventFilter see pointer moves over the bare background, which is how icon highlights
    // and quick help are cleared.
    client->installEventFilter(this);
    using platform::makeControl;

    Tright = frame(client, "Tright", design::Tright);
    Tright->setFrameShape(QFrame::NoFrame);
    TBMain = frame(client, "TBMain", design::TBMain);
    Tleft = frame(client, "Tleft", design::Tleft);
    Tstats = frame(Tleft, "Tstats", design::Tstats);
    // The view status labels, two lines each: a caption and its value.
    const auto stat = [this](const char* name, int row, bool value, const char* text) {
        // Each row is 480 twips high with the value 225 below its caption: row 2 puts the caption
        // at 960 and the value at 1185.
        return label(Tstats, name, {15, row * 480 + (value ? 225 : 0), 480, 225}, text);
    };
    Label17 = stat("Label17", 0, false, "Zoom");
    CoordinateZoom = stat("CoordinateZoom", 0, true, "0.00");
    Label16 = stat("Label16", 1, false, "Move");
    CoordinateMove = stat("CoordinateMove", 1, true, "0.2");
    Label15 = stat("Label15", 2, false, "Grid");
    CoordinateGrid = stat("CoordinateGrid", 2, true, "1.00");
    Label14 = stat("Label14", 3, false, "Snap");
    CoordinateSnap = stat("CoordinateSnap", 3, true, "1.00");
    LabelCoordinate1 = stat("LabelCoordinate1", 4, false, "X");
    Coordinate1 = stat("Coordinate1", 4, true, "0.00");
    LabelCoordinate2 = stat("LabelCoordinate2", 5, false, "Y");
    Coordinate2 = stat("Coordinate2", 5, true, "0.00");

    for (int i = 0; i < 5; ++i) {
        TF[static_cast<std::size_t>(i)] = frame(client, platform::arrayName("TF", i).c_str(),
                                                {0, 0, design::TFWidth, design::TFHeight});
        // The five tool panels lie on the same spot, so just the first one is visible at the
        // start. The TH frames below work the same way.
        TF[static_cast<std::size_t>(i)]->setVisible(i == 0);
    }
    FrameTextured = frame(TF[1], "FrameTextured", design::FrameTextured);
    FrameFlat = frame(TF[1], "FrameFlat", design::FrameFlat);
    keepAtRightEdge(*FrameTextured);
    keepAtRightEdge(*FrameFlat);

    T0 = frame(client, "T0", design::T0);
    for (int i = 0; i < 5; ++i) {
        TH[static_cast<std::size_t>(i)] = frame(client, platform::arrayName("TH", i).c_str(),
                                                {0, 0, design::THWidth, design::THHeight});
        TH[static_cast<std::size_t>(i)]->setVisible(i == 0);
    }
    OBList = makeControl<platform::ListView>(client, "OBList", design::OBList);
    TIso = frame(client, "TIso", design::TIso);
    CaptionsFrame = frame(client, "CaptionsFrame", design::CaptionsFrame);
    CaptionsFrame->installEventFilter(this);
    LabelMode = label(CaptionsFrame, "LabelMode", {0, 0, design::CaptionsFrame.width, 210}, "");
    LabelView =
        label(CaptionsFrame, "LabelView", {0, 225, design::CaptionsFrame.width, 210}, "XYView");

    // The view number is captured by value in each handler, since the loop variable is gone by the
    // time a signal arrives.
    for (int n = 1; n <= 4; ++n) {
        const auto& info = viewInfo(n);
        auto* box = makeControl<platform::PictureBox>(client, info.box, {1455, 615, 1455, 615});
        // Key presses go to the focused widget; this policy lets a box take focus by click as well
        // as by Tab.
        box->setFocusPolicy(Qt::StrongFocus);
        box->setMouseTracking(true);
        ViewBox[static_cast<std::size_t>(n - 1)] = box;
        connect(box, &platform::PictureBox::gotFocus, this, [this, n] { viewGotFocus(n); });
        connect(box, &platform::PictureBox::paint, this, [this, n] { paintView(*this, n); });
        connect(box, &platform::PictureBox::keyDown, this,
                [this, n](int key, int shift) { viewKeyDown(*this, n, key, shift); });
        connect(
            box, &platform::PictureBox::mouseDown, this,
            [this, n](int b, int s, double x, double y) { viewMouseDown(*this, n, b, s, x, y); });
        connect(box, &platform::PictureBox::mouseUp, this,
                [this, n](int b, int s, double x, double y) { viewMouseUp(*this, n, b, s, x, y); });
        connect(box, &platform::PictureBox::mouseMove, this,
                [this, n](int b, int s, double x, double y) {
                    // The isometric view has no pair of plain coordinates to show, so the returned
                    // value is dropped and the labels keep their text.
                    if (n == 4) {
                        viewMouseMove(*this, n, b, s, x, y);
                        return;
                    }
                    // The pointer over a view that is not current changes nothing.
                    if (state_.m.CurrentView != n - 1)
                        return;
                    // The label shows the value the engine returns, not the raw y of the box.
                    const double shownY = viewMouseMove(*this, n, b, s, x, y);
                    Coordinate1->setText(qs(model::FormatValue2(x)));
                    Coordinate2->setText(qs(model::FormatValue2(shownY)));
                });
    }

    imgSplitter = new platform::SplitterBar(client, platform::SplitterBar::Vertical);
    imgSplitter->grabArea()->setObjectName("imgSplitter");
    imgSplitter->dragBar()->setObjectName("picSplitter");
    // The visible bar is half as wide as the grab area and starts 500 lower. With a grab height of
    // 8000 and a status height of 375, it is 8000 - 625 = 7375 high.
    imgSplitter->setDragBarRule([this](const QRect& g) {
        return QRect(g.x(), g.y() + 500, g.width() / 2,
                     g.height() - (measures().statusHeight + 250));
    });
    // The limits are a rule rather than fixed numbers because they depend on the current window
    // size. The left one is the larger of the fixed limit and what the panels need.
    imgSplitter->setLimitsRule([this] {
        return platform::SplitterLimits{std::max(SplitLimitH + SplitOffsetH, leastPanelLeft()),
                                        measures().outerWidth - SplitLimitH};
    });
    // Frames drawn on the background are cleared before the drag, and SplitterMoving stays set
    // until the release.
    connect(imgSplitter, &platform::SplitterBar::pressed, this, [this] {
        client->clearDrawing();
        state_.SplitterMoving = true;
    });
    // The flag is cleared before SizeControls, so the new layout does not run as if the drag were
    // still going on.
    connect(imgSplitter, &platform::SplitterBar::released, this, [this](int x) {
        state_.SplitterMoving = false;
        SizeControls(x);
    });
    VertSplitter = new platform::SplitterBar(client, platform::SplitterBar::Horizontal);
    VertSplitter->grabArea()->setObjectName("VertSplitter");
    VertSplitter->dragBar()->setObjectName("picVertSplitter");
    VertSplitter->setDragBarRule(
        [](const QRect& g) { return QRect(g.x(), g.y(), g.width(), g.height() - 40); });
    VertSplitter->setLimitsRule([this] {
        return platform::SplitterLimits{SplitLimitV,
                                        measures().outerHeight - (SplitOffsetV + SplitLimitV)};
    });
    connect(VertSplitter, &platform::SplitterBar::pressed, this,
            [this] { state_.SplitterMoving = true; });
    connect(VertSplitter, &platform::SplitterBar::released, this, [this](int y) {
        state_.SplitterMoving = false;
        SizeControlsVert(y);
    });

    MainStatus = new platform::StatusBar(client);
    MainStatus->setObjectName("MainStatus");
    MainStatus->addPanel({.widthTwips = 4500, .minWidthTwips = 1500});
    MainStatus->addPanel(
        {.widthTwips = 4500, .minWidthTwips = 1500, .autoSize = platform::StatusBar::Spring});
    MainStatus->addPanel({.widthTwips = 2400, .autoSize = platform::StatusBar::Contents});
    PictureMsgOK = messagePicture(true);
    PictureMsgError = messagePicture(false);

    // A hidden edit box serves as the channel for help text: whoever sets its text gets it shown
    // in the status bar, and an empty text clears it.
    QuickHelp = new QLineEdit(client);
    QuickHelp->setObjectName("QuickHelp");
    QuickHelp->hide();
    connect(QuickHelp, &QLineEdit::textChanged, this,
            [this](const QString& text) { MainStatus->setText(1, text); });
}

// Gives the sizes in twips that the layout works with. The outer size is not asked from the system
// but made from the client size plus fixed frame widths, so the result does not depend on the
// desktop's window borders.
WindowMeasures ZoltMainForm::measures() const
{
    WindowMeasures w;
    w.innerWidth = platform::pixelsToTwips(client->width());
    w.innerHeight = platform::pixelsToTwips(client->height());
    w.outerWidth = w.innerWidth + 2 * FrameSide;
    w.outerHeight = w.innerHeight + FrameTop + FrameSide;
    w.statusHeight = design::StatusHeight;
    return w;
}

void ZoltMainForm::place(QWidget* w, const TwipsRect& r)
{
    // A rectangle that cannot be shown keeps the control's old one.
    if (r.width < 0 || r.height < 0)
        return;
    platform::placeTwips(*w, r);
}

// Copies the rectangles in layout onto the controls and computes nothing but the status bar's
// place. The layout has to be brought up to date before this is called.
void ZoltMainForm::applyPanels()
{
    const auto& p = layout;
    place(OBList, p.OBList);
    place(Tright, p.Tright);
    place(T0, p.T0);
    place(CaptionsFrame, p.CaptionsFrame);
    place(TIso, p.TIso);
    // The stacked panels share one rectangle, hidden ones included, so switching panels needs no
    // new layout.
    for (auto* th : TH)
        place(th, p.TH);
    for (auto* tf : TF)
        place(tf, p.TF);
    place(FrameTextured, p.FrameTextured);
    place(FrameFlat, p.FrameFlat);
    place(Tleft, p.Tleft);
    place(Tstats, p.Tstats);
    place(TBMain, p.TBMain);
    imgSplitter->setGrabGeometryTwips(p.imgSplitter.left, p.imgSplitter.top, p.imgSplitter.width,
                                      p.imgSplitter.height);
    VertSplitter->setGrabGeometryTwips(p.VertSplitter.left, p.VertSplitter.top,
                                       p.VertSplitter.width, p.VertSplitter.height);
    const auto w = measures();
    // The bar sits on the bottom edge: with an inner height of 8000 and a bar of 375, its top is
    // at 7625.
    place(MainStatus, {0, w.innerHeight - w.statusHeight, w.innerWidth, w.statusHeight});
}

const std::vector<TwipsRect>& ZoltMainForm::highlightFrames() const
{
    return client->frames();
}

// Gives the native window number as decimal text. Asking for winId makes Qt create the native
// window if there is none yet.
std::string ZoltMainForm::previewHandle()
{
    return std::to_string(static_cast<unsigned long long>(winId()));
}

// --- status, refresh and preview ------------------------------------------------------------

void ZoltMainForm::ShowStatus(const std::string& text, int kind)
{
    // The old text is removed first, so it does not stand beside the new picture. A kind other
    // than the three tested leaves the picture as it was.
    MainStatus->setText(2, QString());
    if (kind == model::StatusOk)
        MainStatus->setPicture(2, PictureMsgOK);
    else if (kind == model::StatusError)
        MainStatus->setPicture(2, PictureMsgError);
    else if (kind == model::StatusPlain)
        MainStatus->setPicture(2, QPixmap());
    MainStatus->setText(2, qs(text));
}

void ZoltMainForm::SubmodelCaptions()
{
    const auto& m = state_.m;
    commands_->setCaption("MenuModelPutPointsCurrent",
                          "In current submodel (" + std::to_string(m.CurrentSubmodel) + ")");
    // From nine submodels on, the command for a new one is disabled. Below that the caption
    // carries the present count, so three submodels give "In a new submodel (3)".
    if (m.SubmodelCount >= 9) {
        commands_->setCaption("MenuModelPutPointsNew", "In a new submodel");
        commands_->setEnabled("MenuModelPutPointsNew", false);
    } else {
        commands_->setCaption("MenuModelPutPointsNew",
                              "In a new submodel (" + std::to_string(m.SubmodelCount) + ")");
        commands_->setEnabled("MenuModelPutPointsNew", true);
    }
}

// Brings the window in line with the model. Captions, browser and commands are renewed for any
// kind; kinds 1 and 2 also repaint the views, and kind 2 alone may push to the preview and refresh
// the alignment window.
void ZoltMainForm::ModelChanged(int kind)
{
    auto& m = state_.m;
    SubmodelCaptions();
    seams.initBrowser(*this);
    // Marks the updates that follow as coming from the program rather than the user. It is cleared
    // again before the commands are refreshed.
    state_.UpdatingControls = true;
    if (kind == 1 || kind == 2)
        Paintviews();
    // The push happens by itself just in link mode 2; in other modes the preview waits for a
    // direct UpdatePreview.
    if (kind == 2 && m.PreviewLinkMode == 2)
        UpdatePreview();
    // Another model (File Open, File New) or another polygon: the alignment window follows.
    if (kind == 2 && state_.AlignWindowOpen && seams.refreshAlignment)
        seams.refreshAlignment(*this);
    state_.UpdatingControls = false;
    commands_->refresh();
}

// Writes the model to the preview's file and then tells the preview to reload it. The order is
// essential, since the command carries no model data of its own.
void ZoltMainForm::UpdatePreview()
{
    // A box shown by the write (the submodel check) does not push again.
    if (!preview_->linked() || pushing_)
        return;
    // The destructor clears the flag on each way out, the early return on a failed write included;
    // a flag left set would block all later pushes.
    const struct Pushing
    {
        bool& flag;
        explicit Pushing(bool& f) : flag(f) { flag = true; }
        ~Pushing() { flag = false; }
    } pushing(pushing_);
    // A copy is written, so the live marks and point order stay as the user left them.
    if (!model::WritePolFileFromCopy(state_.m, EmbeddedPreviewFile).ok()) {
        // After a failed write no reload is sent, so the preview is not told to read a faulty
        // file.
        ShowStatus("Error in model_data. Cannot update textured view", model::StatusError);
        return;
    }
    preview_->command(PreviewReload, 0, 0, 0, 0);
}

void ZoltMainForm::setPreviewTopmost(bool on)
{
    // The wish is remembered even without a linked preview, because event() consults it when a
    // modal window opens or closes.
    previewTopmost_ = on;
    if (preview_->linked())
        preview_->command(PreviewTopmost, 0, on ? 1 : 0, 0, 0);
}

void ZoltMainForm::PreviewNotTopmost()
{
    setPreviewTopmost(false);
}

// The new model is sent before the preview is raised.
void ZoltMainForm::UpdatePreviewTopmost()
{
    UpdatePreview();
    setPreviewTopmost(true);
}

void ZoltMainForm::MessageBox(const platform::UserMessage& box)
{
    // Only the preview's place in front changes here: this box may come from the very write
    // that a push makes.
    PreviewNotTopmost();
    // A box without a title of its own carries the program's, as the editor's other boxes do.
    const auto& title = box.header.empty() ? ctx().lib.ProgramTitle : box.header;
    platform::MsgBox(box.message, platform::vbOKOnly, title, this);
    // The preview comes forward without a new push, unlike in ShowErrorPaused, which uses
    // UpdatePreviewTopmost.
    setPreviewTopmost(true);
}

// Shows an error with the preview out of the way, then sends the model again before raising the
// preview.
void ZoltMainForm::ShowErrorPaused(const platform::UserMessage& error)
{
    PreviewNotTopmost();
    support::ShowError(ctx(), error);
    UpdatePreviewTopmost();
}

// Mind the sense of the result: true means stop, the user wants to keep the unsaved work. An
// unmodified model gives false without a question, and the caller goes on.
bool ZoltMainForm::ConfirmDiscard()
{
    if (!state_.m.Modified)
        return false;
    // The preview floats over the window; it steps back while the question is shown.
    PreviewNotTopmost();
    // The second button, No, is the default, so pressing Enter by reflex does not throw work away.
    const int answer = platform::MsgBox(
        "File has not been saved yet. Do you really want to do this?",
        platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2, "Warning", this);
    UpdatePreviewTopmost();
    // Anything but a clear Yes counts as a refusal.
    return answer != platform::vbYes;
}

// Each entry holds the four lines around one icon; passing false turns them all off.
void ZoltMainForm::ResetIconHighlights()
{
    for (auto& f : iconFrames)
        support::ShowFrameLines(f[0], f[1], f[2], f[3], false);
}

// --- events -----------------------------------------------------------------------------------

bool ZoltMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // A move seen here means the pointer is over the background or the captions and no longer on
    // an icon. The event is still passed on, so normal handling goes ahead.
    if (event->type() == QEvent::MouseMove && (watched == client || watched == CaptionsFrame)) {
        ResetIconHighlights();
        QuickHelp->setText(QString());
    }
    return QMainWindow::eventFilter(watched, event);
}

void ZoltMainForm::resizeEvent(QResizeEvent* event)
{
    // The base class handles the new size first, so formResize measures a client area that has
    // already been resized.
    QMainWindow::resizeEvent(event);
    formResize();
}

void ZoltMainForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The preview is a window of its own: it follows the editor's window wherever it goes.
    if (!isMinimized())
        PlacePreview();
}

bool ZoltMainForm::event(QEvent* event)
{
    // A topmost preview would lie over every window of the editor: while a modal one is open
    // (Select Texture, the options, a box) the preview steps back, and comes forward after.
    const bool blocked = event->type() == QEvent::WindowBlocked;
    // The command is sent directly, not through setPreviewTopmost, so previewTopmost_ keeps the
    // wish and unblocking can restore it. A preview that was not meant to be in front is left
    // alone.
    if ((blocked || event->type() == QEvent::WindowUnblocked) && previewTopmost_ &&
        preview_->linked())
        preview_->command(PreviewTopmost, 0, blocked ? 0 : 1, 0, 0);
    return QMainWindow::event(event);
}

void ZoltMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Covers maximising and restoring. A minimised window has no useful size to lay out, so it is
    // skipped.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        formResize();
}

void ZoltMainForm::closeEvent(QCloseEvent* event)
{
    // Once unloaded, the window closes without asking again. If the user declines, the event is
    // ignored and nothing has been torn down yet.
    if (!unloaded_ && ConfirmDiscard()) {
        event->ignore();
        return;
    }
    unload();
    event->accept();
}

// Ends what the window started, and does so once however often it is called. The programs are
// stopped before the files are deleted, because on Windows a file that is still open elsewhere may
// refuse deletion.
void ZoltMainForm::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    preview_->stop();
    for (auto& child : standAlone_)
        child->kill();
    standAlone_.clear();
    // Names compare without case: this is the file the save and preview commands write.
    support::KillIfExists("c:\\temppol2.pol");
    support::KillIfExists("c:\\temppol3.pol");
    // The pointer is cleared only while it is still this window's, so services set by another
    // object stay in place.
    if (state_.m.services == this)
        state_.m.services = nullptr;
}

} // namespace corvane::trellon::ui
