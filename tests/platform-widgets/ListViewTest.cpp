/*
 * Drives a ListView over a ListItemsModel through its four modes and checks what is drawn, what is
 * selected and which signals come back in which order. ElementList shows twelve rows and writes
 * the signals it follows into one string log, so a test can compare a whole sequence at once;
 * ListDialog does the same beside a dialog's default button. Events go to the viewport, to the
 * current view or to the list itself, and the list has to answer alike on each route. Selecting
 * from code raises nothing, so a log stays empty until a test acts.
 */
#include "corvane/platform/ListView.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/testing/Waits.h"

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace corvane::platform;

namespace {

QPixmap solid(QSize size, QColor color)
{
    QPixmap p(size);
    p.fill(color);
    return p;
}

// A shown list of twelve elements with red large and green small pictures, and a log of its
// events in the order they came.
struct ElementList
{
    // Declared first and so destroyed last: the list, a child of this window, is gone by then and
    // the window does not delete a member. The list also goes before the model and the image lists
    // it was given.
    QWidget window;
    ListItemsModel items{{{"Item", 1440}, {"Description", 2800}, {"Offset", 1000}, {"Size", 1000}}};
    ImageList large{QSize(32, 32)};
    ImageList small{QSize(16, 16)};
    ListView list{&window};
    QStringList log;

    ElementList()
    {
        large.add(solid(QSize(32, 32), Qt::red));
        small.add(solid(QSize(16, 16), Qt::green));
        for (int i = 0; i < 12; ++i) {
            // The 1 picks the first picture of whichever image list the mode uses; picture numbers
            // start at 1 and 0 means none.
            const int row = items.add(QString("Element #%1").arg(i), 1);
            items.setSubItem(row, 1, QString("Robot %1").arg(i));
        }
        list.setModel(&items);
        list.setIcons(&large);
        list.setSmallIcons(&small);
        list.setGeometry(0, 0, 500, 300);
        window.resize(520, 320);
        window.show();
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a timeout is
        // recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, corvane::testing::WindowWaitMs));
        // Connected after the set-up, so the log starts with the first event a test causes. The
        // handlers write in the order the list emits, which is what the tests compare.
        QObject::connect(&list, &ListView::itemClick,
                         [this](int r) { log << QString("item %1").arg(r); });
        QObject::connect(&list, &ListView::click, [this] { log << "click"; });
        QObject::connect(&list, &ListView::dblClick, [this] { log << "dblclick"; });
        QObject::connect(&list, &ListView::mouseDown,
                         [this](int b, int, double, double) { log << QString("down %1").arg(b); });
        QObject::connect(&list, &ListView::mouseUp,
                         [this](int b, int, double, double) { log << QString("up %1").arg(b); });
        QObject::connect(&list, &ListView::keyDown,
                         [this](int k, int) { log << QString("key %1").arg(k); });
        QObject::connect(&list, &ListView::keyUp,
                         [this](int k, int) { log << QString("keyup %1").arg(k); });
    }
    QWidget* viewport() const { return list.currentView()->viewport(); }
    // visualRect answers in viewport coordinates, which fits a click sent to viewport() but not
    // one sent to the list.
    QPoint centreOf(int row) const
    {
        return list.currentView()->visualRect(items.index(row, 0)).center();
    }
};

} // namespace

// A block's pictures given at once: each scaled to the list's size, the change announced once.
TEST(ImageList, AssignReplacesEveryPictureAndAnnouncesOnce)
{
    ImageList list(QSize(16, 16));
    // One picture is already there: a count of 3 after assign means it was replaced, where
    // appending would give 4.
    list.add(QPixmap(16, 16));
    QSignalSpy changed(&list, &ImageList::changed);
    QPixmap big(32, 32);
    big.fill(Qt::red);
    // The null pixmap keeps its place, so three come in and three are counted, and number 3 is
    // null just as number 4, past the end, is. The 32 x 32 picture comes back as 16 x 16, still
    // red at its middle.
    list.assign({big, QPixmap(16, 16), QPixmap()});
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.picture(1).size(), QSize(16, 16));
    EXPECT_EQ(list.picture(1).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_TRUE(list.picture(3).isNull());
    EXPECT_TRUE(list.picture(4).isNull());
}

TEST(ListView, ModesShowTheItemsInTheirViews)
{
    ElementList e;
    // Watches the model's signals for as long as it lives and ends the program at the first breach
    // of the model rules.
    QAbstractItemModelTester tester(&e.items,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const struct
    {
        int mode;
        bool details;
        QListView::ViewMode viewMode;
        QListView::Flow flow;
        QSize iconSize;
    } rows[] = {
        {ListView::LargeIcons, false, QListView::IconMode, QListView::LeftToRight, {32, 32}},
        {ListView::SmallIcons, false, QListView::ListMode, QListView::LeftToRight, {16, 16}},
        {ListView::List, false, QListView::ListMode, QListView::TopToBottom, {16, 16}},
        {ListView::Details, true, QListView::ListMode, QListView::TopToBottom, {16, 16}}};
    e.list.selectRow(4);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        e.list.setView(r.mode);
        EXPECT_EQ(e.list.view(), r.mode);
        EXPECT_EQ(e.list.currentView() == e.list.detailsView(), r.details);
        EXPECT_TRUE(e.list.currentView()->isVisible());
        if (!r.details) {
            EXPECT_EQ(e.list.iconView()->viewMode(), r.viewMode);
            EXPECT_EQ(e.list.iconView()->flow(), r.flow);
            EXPECT_EQ(e.list.iconView()->iconSize(), r.iconSize);
        }
        EXPECT_EQ(e.list.selectedRow(), 4); // the selection survives a change of mode
        EXPECT_FALSE(e.list.itemRect(0).isEmpty());
    }
    // The loop ended in Details, so the checks after -1 also show that a number out of range is
    // ignored and not clamped to the lowest mode.
    e.list.setView(7);
    EXPECT_EQ(e.list.view(), ListView::Details);
    e.list.setView(-1);
    EXPECT_EQ(e.list.view(), ListView::Details);
}

TEST(ListView, ListModeRunsDownAndSmallIconsRunAcross)
{
    // Rows 0 and 1 are enough to tell the direction: one below the other with the same left edge
    // runs down, side by side with the same top runs across.
    ElementList e;
    e.list.setView(ListView::List);
    EXPECT_GT(e.list.itemRect(1).top(), e.list.itemRect(0).top());
    EXPECT_EQ(e.list.itemRect(1).left(), e.list.itemRect(0).left());
    e.list.setView(ListView::SmallIcons);
    EXPECT_GT(e.list.itemRect(1).left(), e.list.itemRect(0).left());
    EXPECT_EQ(e.list.itemRect(1).top(), e.list.itemRect(0).top());
}

// A block's name shows whole beside its small picture in both views that run in rows or columns,
// the longest and the shortest alike, whichever row holds which (Robot Types and Robot Joints
// must not both read "ROBO...").
TEST(ListView, SmallIconsAndListShowEachNameWhole)
{
    // The longest name stands last but one, first and last in turn, so a cell width measured from
    // the first row alone would cut it off.
    const QStringList names[] = {
        {"TEXTURES", "ROBOT TYPES", "ROBOT JOINTS", "POLYGON MODEL TEXTURE INDICES", "GAUGES"},
        {"POLYGON MODEL TEXTURE INDICES", "ROBOT JOINTS", "SOUNDS"},
        {"SOUNDS", "ROBOT JOINTS", "OBJECT BITMAP POINTERS AND INDICES"}};
    for (const int mode : {ListView::SmallIcons, ListView::List}) {
        ElementList e;
        for (const QStringList& fill : names) {
            std::vector<ListItem> rows;
            for (const QString& name : fill)
                rows.push_back({{name, "12 Elements"}, 1, {}});
            // Filled while another view is shown and the view chosen then, or filled in it.
            for (const bool fillFirst : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << " first " << fill.first().toStdString()
                             << " filled first " << fillFirst);
                // When fillFirst is false the mode is already set here and the setView after
                // setItems asks for the same one again, so the cells have to follow the new items
                // without a change of view.
                e.list.setView(fillFirst ? ListView::LargeIcons : mode);
                e.items.setItems(rows);
                e.list.setView(mode);
                const QFontMetrics metrics(e.list.iconView()->font());
                for (int row = 0; row < fill.size(); ++row)
                    EXPECT_GE(e.list.itemRect(row).width(),
                              16 + metrics.horizontalAdvance(fill[row]))
                        << fill[row].toStdString();
            }
        }
    }
}

TEST(ListView, DetailsColumnsTakeTheirWidthsInTwips)
{
    ElementList e;
    e.list.setView(ListView::Details);
    // The twips are the least width; the item column's picture and "Element #11" need more.
    const int widths[] = {1440, 2800, 1000, 1000};
    QHeaderView* header = e.list.detailsView()->header();
    EXPECT_GT(header->sectionSize(0), widths[0] / 15);
    // Rounded to the nearest pixel: 2800 twips are 186 and 10 over, so 187, and 1000 are 66 and 10
    // over, so 67. The last column has to keep its 67 too, so the header must not stretch it over
    // free space.
    for (int c = 1; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(header->sectionSize(c), widths[c] / 15 + (widths[c] % 15 >= 8 ? 1 : 0));
    }
    e.list.setColumnWidthTwips(1, 1500);
    EXPECT_EQ(header->sectionSize(1), 100);
    EXPECT_EQ(e.list.columnWidthTwips(1), 1500);
    EXPECT_EQ(e.list.detailsView()->model()->headerData(1, Qt::Horizontal).toString(),
              "Description");
    // New columns from the model bring their own widths.
    e.items.setColumns({{"Nr", 125}, {"X", 4000}, {"Y", 400}});
    EXPECT_EQ(header->sectionSize(1), 267);
    EXPECT_EQ(header->sectionSize(2), 27);
    EXPECT_EQ(e.list.count(), 12); // the items stay
}

TEST(ListView, AClickRaisesItemClickThenMouseUpThenClick)
{
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        ElementList e;
        e.list.setView(mode);
        QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, e.centreOf(3));
        EXPECT_EQ(e.list.selectedRow(), 3);
        // The item is reported between press and release, so handlers of mouseUp and click run
        // after the one of itemClick.
        EXPECT_EQ(e.log, (QStringList{"down 1", "item 3", "up 1", "click"}));
        e.log.clear();
        // A click on the bare area: no item event, but the list's click.
        QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, QPoint(495, 290));
        EXPECT_FALSE(e.log.contains("item 3"));
        EXPECT_TRUE(e.log.endsWith("click"));
    }
}

TEST(ListView, TheRightButtonSelectsTheItemAndSaysWhichButton)
{
    ElementList e;
    e.list.setView(ListView::Details);
    // Same sequence as with the left button, with 2 for the button: the right one selects and
    // raises click as well.
    QTest::mouseClick(e.viewport(), Qt::RightButton, {}, e.centreOf(5));
    EXPECT_EQ(e.list.selectedRow(), 5);
    EXPECT_EQ(e.log, (QStringList{"down 2", "item 5", "up 2", "click"}));
}

TEST(ListView, ArrowKeysRaiseWhatAClickRaises)
{
    const struct
    {
        int mode;
        Qt::Key key;
        // from and to are rows. Where they are equal, at either end of the list, the key has
        // nowhere to go and no item event may come.
        int from, to;
    } rows[] = {
        {ListView::Details, Qt::Key_Down, 2, 3},     {ListView::Details, Qt::Key_Up, 2, 1},
        {ListView::Details, Qt::Key_Down, 11, 11},   {ListView::Details, Qt::Key_Home, 5, 0},
        {ListView::Details, Qt::Key_End, 5, 11},     {ListView::List, Qt::Key_Down, 2, 3},
        {ListView::SmallIcons, Qt::Key_Right, 2, 3}, {ListView::LargeIcons, Qt::Key_Right, 0, 1},
        {ListView::Details, Qt::Key_Up, 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.mode << " " << r.from << "->" << r.to);
        ElementList e;
        e.list.setView(r.mode);
        e.list.selectRow(r.from);
        e.list.currentView()->setFocus();
        EXPECT_TRUE(e.log.isEmpty()); // selecting from code raises nothing
        QTest::keyClick(e.list.currentView(), r.key);
        EXPECT_EQ(e.list.selectedRow(), r.to);
        // mid(4) cuts off "key " and leaves the digits, so the expected log takes over the code
        // that came: this test checks that press and release agree, not which code a key has.
        const int code = e.log.first().mid(4).toInt();
        QStringList expected{QString("key %1").arg(code)};
        if (r.to != r.from)
            expected << QString("item %1").arg(r.to);
        expected << QString("keyup %1").arg(code);
        EXPECT_EQ(e.log, expected);
    }
}

TEST(ListView, DoubleClickAndColumnClick)
{
    ElementList e;
    e.list.setView(ListView::Details);
    QTest::mouseDClick(e.viewport(), Qt::LeftButton, {}, e.centreOf(2));
    EXPECT_TRUE(e.log.contains("dblclick"));
    EXPECT_EQ(e.list.selectedRow(), 2);
    QSignalSpy columns(&e.list, &ListView::columnClick);
    QHeaderView* header = e.list.detailsView()->header();
    // The header takes clicks in its own viewport. Ten pixels into column 1 keeps clear of the
    // section edge, where a press starts a resize instead of a click.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionPosition(1) + 10, header->height() / 2));
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns[0][0].toInt(), 1);
    EXPECT_EQ(e.items.index(0, 0).data().toString(), "Element #0"); // never sorted
}

TEST(ListView, MousePositionsAreTwipsInTheList)
{
    ElementList e;
    e.list.setView(ListView::Details);
    QSignalSpy moves(&e.list, &ListView::mouseMove);
    QSignalSpy downs(&e.list, &ListView::mouseDown);
    const QPoint at = e.centreOf(1);
    QTest::mousePress(e.viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    ASSERT_EQ(downs.size(), 1);
    // The signal counts from the list's corner, the viewport from its own, which in Details lies
    // below the header. Mapped first, a point at y 40 in the list gives 40 * 15 = 600 twips.
    const QPoint inList = e.viewport()->mapTo(&e.list, at);
    EXPECT_EQ(downs[0][1].toInt(), 1);
    EXPECT_EQ(downs[0][2].toDouble(), inList.x() * 15.0);
    EXPECT_EQ(downs[0][3].toDouble(), inList.y() * 15.0);
    QTest::mouseMove(e.viewport(), at + QPoint(5, 0));
    EXPECT_GE(moves.size(), 1);
}

TEST(ListView, ItemsShowThePicturesOfTheirMode)
{
    ElementList e;
    // Counts pixels of one exact colour in a fresh grab of the whole list. pixel() returns alpha
    // in the top byte, so the mask leaves red, green and blue to compare.
    const auto countColour = [&](QRgb colour) {
        const QImage shot = e.list.grab().toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += (shot.pixel(x, y) & 0xFFFFFF) == colour;
        return n;
    };
    e.list.setView(ListView::LargeIcons);
    EXPECT_GE(countColour(0xFF0000), 12 * 32 * 32);
    EXPECT_EQ(countColour(0x00FF00), 0);
    e.list.setView(ListView::Details);
    // Ten of the twelve rows are enough here, 10 * 16 * 16 = 2560 pixels, so rows below the
    // visible area do not fail the test.
    EXPECT_GE(countColour(0x00FF00), 10 * 16 * 16);
    EXPECT_EQ(countColour(0xFF0000), 0);
    // Index 0 or an index beyond the list shows no picture.
    for (int r = 0; r < 12; ++r)
        e.items.setIcon(r, r % 2 ? 0 : 5);
    EXPECT_EQ(countColour(0x00FF00), 0);
}

TEST(ListView, LargePicturesGetCellsOfTheirSizeWithTheTextBelow)
{
    QWidget window;
    ListItemsModel items;
    ImageList large(QSize(64, 64));
    large.add(solid(QSize(64, 64), Qt::blue));
    ListView list(&window);
    list.resize(400, 300);
    list.setModel(&items);
    list.setIcons(&large);
    list.setView(ListView::LargeIcons);
    items.add("ROCK0001", 1);
    items.add("ROCK0002", 1);
    window.show();
    const QRect first = list.itemRect(0);
    EXPECT_GE(first.height(), 64 + 14);
    EXPECT_GE(list.itemRect(1).left(), first.left() + 64);
    // Every pixel of the 64 x 64 picture shows: the name is drawn below it, not over it.
    const QImage shot = list.grab().toImage();
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            blue += (shot.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
    // Exactly 2 * 64 * 64 = 8192: text over a picture, a clipped edge or a scaled picture would
    // each change the number.
    EXPECT_EQ(blue, 2 * 64 * 64);
}

TEST(ListView, SelectingFromCodeRaisesNothing)
{
    ElementList e;
    e.list.selectRow(3);
    EXPECT_EQ(e.list.selectedRow(), 3);
    // Past the end clears the selection of row 3 and does not leave it in place.
    e.list.selectRow(99);
    EXPECT_EQ(e.list.selectedRow(), -1);
    e.list.selectRow(0);
    e.list.selectRow(-1);
    EXPECT_EQ(e.list.selectedRow(), -1);
    EXPECT_TRUE(e.log.isEmpty());
    e.items.clear();
    EXPECT_EQ(e.list.selectedRow(), -1);
    EXPECT_EQ(e.list.count(), 0);
}

TEST(ListView, ARefilledImageListShowsItsNewPictures)
{
    ElementList e;
    e.list.setView(ListView::LargeIcons);
    const auto blueShown = [&] {
        const QImage shot = e.list.grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if ((shot.pixel(x, y) & 0xFFFFFF) == 0x0000FFu)
                    return true;
        return false;
    };
    EXPECT_FALSE(blueShown());
    // The same ImageList object is emptied and refilled and setIcons is not called again, so the
    // list has to notice the change by itself.
    e.large.clear(); // the next block's pictures
    e.large.add(solid(QSize(32, 32), Qt::blue));
    EXPECT_TRUE(blueShown());
    e.list.setIcons(nullptr);
    EXPECT_FALSE(blueShown());
}

TEST(ListView, ClicksAndKeysSentToTheListReachItsItems)
{
    ElementList e;
    e.list.setView(ListView::Details);
    // Sent to the list and not its viewport: the list hands the event on to the view, and itemRect
    // is in list coordinates, so its centre fits without mapping.
    QTest::mouseClick(&e.list, Qt::LeftButton, {}, e.list.itemRect(4).center());
    EXPECT_EQ(e.list.selectedRow(), 4);
    EXPECT_EQ(e.log, (QStringList{"down 1", "item 4", "up 1", "click"}));
    e.log.clear();
    QTest::keyClick(&e.list, Qt::Key_Down);
    EXPECT_EQ(e.list.selectedRow(), 5);
    EXPECT_EQ(e.log, (QStringList{"key 40", "item 5", "keyup 40"}));
    // A key no view wants is not sent round and round.
    QTest::keyClick(&e.list, Qt::Key_F7);
    // A view passes a key it ignores up to its parents, the list among them. If the list handed it
    // down again, the two would call each other without end.
    EXPECT_EQ(e.list.selectedRow(), 5);
    QTest::mouseClick(&e.list, Qt::LeftButton, {}, QPoint(499, 299));
}

namespace {

// A dialog with a default button and a list holding the focus, logging the list's key events.
struct ListDialog
{
    // Declared before its children, the list and the button, so that they are destroyed first and
    // the dialog does not delete them.
    QDialog dialog;
    ListItemsModel items{{{"Item", 1440}}};
    ListView list{&dialog};
    QPushButton ok{"OK", &dialog};
    int okClicks = 0;
    QStringList log;

    explicit ListDialog(int mode)
    {
        for (int i = 0; i < 4; ++i)
            items.add(QString("Element #%1").arg(i), 0);
        list.setModel(&items);
        list.setView(mode);
        list.setGeometry(0, 0, 300, 200);
        ok.setGeometry(0, 210, 80, 24);
        ok.setDefault(true);
        dialog.resize(320, 250);
        QObject::connect(&ok, &QPushButton::clicked, [this] { ++okClicks; });
        QObject::connect(&list, &ListView::keyDown,
                         [this](int k, int) { log << QString("key %1").arg(k); });
        QObject::connect(&list, &ListView::itemClick,
                         [this](int r) { log << QString("item %1").arg(r); });
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog, corvane::testing::WindowWaitMs));
        list.selectRow(1);
        list.currentView()->setFocus();
    }
};

} // namespace

TEST(ListView, EnterAndEscapeGoOnToTheDialogsButtonsAfterOneKeyDown)
{
    const struct
    {
        int mode;
        Qt::Key key;
        bool sentToList; // a test typing into the list itself rather than its view
        // The button only counts its clicks and is not connected to accept(), so Return leaves the
        // dialog open, while QDialog itself closes on Escape.
        int clicks;
        bool open;
    } rows[] = {
        {ListView::Details, Qt::Key_Return, false, 1, true},
        {ListView::LargeIcons, Qt::Key_Return, false, 1, true},
        {ListView::List, Qt::Key_Enter, false, 1, true},
        {ListView::Details, Qt::Key_Escape, false, 0, false},
        {ListView::SmallIcons, Qt::Key_Escape, false, 0, false},
        {ListView::Details, Qt::Key_Return, true, 1, true},
        {ListView::Details, Qt::Key_Escape, true, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.mode << " key " << r.key << " list " << r.sentToList);
        ListDialog d(r.mode);
        ASSERT_TRUE(d.list.currentView()->hasFocus());
        QTest::keyClick(r.sentToList ? static_cast<QWidget*>(&d.list) : d.list.currentView(),
                        r.key);
        // Return and the keypad's Enter share Windows code 13; Escape is 27.
        const int code = r.key == Qt::Key_Escape ? 27 : 13;
        // One entry in all: handing the key on to the view and then to the dialog must not report
        // it a second time.
        EXPECT_EQ(d.log, QStringList{QString("key %1").arg(code)});
        EXPECT_EQ(d.okClicks, r.clicks);
        EXPECT_EQ(d.dialog.isVisible(), r.open);
        if (!r.open) {
            EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
        }
        EXPECT_EQ(d.list.selectedRow(), 1);
    }
}

TEST(ListView, ArrowKeysInADialogMoveTheListAndLeaveTheButtons)
{
    ListDialog d(ListView::Details);
    QTest::keyClick(d.list.currentView(), Qt::Key_Down);
    QTest::keyClick(d.list.currentView(), Qt::Key_Up);
    QTest::keyClick(d.list.currentView(), Qt::Key_Up);
    EXPECT_EQ(d.list.selectedRow(), 0);
    EXPECT_EQ(d.log, (QStringList{"key 40", "item 2", "key 38", "item 1", "key 38", "item 0"}));
    // The view uses the arrow keys up, so neither the button nor the focus is touched.
    EXPECT_EQ(d.okClicks, 0);
    EXPECT_TRUE(d.dialog.isVisible());
    EXPECT_TRUE(d.list.currentView()->hasFocus());
}
