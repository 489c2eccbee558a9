/*
 * Creates the main window's icon bars and browser panels and turns presses on them into commands.
 * fill makes a bar from the icon text table and a position rule, and the signals then lead to one
 * handler per kind of bar: H0IconMouseDown, HIconClick, HIsoIconClick or toolClick. The tool
 * handlers get the model and a host of callbacks through which they rebuild the browser, refresh
 * the preview or open menus. The last two methods belong to the window: Setricon places the
 * navigation icons for the current view, and PointCombo_Click refreshes the texture-coordinate
 * boxes.
 */
#include "corvane/trellon/ui/IconBars.h"

#include "corvane/model/BrowserRows.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TextBox.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/trellon/ui/MenuCommands.h"
#include "corvane/trellon/ui/NumericBoxes.h"
#include "corvane/trellon/ui/ObjectBrowser.h"
#include "corvane/trellon/ui/Views.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvane::trellon::ui {

namespace {

// A null prefix means the bar has no picture files; barPicture answers it with an empty pixmap.
const char* picturePrefix(IconBar bar)
{
    switch (bar) {
    case IconBar::Main:
        return "main";
    case IconBar::Navigation:
        return "nav";
    case IconBar::PointOrder:
        return nullptr; // resource icons 101..106, set by the browser
    case IconBar::Remote:
        return "remote";
    case IconBar::BrowserMode:
        return "mode";
    case IconBar::Submodel:
        return "sub";
    case IconBar::PointTools:
        return "point";
    case IconBar::PolygonTools:
        return "poly";
    case IconBar::UvTools:
        return "uv";
    }
    return nullptr;
}

QLabel* panelLabel(QWidget* parent, const char* name, const TwipsRect& r, const char* text)
{
    auto* l = platform::makeControl<QLabel>(parent, name, r, platform::FontDescription{}, text);
    l->setTextFormat(Qt::PlainText);
    // Without tracking, a label reports moves just while a button is held, and hover frames would
    // stay lit as the pointer crosses it.
    l->setMouseTracking(true);
    return l;
}

// The key filter and select-all come with the window's number boxes.
platform::TextBox* stepBox(QWidget* parent, const std::string& name, const TwipsRect& r,
                           const char* text)
{
    auto* box =
        platform::makeControl<platform::TextBox>(parent, name, r, platform::FontDescription{});
    box->setText(text);
    return box;
}

// Where an icon's pop-up menu opens: at the pointer, or below the icon when it was pressed with
// the keyboard and the pointer is elsewhere.
QPoint popupPlace(const QWidget* icon)
{
    const QPoint pointer = QCursor::pos();
    // With no icon to measure against, the pointer's place is used.
    if (!icon || icon->rect().contains(icon->mapFromGlobal(pointer)))
        return pointer;
    return icon->mapToGlobal(QPoint(0, icon->height()));
}

} // namespace

QPixmap barPicture(IconBar bar, int index)
{
    if (bar == IconBar::PointOrder)
        return iconResource(101 + index);
    if (bar == IconBar::Main && index >= 7) {
        // The view-mode and view icons are resource icons; load and ViewType change them.
        static constexpr int Start[] = {110, 111, 121, 122, 123, 124};
        // Index 7 gives 110 and index 12 gives 124. The table ends there, so a longer main bar
        // needs more entries here.
        return iconResource(Start[index - 7]);
    }
    const char* prefix = picturePrefix(bar);
    if (!prefix)
        return {};
    // The index is padded to two digits: icon 3 of the point tools is point_03.png.
    return QPixmap(QString(":/trellon/icons/%1_%2.png").arg(prefix).arg(index, 2, 10, QChar('0')));
}

// Shrinks or enlarges a picture to fit the box and keeps its proportions: 32 by 16 in a box of 24
// by 24 becomes 24 by 12. A null picture, an empty box or an equal size returns the picture as it
// is.
QPixmap iconPicture(const QPixmap& picture, const QSize& box)
{
    if (picture.isNull() || box.isEmpty() || picture.size() == box)
        return picture;
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Gives the key an icon stands for and whether the iso view or the form receives it. Icons 2 to 5
// and 11 to 14 carry the same four keys, 37, 39, 38 and 40, first for the form and then for the
// iso view. Icons 0, 1 and 6 follow the current view.
NavigationKey navigationKey(int index, int currentView)
{
    const bool iso = currentView == 3;
    switch (index) {
    case 0:
        return {33, iso};
    case 1:
        return {34, iso};
    case 2:
        return {37, false};
    case 3:
        return {39, false};
    case 4:
        return {38, false};
    case 5:
        return {40, false};
    case 6:
        return {36, iso};
    case 11:
        return {37, true};
    case 12:
        return {39, true};
    case 13:
        return {38, true};
    case 14:
        return {40, true};
    default:
        // An index without a key gets the default value; HIconClick sends nothing when the key is
        // 0.
        return {};
    }
}

// Lets two groups of icons trade places in the navigation bar. On a wide screen in view 3, icon 11
// moves to slot 2 (11 - 9) and icon 2 to slot 20 (2 + 18); in the other views icon 2 is back at
// slot 2 and icon 11 at slot 20 (11 + 9). On a narrow screen the group whose turn it is keeps its
// old position.
NavigationPlace navigationPlace(int index, int currentView, int screenWidthTwips)
{
    // The limit itself counts as narrow: 10000 twips is not wide, 10001 is.
    const bool wide = screenWidthTwips > 10000;
    const bool shift = index >= 2 && index <= 6;
    NavigationPlace p;
    if (currentView == 3) {
        if (shift)
            return {false, true, (index + 18) * IconPitch, false};
        if (wide)
            return {true, true, (index - 9) * IconPitch, false};
        return {false, false, 0, true};
    }
    if (shift) {
        if (wide)
            return {true, true, index * IconPitch, false};
        return {false, false, 0, true};
    }
    return {false, true, (index + 9) * IconPitch, false};
}

IconBars::IconBars(ZoltMainForm& form) : QObject(&form), form_(form)
{
    // BrowserWindow and Setricon return early while this pointer is null; from here on they can
    // reach the bars and labels.
    form.bars = this;
    createPanels();
    createBars();
}

platform::PictureButtonBar* IconBars::bar(IconBar which) const
{
    // A bar that has not been created gives null, and icon passes that null on, so code that may
    // run early has to check the result.
    const auto it = bars_.find(which);
    return it == bars_.end() ? nullptr : it->second;
}

platform::PictureButton* IconBars::icon(IconBar which, int index) const
{
    auto* b = bar(which);
    return b ? b->button(index) : nullptr;
}

void IconBars::fill(IconBar which, QWidget* container, int first, int last,
                    const std::function<QPoint(int)>& place)
{
    auto* b = new platform::PictureButtonBar(container);
    bars_[which] = b;
    for (int i = first; i <= last; ++i) {
        // An index without a text entry gets no button, and the others keep their own index.
        // Asking the bar for a skipped index must therefore be expected to find nothing.
        const IconText* text = iconText(which, i);
        if (!text)
            continue;
        const QPoint at = place(i);
        auto* icon = b->add(i, at.x(), at.y(), IconSize, IconSize);
        icon->setObjectName(QString::fromStdString(platform::arrayName(barName(which), i)));
        icon->setPictures(iconPicture(barPicture(which, i), icon->size()));
        icon->setToolTip(QString::fromUtf8(text->tooltip));
        icon->setQuickHelp(QString::fromUtf8(text->quickHelp));
        // Several of these commands are in no menu: Tab reaches every icon, Space presses it.
        icon->setFocusPolicy(Qt::TabFocus);
    }
    // The window collects the four hover frame lines of each bar in one list.
    form_.iconFrames.push_back({b->frameLine(platform::PictureButtonBar::LeftLine),
                                b->frameLine(platform::PictureButtonBar::TopLine),
                                b->frameLine(platform::PictureButtonBar::RightLine),
                                b->frameLine(platform::PictureButtonBar::BottomLine)});
    connect(b, &platform::PictureButtonBar::quickHelp, this,
            [this](const QString& help) { form_.QuickHelp->setText(help); });
}

void IconBars::createBars()
{
    auto& f = form_;
    // Main toolbar: files, dialogs, view mode, views, each group a little apart.
    fill(IconBar::Main, f.TBMain, 0, 12, [](int i) {
        // Icons 3, 7 and 9 each open a new group, which adds 150 twips: icon 9 lies at 60 plus
        // nine pitches plus 450.
        const int gaps = (i >= 3) + (i >= 7) + (i >= 9);
        return QPoint(60 + i * IconPitch + gaps * 150, 22);
    });
    auto* main = bar(IconBar::Main);
    // H0IconMouseDown sets the border and releases the icon itself, so the bar's automatic pressed
    // look is switched off.
    main->setAutoPressLook(false);
    for (int i = 0; i <= 12; ++i)
        f.H0Icon[static_cast<std::size_t>(i)] = main->button(i);
    // The main bar acts when the button goes down; the other bars act on the completed click.
    connect(main, &platform::PictureButtonBar::mouseDown, this,
            [this](int index, int, int) { H0IconMouseDown(index); });

    // Icons past the top group start nine slots further down, which puts icon 11 at slot 20, the
    // same place navigationPlace gives it outside view 3.
    fill(IconBar::Navigation, f.Tleft, 0, 14, [](int i) {
        return QPoint(55, i < NavigationTopIcons ? i * IconPitch : (i + 9) * IconPitch);
    });
    // These four take over slots 2 to 5 in the iso view, so they stay hidden until Setricon shows
    // them.
    for (int i = 11; i <= 14; ++i)
        icon(IconBar::Navigation, i)->hide();
    auto* nav = bar(IconBar::Navigation);
    connect(nav, &platform::PictureButtonBar::clicked, this, [this](int i) { HIconClick(i); });
    // Of these two bars only one frame shows at a time.
    connect(main, &platform::PictureButtonBar::hovered, nav, [nav] { nav->hideFrame(); });
    connect(nav, &platform::PictureButtonBar::hovered, main, [main] { main->hideFrame(); });

    // Five icons to a row, with rows 435 twips apart: icon 7 lies in column 2 of the second row,
    // at top 465.
    fill(IconBar::Remote, f.TIso, 0, 9,
         [](int i) { return QPoint(15 + (i % 5) * IconPitch, 30 + (i / 5) * 435); });
    auto* remote = bar(IconBar::Remote);
    connect(remote, &platform::PictureButtonBar::clicked, this,
            [this](int i) { HIsoIconClick(i); });
    // The first click of a double click has run the command already: this is the second run.
    connect(remote, &platform::PictureButtonBar::doubleClicked, this,
            [this](int i) { HIsoIconClick(i); });

    fill(IconBar::BrowserMode, f.T0, 0, 4, [](int i) { return QPoint(30 + i * 435, 52); });
    // This bar counts from 1, hence i - 1: icon 6 opens the second row at left 1320.
    fill(IconBar::PointTools, f.TF[0], 1, 10, [](int i) {
        return QPoint(1320 + (i - 1) % 5 * IconPitch, 360 + (i - 1) / 5 * IconPitch);
    });
    // Nine icons to a row, so icon 9 opens the second row.
    fill(IconBar::PolygonTools, f.TF[1], 0, 17,
         [](int i) { return QPoint(60 + (i % 9) * IconPitch, 330 + (i / 9) * IconPitch); });
    fill(IconBar::PointOrder, f.TF[2], 0, 2, [](int i) { return QPoint(60 + i * IconPitch, 330); });
    fill(IconBar::UvTools, f.TF[3], 0, 6, [](int i) { return QPoint(1320 + i * IconPitch, 360); });
    fill(IconBar::Submodel, f.TF[4], 0, 10, [](int i) { return QPoint(2400 + i * IconPitch, 60); });
    // The six browser bars share one handler. The bar's identity is captured by value because the
    // loop variable is gone by the time a click arrives.
    for (IconBar which : {IconBar::BrowserMode, IconBar::PointTools, IconBar::PolygonTools,
                          IconBar::PointOrder, IconBar::UvTools, IconBar::Submodel})
        connect(bar(which), &platform::PictureButtonBar::clicked, this,
                [this, which](int i) { toolClick(which, i); });
    // The browser's mode starts at Points: its icon is latched from the first rebuild on.
    for (int i = 0; i <= 4; ++i)
        icon(IconBar::BrowserMode, i)->setBackColor(QPalette().button().color());
}

void IconBars::createPanels()
{
    auto& f = form_;
    using platform::makeControl;
    // TH and TF hold one panel per browser mode. The label texts given here are placeholders until
    // fillPanels writes the real counts and names.
    const TwipsRect header1{60, 15, 1050, 225}, header2{1110, 15, 1050, 225};
    LabelPointsHeader1 = panelLabel(f.TH[0], "LabelPointsHeader1", header1, "0 points");
    LabelPointsHeader2 = panelLabel(f.TH[0], "LabelPointsHeader2", header2, "0 marked");
    LabelPolygonsHeader1 = panelLabel(f.TH[1], "LabelPolygonsHeader1", header1, "0 polygons");
    LabelPolygonsHeader2 = panelLabel(f.TH[1], "LabelPolygonsHeader2", header2, "0 marked");
    LabelJointsHeader = panelLabel(f.TH[2], "LabelJointsHeader", header1, "0 sides");
    LabelSidesHeader1 = panelLabel(f.TH[3], "LabelSidesHeader1", header1, "0 sides");
    LabelSubmodelsHeader = panelLabel(f.TH[4], "LabelSubmodelsHeader", header1, "0 submodels");

    // In the point and texture-coordinate panels the number boxes take the left column.
    const TwipsRect current{60, 60, 2100, 225}, besideBoxes{1320, 60, 2100, 225};
    LabelPointsCurrent = panelLabel(f.TF[0], "LabelPointsCurrent", besideBoxes, "Point #");
    LabelPolygonsCurrent = panelLabel(f.TF[1], "LabelPolygonsCurrent", current, "Polygon #");
    LabelJointsCurrent = panelLabel(f.TF[2], "LabelJointsCurrent", current, "Polygon Point #");
    LabelSidesCurrent = panelLabel(f.TF[3], "LabelSidesCurrent", besideBoxes, "UV Vector #");
    LabelSubmodelsCurrent = panelLabel(f.TF[4], "LabelSubmodelsCurrent", current, "Submodel #");

    createTransformTools();

    // The texture tools' steps, beside the polygon bar.
    panelLabel(f.TF[1], "LabelOPMove", {3950, 90, 650, 225}, "Move");
    // steps() reads this box and the two below it; their starting texts are repeated there as
    // fallbacks and should be changed together.
    f.TextOPMove = stepBox(f.TF[1], "TextOPMove", {4650, 60, 900, 285}, "0.100");
    panelLabel(f.TF[1], "LabelOPScale", {3950, 450, 650, 225}, "Scale");
    f.TextOPScale = stepBox(f.TF[1], "TextOPScale", {4650, 420, 900, 285}, "1.100");
    panelLabel(f.TF[1], "LabelOPRotate", {3950, 810, 650, 225}, "Rotate");
    f.TextOPRotate = stepBox(f.TF[1], "TextOPRotate", {4650, 780, 900, 285}, "5.000");

    // The submodel's sorting polygon and parent: only the lists' entries can be chosen, so a
    // parent is always a submodel before the current one.
    panelLabel(f.TF[4], "LabelSorting", {60, 450, 750, 225}, "Sorting:");
    ComboSorting = makeControl<QComboBox>(f.TF[4], "ComboSorting", {840, 400, 1450, 330},
                                          platform::FontDescription{});
    panelLabel(f.TF[4], "LabelParent", {60, 840, 750, 225}, "Parent:");
    ComboParent = makeControl<QComboBox>(f.TF[4], "ComboParent", {840, 790, 1450, 330},
                                         platform::FontDescription{});
    // The last argument is true while the window itself is filling or updating controls, so that
    // such a change can be told from a choice by the user.
    connect(ComboSorting, &QComboBox::activated, this, [this](int entry) {
        auto& s = form_.state();
        chooseSorting(s.m, entry, s.BrowserFilling || s.UpdatingControls);
    });
    connect(ComboParent, &QComboBox::activated, this, [this](int entry) {
        auto& s = form_.state();
        chooseParent(s.m, entry, s.BrowserFilling || s.UpdatingControls);
    });

    // The pointer over these leaves the bars: every hover frame goes and the quick help empties.
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.TBMain, f.Tleft, f.Tright, f.Tstats, LabelJointsCurrent, LabelPointsCurrent,
             LabelPointsHeader1, LabelPointsHeader2, LabelPolygonsCurrent, LabelSidesCurrent,
             LabelSubmodelsCurrent})
        watchLeave(w);
    for (QWidget* w : f.TF)
        watchLeave(w);
    // A label takes the mouse moves over its own area, so watching the surrounding panel would not
    // be enough.
    for (QLabel* l : f.Tstats->findChildren<QLabel*>())
        watchLeave(l);
    // These keep the frames where they are (the window behind them would clear them).
    for (QWidget* w : std::initializer_list<QWidget*>{f.T0, f.TIso})
        w->installEventFilter(this);
    for (QWidget* w : f.TH)
        w->installEventFilter(this);
}

// Writes x, y and z into centre boxes 0, 1 and 2 and passes over a box that does not exist. Tools
// reach it through the setCenter callback of toolHost.
void showCentre(ZoltMainForm& form, double x, double y, double z)
{
    const double v[] = {x, y, z};
    for (std::size_t i = 0; i < 3; ++i)
        if (auto* box = form.TextCenter[i])
            box->setText(QString::fromStdString(support::FormatValue(v[i])));
}

void IconBars::createTransformTools()
{
    // Right of the point tools: the centre, the angle with a "-" and "+" pair per plane, and the
    // factors with their pair. The buttons are wired with the menus' point-panel handlers.
    auto* panel = form_.TF[0];
    using platform::makeControl;
    const platform::FontDescription small{.family = "Small Fonts", .points = 6.75};
    // Boxes are 750 twips wide and the rows below set them 800 apart, which leaves a gap of 50.
    const auto box = [&](const std::string& name, int left, int top, const char* text,
                         const platform::FontDescription& font) {
        auto* b = makeControl<platform::TextBox>(panel, name, {left, top, 750, 315}, font);
        b->setText(text);
        return b;
    };
    // No pointer to the button is kept, so its object name is what later wiring has to find it by;
    // renaming one means changing both places.
    const auto button = [&](const char* name, int left, int top, const char* caption) {
        auto* b = makeControl<QPushButton>(panel, name, {left, top, 285, 315},
                                           platform::FontDescription{}, caption);
        b->setFocusPolicy(Qt::TabFocus);
    };
    constexpr int Label = 3550, Boxes = 4200;
    panelLabel(panel, "LabelCenter", {Label, 105, 650, 225}, "Center");
    for (int i = 0; i < 3; ++i)
        form_.TextCenter[static_cast<std::size_t>(i)] =
            box(platform::arrayName("TextCenter", i), Boxes + i * 800, 60, "0.000", small);
    panelLabel(panel, "LabelRotate", {Label, 480, 650, 225}, "Rotate");
    form_.TextRotate = box("TextRotate", Boxes, 435, "5.000", platform::FontDescription{});
    // Per plane: the caption, then the object names of its "-" and "+" buttons.
    static constexpr std::array<std::array<const char*, 3>, 3> Planes = {{
        {"XY", "RotateXYdec", "RotateXYinc"},
        {"XZ", "RotateXZdec", "RotateXZinc"},
        {"ZY", "RotateZYdec", "RotateZYinc"},
    }};
    for (std::size_t p = 0; p < Planes.size(); ++p) {
        // For XZ, p is 1 and left is 4200 + 800 + 900 = 5900, so "-" lies at 6200 and "+" at 6485.
        const int left = Boxes + 800 + static_cast<int>(p) * 900;
        panelLabel(panel, (std::string("LabelRotate") + Planes[p][0]).c_str(),
                   {left, 480, 300, 225}, Planes[p][0]);
        button(Planes[p][1], left + 300, 435, "-");
        button(Planes[p][2], left + 585, 435, "+");
    }
    panelLabel(panel, "LabelScale", {Label, 855, 650, 225}, "Scale");
    // Just the first factor starts with an effect; 1.000 leaves the other two axes unscaled.
    static constexpr std::array<const char*, 3> Factors = {"1.100", "1.000", "1.000"};
    for (int i = 0; i < 3; ++i)
        form_.TextScale[static_cast<std::size_t>(i)] =
            box(platform::arrayName("TextScale", i), Boxes + i * 800, 810,
                Factors[static_cast<std::size_t>(i)], small);
    // The pair follows the three boxes, which take up 3 times 800 twips; "+" starts one button
    // width, 285, after "-".
    button("ScaleDec", Boxes + 2400, 810, "-");
    button("ScaleInc", Boxes + 2685, 810, "+");
}

void IconBars::watchLeave(QWidget* surface)
{
    // Lets the callers list widgets that may be missing.
    if (!surface)
        return;
    surface->setMouseTracking(true);
    // eventFilter uses this property to tell surfaces that clear the hover frames from those where
    // the move is merely stopped.
    surface->setProperty("leavesIconBars", true);
    surface->installEventFilter(this);
}

bool IconBars::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return QObject::eventFilter(watched, event);
    if (watched->property("leavesIconBars").toBool()) {
        form_.ResetIconHighlights();
        form_.QuickHelp->setText(QString());
        // False lets the surface still handle the move itself.
        return false;
    }
    // T0, TIso and the header panels: the move stops here.
    return true;
}

StepTexts IconBars::steps() const
{
    // The fallback replaces a missing box. An empty or unreadable text in an existing box is
    // passed on as it stands, so the tools have to deal with it.
    const auto text = [](const QLineEdit* box, const char* fallback) {
        return box ? box->text().toStdString() : std::string(fallback);
    };
    const auto& f = form_;
    // The fourth step comes from TextUV[2]; TextUV[0] and TextUV[1] hold the corner's own U and V.
    return {text(f.TextOPMove, "0.100"), text(f.TextOPScale, "1.100"),
            text(f.TextOPRotate, "5.000"), text(f.TextUV[2], "0.100")};
}

// Bundles what the browser tools may ask of the window. The callbacks hold the form by reference
// and read its state when they run, but alignWindowOpen is a copy from now, so a host should be
// made anew for each click.
ToolHost IconBars::toolHost()
{
    auto& f = form_;
    ToolHost h;
    h.initBrowser = [&f] { f.seams.initBrowser(f); };
    h.updatePreview = [&f] { f.UpdatePreview(); };
    h.refreshAlignment = [&f] {
        if (f.seams.refreshAlignment)
            f.seams.refreshAlignment(f);
    };
    h.reFocusView = [&f] { f.ReFocusView(); };
    // The place is worked out while the host is built, so the menu opens where the press happened
    // even if the pointer has moved since.
    h.showMakeSubMenu = [&f, at = popupPlace(icon(IconBar::Submodel, 0))] {
        // If the command table has no MakeSubMenu, the point-moving menu from the menu bar opens
        // instead.
        const char* name = f.commands().menu("MakeSubMenu") ? "MakeSubMenu" : "MenuModelPutPoints";
        f.commands().popup(name, at);
    };
    h.showSortingPolygons = [&f] { ShowSortingPolygons(f.m()); };
    h.unmarkAllPoints = [&f] { UnmarkAllPoints(f.m()); };
    h.unmarkAllPolygons = [&f] { UnmarkAllPolygons(f.m()); };
    h.setCenter = [&f](double x, double y, double z) { showCentre(f, x, y, z); };
    h.pointComboClick = [&f] { f.PointCombo_Click(); };
    h.alignWindowOpen = f.state().AlignWindowOpen;
    return h;
}

// Icons 0 to 8 run menu commands and icons 9 to 12 select a view. n counts views from 1 and
// CurrentView from 0, so icon 12 gives n = 4 and CurrentView 3.
void IconBars::H0IconMouseDown(int index)
{
    auto& f = form_;
    auto& s = f.state();
    auto* pressed = icon(IconBar::Main, index);
    if (!pressed)
        return;
    pressed->setBorder(true);
    if (index <= 8) {
        // A disabled (or missing) menu item makes the press only a look.
        const char* id = MainToolbarCommands[static_cast<std::size_t>(index)];
        if (const QAction* a = f.commands().action(id); a && a->isEnabled())
            f.commands().run(id);
    } else {
        const int n = index - 8;
        // In interface mode 1 the visibility of the views is left alone and the chosen one is
        // highlighted; otherwise the chosen view is shown and the other three are hidden.
        if (s.InterfaceMode == 1) {
            f.Hilite(n - 1);
        } else {
            for (int v = 0; v < 4; ++v)
                f.ViewBox[static_cast<std::size_t>(v)]->setVisible(v == n - 1);
        }
        f.ViewType(n);
        s.m.CurrentView = static_cast<std::int16_t>(n - 1);
        f.CoordinateZoom->setText(QString::number(f.viewZoom(n)));
        if (n < 4) {
            f.ViewBox[static_cast<std::size_t>(n - 1)]->setFocus();
        } else {
            // The fourth view reports its two angles in the status bar, and the two coordinate
            // fields are emptied.
            f.UpdateItsStatusBar3(s.IsoHAng, s.IsoVAng);
            f.ViewBox[3]->setFocus();
            f.Coordinate1->clear();
            f.Coordinate2->clear();
        }
    }
    // Icons take the focus by Tab alone, so a press does not by itself pull it out of a number
    // box; an entry in progress is ended here by hand.
    if (s.NumericEntryActive)
        TextPoints_LostFocus(f);
    // Command icons spring back at once. View icons 9 to 12 are not released in this method.
    if (index <= 8)
        bar(IconBar::Main)->release(index); // H0mup
    f.SetCaption();
    f.ReFocusView();
}

// Plays the icon as a key press, so that icon and keyboard share one path: icon 2 sends key 37 to
// the form, and icon 11 sends the same key to view 4.
void IconBars::HIconClick(int index)
{
    const auto k = navigationKey(index, form_.m().CurrentView);
    if (k.key != 0) {
        if (k.iso)
            viewKeyDown(form_, 4, k.key, 0);
        else
            formKeyDown(form_, k.key, 0);
    }
    form_.ReFocusView();
}

void IconBars::HIsoIconClick(int index)
{
    auto& f = form_;
    RemoteHost host;
    host.openQuib = [&f] { f.commands().run("MenuFilePreview"); };
    // As in toolHost, the menu's place is fixed while the host is built, before the command runs.
    host.popUpMenu = [&f, at = popupPlace(icon(IconBar::Remote, 2))] {
        f.commands().popup("ISO_Color", at);
    };
    host.updatePreview = [&f] { f.UpdatePreview(); };
    // The namespace is needed: a bare HIsoIconClick would find this method and not the free
    // function that carries out the command.
    ui::HIsoIconClick(f.preview(), host, index);
    f.ReFocusView();
}

void IconBars::toolClick(IconBar which, int index)
{
    auto& s = form_.state();
    // Built per click, so that the popup place and the alignment flag are current.
    auto host = toolHost();
    switch (which) {
    case IconBar::BrowserMode:
        HO0IconClick(s.m, host, s.BrowserMode, index);
        break;
    case IconBar::PointTools:
        HOOIconClick(s.m, host, index);
        break;
    case IconBar::PolygonTools:
        // The step texts are read at the click, so the tool works with what the boxes hold at that
        // moment.
        HOPIconClick(s.m, host, steps(), index);
        break;
    case IconBar::UvTools:
        // The corner count is the one InitBrowser stored when the browser last showed point order
        // or texture coordinates.
        HOUIconClick(s.m, host, steps(), s.CurrentVertexCount, index);
        break;
    case IconBar::Submodel:
        HOMIconClick(s.m, host, index);
        break;
    case IconBar::PointOrder:
        HELIconClick(s.m, host, index);
        break;
    // The main, navigation and remote bars have handlers of their own and are not connected to
    // this one.
    default:
        break;
    }
}

// --- window methods of the bars ---------------------------------------------------------------

void ZoltMainForm::Setricon()
{
    if (!bars)
        return;
    // These are the icons that trade places with the view; 0, 1 and 7 to 10 stay where fill put
    // them.
    for (int i : {2, 3, 4, 5, 6, 11, 12, 13, 14}) {
        auto* b = bars->icon(IconBar::Navigation, i);
        if (!b)
            continue;
        const auto p = navigationPlace(i, state().m.CurrentView, screenWidthTwips());
        b->setVisible(p.visible);
        b->setEnabled(p.enabled);
        // With keepTop set, top carries no position and must not be applied. Otherwise the left
        // edge and the size are read back, so that just the height in the bar changes.
        if (!p.keepTop) {
            const auto g = b->geometryTwips();
            b->setGeometryTwips(g.x(), p.top, g.width(), g.height());
        }
    }
}

// Shows the current corner's U and V in their boxes without rebuilding the list, with
// BrowserFilling set so that the new texts do not pass for the user's edits.
void ZoltMainForm::PointCombo_Click()
{
    auto& s = state();
    const auto& m = s.m;
    s.BrowserFilling = true;
    // Polygon and corner are both checked before the tables are read; if either is out of range,
    // the boxes keep their texts.
    if (model::isPolygon(m, m.CurrentPolygon) && m.CurrentVertex >= 0 &&
        m.CurrentVertex < model::MaxCorners) {
        const auto& uv = m.ModelPolygons[static_cast<std::size_t>(m.CurrentPolygon)]
                             .UV[static_cast<std::size_t>(m.CurrentVertex)];
        if (TextUV[0])
            TextUV[0]->setText(QString::fromStdString(model::FormatValue2(uv.U)));
        if (TextUV[1])
            TextUV[1]->setText(QString::fromStdString(model::FormatValue2(uv.V)));
    }
    // Cleared before the alignment window is refreshed, so the refresh does not run under the
    // filling flag.
    s.BrowserFilling = false;
    if (s.AlignWindowOpen && seams.refreshAlignment)
        seams.refreshAlignment(*this);
}

} // namespace corvane::trellon::ui
