// Every text of the shared controls reads whole: columns as wide as their widest text, widths a
// user dragged kept across refills, lists and trees scrolling sideways, and captions drawn
// smaller where their design rectangle is too small.
#include "corvane/testing/TextRoom.h"
#include "corvane/platform/FlexGrid.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TreeNodesModel.h"
#include "corvane/platform/TreeView.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/testing/Waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace corvane::platform;
using corvane::testing::cutTexts;

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    return all;
}

// The explorer's details list as a block of 1,150 elements fills it, in narrow design columns.
struct ElementDetails
{
    QWidget window;
    ListItemsModel items{{{"Item", 600}, {"Size", 600}}};
    ListView list{&window};

    ElementDetails()
    {
        list.setObjectName("HAM_Elements");
        list.setModel(&items);
        list.setView(ListView::Details);
        list.setGeometry(0, 0, 200, 200);
        window.resize(220, 220);
        fill(1150, "Element #%1", "11872 by 4096");
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    }
    void fill(int count, const char* item, const char* size)
    {
        items.clear();
        for (int i = 0; i < count; ++i) {
            const int row = items.add(QString(item).arg(i));
            items.setSubItem(row, 1, size);
        }
    }
    QHeaderView* header() { return list.detailsView()->header(); }
    // Drags the right edge of a column by dx, as the user does on the header.
    void dragEdge(int column, int dx)
    {
        QHeaderView* h = header();
        const QPoint edge(h->sectionViewportPosition(column) + h->sectionSize(column) - 1,
                          h->height() / 2);
        QTest::mousePress(h->viewport(), Qt::LeftButton, {}, edge);
        QTest::mouseMove(h->viewport(), edge + QPoint(dx / 2, 0));
        QTest::mouseMove(h->viewport(), edge + QPoint(dx, 0));
        QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, edge + QPoint(dx, 0));
    }
};

} // namespace

TEST(TextRoom, DetailsColumnsHoldTheirWidestTextAndScrollSideways)
{
    ElementDetails d;
    EXPECT_EQ(joined(cutTexts(d.window)), "");
    // The column's twips width is the least: a short fill goes back to it, so no refill counts as
    // the user's widening.
    EXPECT_GT(d.list.columnWidthTwips(0), 600);
    d.fill(3, "#%1", "1");
    EXPECT_EQ(joined(cutTexts(d.window)), "");
    EXPECT_EQ(d.header()->sectionSize(0), twipsToPixels(600));
    EXPECT_EQ(d.header()->sectionSize(1), twipsToPixels(600));
    // Wider than the list: it scrolls sideways instead of cutting.
    d.fill(20, "A very long element name number %1 of the block", "11872 by 4096");
    EXPECT_EQ(joined(cutTexts(d.window)), "");
    EXPECT_GT(d.list.detailsView()->horizontalScrollBar()->maximum(), 0);
}

TEST(TextRoom, AColumnTheUserWidenedKeepsItsWidthAcrossRefills)
{
    ElementDetails d;
    d.fill(3, "#%1", "1");
    const int before = d.header()->sectionSize(1);
    d.dragEdge(1, 60);
    const int widened = d.header()->sectionSize(1);
    ASSERT_GT(widened, before + 30);
    d.fill(5, "#%1", "2");
    EXPECT_EQ(d.header()->sectionSize(1), widened);
    // A text wider than the user's width still reads whole.
    d.fill(5, "#%1", "a size text far wider than the width the user gave the column");
    EXPECT_GT(d.header()->sectionSize(1), widened);
    EXPECT_EQ(joined(cutTexts(d.window)), "");
    // The column the user left alone narrows again.
    d.fill(5, "#%1", "2");
    EXPECT_EQ(d.header()->sectionSize(0), twipsToPixels(600));
    EXPECT_EQ(d.header()->sectionSize(1), widened);
}

TEST(TextRoom, TheGridsColumnsHoldTheirWidestTextAndNarrowOnANewFill)
{
    QWidget window;
    FlexGrid grid(&window);
    grid.setObjectName("MSFlexGrid1");
    grid.setGeometry(0, 0, 300, 200);
    window.resize(320, 220);
    const auto fill = [&](const QString& name, const QString& value) {
        grid.setRows(1);
        grid.clearTexts();
        grid.setCols(2);
        grid.setFixedCols(1);
        grid.setColWidthTwips(0, 1200);
        grid.setColWidthTwips(1, 1200);
        grid.setTextMatrix(0, 0, "Item");
        grid.setTextMatrix(0, 1, "Value");
        for (int i = 0; i < 40; ++i)
            grid.addRow({QString("%1%2").arg(name).arg(i), value});
    };
    fill("  robot_info.gun_submodels.", "-32768.123456");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    EXPECT_EQ(joined(cutTexts(window)), "");
    EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0);

    fill("n", "1");
    EXPECT_EQ(grid.colWidthTwips(0), pixelsToTwips(twipsToPixels(1200)));
    // A value typed in later widens its column.
    grid.setTextMatrix(3, 1, "a value far wider than the column's design width");
    EXPECT_EQ(joined(cutTexts(window)), "");
}

TEST(TextRoom, ATreeScrollsSidewaysForALongNodeName)
{
    TreeNodesModel nodes;
    TreeView tree;
    tree.setObjectName("HAM_Blocks");
    nodes.add("", "Root01!Root", "C:\\GAMES\\DESCENT2\\MISSIONS\\A LONG MISSION NAME.HXM", 0);
    nodes.add("Root01!Root", "Root01!Block1", "Robot types and their many joints (1150)", 0);
    tree.setNodes(&nodes);
    tree.resize(150, 200);
    tree.expandAll();
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree, corvane::testing::WindowWaitMs));
    EXPECT_EQ(joined(cutTexts(tree)), "");
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
}

TEST(TextRoom, AFixedStatusPanelGrowsForItsText)
{
    QWidget window;
    StatusBar bar(&window);
    bar.setObjectName("MainStatus");
    bar.setGeometry(0, 0, 600, 19);
    bar.addPanel({.widthTwips = 600});
    bar.addPanel({.autoSize = StatusBar::Spring});
    bar.setText(1, "Element #1150 of 1150");
    window.resize(600, 19);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    EXPECT_EQ(joined(cutTexts(window)), "");
    EXPECT_GT(bar.panelRect(1).width(), twipsToPixels(600));
    EXPECT_EQ(bar.panelRect(2).left(), bar.panelRect(1).right() + 3);
}

TEST(TextRoom, CaptionsTooWideForTheirDesignRectangleAreDrawnSmaller)
{
    QWidget window;
    window.resize(600, 400);
    // Each too narrow at 8.25 points by a little, as our fonts need a little more room than the
    // original's.
    const FontDescription design{};
    const QString labelText = "Lores? Yes  11872 by 4096";
    const int labelTwips =
        pixelsToTwips(QFontMetrics(toQFont(design)).horizontalAdvance(labelText)) - 90;
    auto* label =
        makeControl<QLabel>(&window, "LabelLT(2)", {60, 60, labelTwips, 240}, design, labelText);
    auto* button = makeControl<QPushButton>(&window, "CommandApply", {60, 400, 1050, 375}, design,
                                            "Apply &changes");
    auto* check = makeControl<QCheckBox>(&window, "CheckSpin", {60, 900, 1300, 255}, design,
                                         "Spin the model");
    auto* option = makeControl<QRadioButton>(&window, "OptionFront", {60, 1300, 1000, 255}, design,
                                             "Front view");
    auto* frame = makeControl<QGroupBox>(&window, "FrameTextured", {60, 1700, 1300, 900}, design,
                                         "Textured polygon");
    auto* fits = makeControl<QLabel>(&window, "LabelShort", {60, 2700, 3000, 240}, design, "Ok");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    EXPECT_EQ(joined(cutTexts(window)), "");
    for (QWidget* w : std::initializer_list<QWidget*>{label, button, check, option, frame})
        EXPECT_LT(w->font().pointSizeF(), 8.25) << w->objectName().toStdString();
    EXPECT_DOUBLE_EQ(fits->font().pointSizeF(), 8.25);
    // A text set later is fitted too, and a short one gets its own size back.
    fits->setText("A label text longer than three thousand twips");
    EXPECT_EQ(joined(cutTexts(window)), "");
    EXPECT_LT(fits->font().pointSizeF(), 8.25);
    fits->setText("Ok");
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(fits->font().pointSizeF(), 8.25);
}

// The fit happens where the text or its room changes, never while painting: a control is fitted
// when its window shows it, when its text changes and when its font is set, before anything is
// drawn; a paint leaves the control's font as it is.
TEST(TextRoom, CaptionsAreFittedWhenPlacedShownOrChangedNotWhenPainted)
{
    QWidget window;
    window.resize(900, 400);
    const FontDescription design{};
    const QString longText = "A label text longer than two thousand twips by far";
    auto* label = makeControl<QLabel>(&window, "LabelLong", {60, 60, 2000, 240}, design, longText);
    auto* button = makeControl<QPushButton>(&window, "CommandLong", {60, 400, 900, 375}, design,
                                            "Apply &all the changes");
    auto* fits = makeControl<QLabel>(&window, "LabelShort", {60, 900, 2000, 240}, design, "Ok");
    // Shown: fitted at once, before the first paint.
    window.show();
    EXPECT_LT(label->font().pointSizeF(), 8.25);
    EXPECT_LT(button->font().pointSizeF(), 8.25);
    EXPECT_DOUBLE_EQ(fits->font().pointSizeF(), 8.25);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));

    // A new text: fitted from the layout request it posts, with no paint in between.
    fits->setText(longText);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_LT(fits->font().pointSizeF(), 8.25);
    fits->setText("Ok");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_DOUBLE_EQ(fits->font().pointSizeF(), 8.25);

    // A font set from outside is the new design size, fitted at once.
    QFont bigger = toQFont(design);
    bigger.setPointSizeF(12);
    label->setFont(bigger);
    EXPECT_LT(label->font().pointSizeF(), 8.25);
    fits->setFont(bigger);
    EXPECT_DOUBLE_EQ(fits->font().pointSizeF(), 12);

    // Placed anew in a wider room: the design size comes back.
    placeTwips(*label, {60, 60, 12000, 400});
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 12);

    // A label set to wrap after it was fitted on one line is fitted again for its lines.
    fits->setFont(toQFont(design));
    fits->setText(longText);
    fits->setWordWrap(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_GT(fits->height(), QFontMetrics(fits->font()).height());

    // A text changed and painted at once, before any event is handled, is drawn as it stood:
    // the paint changes no font.
    button->setText("OK");
    const double before = button->font().pointSizeF();
    (void)window.grab();
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), before);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 8.25);
    EXPECT_EQ(joined(cutTexts(window)), "");
}

TEST(TextRoom, ATreeColumnHoldsItsWidestNodeWhereverItIs)
{
    // A long tree whose widest node lies past the first thousand rows, and a node shown only
    // when its parent opens.
    TreeNodesModel nodes;
    TreeView tree;
    tree.setObjectName("ElementList");
    nodes.add("", "Root", "DESCENT2.HAM", 0);
    for (int i = 0; i < 1500; ++i)
        nodes.add("Root", QString("Nr!%1").arg(i),
                  i == 1400 ? QString("Texture %1 (a name far longer than the rest)").arg(i)
                            : QString("Texture %1").arg(i),
                  0);
    nodes.add("Nr!3", "Deep", "DEMOBODY, DEMOHEAD, DEMOLIMB and a long name under a node", 0);
    tree.setNodes(&nodes);
    tree.resize(150, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree, corvane::testing::WindowWaitMs));
    tree.expand(nodes.indexOfKey("Root"));
    QApplication::processEvents();
    EXPECT_EQ(joined(cutTexts(tree)), "");
    tree.expand(nodes.indexOfKey("Nr!3"));
    QApplication::processEvents();
    EXPECT_EQ(joined(cutTexts(tree)), "");
    tree.ensureVisible("Nr!1499");
    QApplication::processEvents();
    EXPECT_EQ(joined(cutTexts(tree)), "");
}

TEST(TextRoom, LargeIconNamesWrapBelowTheirPicturesInAGridWideEnough)
{
    // The explorer's blocks in large icons: a name wraps between its words onto further lines;
    // the grid is as wide as the widest word and narrows again on a fill of short names.
    QWidget window;
    ListItemsModel items{{{"Name", 1200}}};
    ImageList large(QSize(32, 32));
    QPixmap picture(32, 32);
    picture.fill(Qt::darkGreen);
    large.add(picture);
    ListView list(&window);
    list.setObjectName("HAM_Elements");
    list.setModel(&items);
    list.setIcons(&large);
    list.setView(ListView::LargeIcons);
    list.setGeometry(0, 0, 400, 300);
    window.resize(400, 300);
    const QSize designGrid = list.iconView()->gridSize();
    for (const char* name : {"ROBOT JOINTS", "DYING MODELNUMS", "DEAD MODELNUMS", "TEXTURES",
                             "Element #1144", "A BLOCK NAME OF MANY SHORT WORDS ONE AFTER ANOTHER"})
        items.setIcon(items.add(name), 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
    EXPECT_EQ(joined(cutTexts(window)), "");
    EXPECT_GT(list.iconView()->gridSize().width(), designGrid.width());
    EXPECT_GT(list.iconView()->gridSize().height(), designGrid.height());
    items.clear();
    for (const char* name : {"SOUNDS", "Element #7"})
        items.setIcon(items.add(name), 1);
    QApplication::processEvents();
    EXPECT_EQ(list.iconView()->gridSize(), designGrid);
    EXPECT_EQ(joined(cutTexts(window)), "");
}
