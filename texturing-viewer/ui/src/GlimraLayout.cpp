// The window's frame: the controls it holds, the three tool strips with their icons, the status
// bar's panels, and the layout run at every resize.
#include "corvane/glimra/FrameLayout.h"
#include "corvane/glimra/GlimraWindow.h"
#include "corvane/glimra/ViewerGlView.h"
#include "corvane/glimra/ViewerPictures.h"
#include "corvane/glimra/ViewerTextureTools.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/Line.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TwipsLayout.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QStyle>
#include <QTreeView>

namespace corvane::glimra {

namespace {

constexpr int StripTwips = 435;
constexpr int StatusTwips = 270;
// The system colours the strips are drawn in.
const QColor ButtonFace(212, 208, 200);
const QColor ButtonShadow(128, 128, 128);

} // namespace

void GlimraWindow::buildFrame()
{
    using platform::makeControl;
    // The design rectangles; the layout places every control at the first resize.
    central_ = new QWidget(this);
    setCentralWidget(central_);
    uppertoolbar = makeControl<QWidget>(central_, "uppertoolbar", {0, 0, 7815, StripTwips});
    LowerTools = makeControl<QWidget>(central_, "LowerTools", {0, 435, 7815, StripTwips});
    thirdtb = makeControl<QWidget>(central_, "thirdtb", {0, 870, StripTwips, 5205});

    const platform::TwipsRect view{540, 1260, 5055, 1755};
    if (ViewerGlView::available()) {
        glView = makeControl<ViewerGlView>(central_, "XYView", view, m_, flags_);
        XYView = glView;
    } else {
        XYView = makeControl<QWidget>(central_, "XYView", view);
        XYView->setAutoFillBackground(true);
        XYView->setPalette(QPalette(Qt::black));
        XYView->setFocusPolicy(Qt::StrongFocus);
    }
    XYView->installEventFilter(this);

    OBList = makeControl<platform::ListView>(central_, "OBList", {3780, 4020, 3195, 1275});
    browserRows_ = new platform::ListItemsModel({}, this);
    OBList->setModel(browserRows_);
    OBList->setView(platform::ListView::Details);
    // The names take the room the other columns leave them: again when those fit their texts
    // anew, and when the list itself takes its size (a hidden list takes it only as it shows).
    connect(OBList->detailsView()->header(), &QHeaderView::sectionResized, this,
            [this](int column) {
                if (column != 2)
                    fitBrowserColumns();
            });
    OBList->detailsView()->installEventFilter(this);

    ListView1 = makeControl<platform::ListView>(central_, "ListView1", {1320, 4440, 1515, 615});
    infoRows_ = new platform::ListItemsModel({}, this);
    ListView1->setModel(infoRows_);
    ListView1->setView(platform::ListView::Details);

    XZView = makeControl<QWidget>(central_, "XZView", {2280, 2400, 5235, 2595});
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

void GlimraWindow::buildStatusBar()
{
    sbStatusBar =
        platform::makeControl<platform::StatusBar>(central_, "sbStatusBar", {0, 6075, 7815, 270});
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
    const int strip = platform::twipsToPixels(StripTwips);
    const FrameMetrics metrics{central_->width(),
                               central_->height(),
                               strip,
                               strip,
                               strip,
                               platform::twipsToPixels(StatusTwips)};
    const auto place = [](QWidget* c, const PixelRect& p) {
        c->setGeometry(p.left, p.top, p.width, p.height);
    };
    const AlignedRects aligned = ViewerAlignedLayout(metrics);
    place(uppertoolbar, aligned.upperToolbar);
    place(LowerTools, aligned.lowerTools);
    place(sbStatusBar, aligned.statusBar);
    place(thirdtb, aligned.thirdStrip);
    ListView1->raise();
    thirdtb->lower();
    const auto rect = [](const QWidget* c) {
        return PixelRect{c->x(), c->y(), c->width(), c->height()};
    };
    const FrameRects r =
        ViewerFrameLayout(metrics, {rect(ListView1), rect(XYView), rect(OBList), rect(XZView)});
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
    // The counts stay whole before the names do: a long name (a flat polygon's three colour
    // channels) is cut short at the first size rather than push the counts out of view.
    const int width = BrowserTextureColumnWidth(room, others, header->sectionSize(2),
                                                header->minimumSectionSize());
    if (width != header->sectionSize(2))
        header->resizeSection(2, width);
}

void GlimraWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutFrame();
}

} // namespace corvane::glimra
