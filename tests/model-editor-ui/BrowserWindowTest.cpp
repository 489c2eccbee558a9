// The object browser in the real window: the demo robot's rows in each mode, reuse of the
// rows, and clicks on the list.
#include "corvane/trellon/ui/BrowserWindow.h"
#include "EditorFixture.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/TextBox.h"
#include "corvane/trellon/ui/IconBars.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::trellon::ui::test {
namespace {

class BrowserWindowTest : public EditorTest
{
};

TEST_F(BrowserWindowTest, ModesFillTheListAndClicksPick)
{
    start(DemoRobot);
    auto* browser = form().findChild<BrowserWindow*>();
    ASSERT_NE(browser, nullptr);
    auto* model = form().OBList->model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->rowCount(), m().PointCount);
    EXPECT_EQ(form().LabelMode->text(), "Points Mode");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "#");

    const struct
    {
        int mode;
        int rows;
        const char* label;
    } modes[] = {{1, m().PolygonCount, "Polygons Mode"},
                 {2, m().ModelPolygons[0].VertexCount, "Point Order Mode"},
                 {3, m().ModelPolygons[0].VertexCount, "UV Vectors Mode"},
                 {4, m().SubmodelCount, "Submodels Mode"}};
    for (const auto& c : modes) {
        browser->setMode(c.mode);
        EXPECT_EQ(model->rowCount(), c.rows) << c.mode;
        EXPECT_EQ(form().LabelMode->text(), c.label);
        EXPECT_EQ(model->columnCount(), static_cast<int>(browser->content().columns.size()));
    }

    // Marking a point rewrites its row in place: the rows stay, nothing is cleared.
    browser->setMode(0);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    m().PointMarked[1] = 1;
    browser->InitBrowser();
    EXPECT_EQ(model->index(1, 1).data().toString(), "#");
    m().PointMarked[1] = 0;
    browser->InitBrowser();
    EXPECT_EQ(model->index(1, 1).data().toString(), "");
    EXPECT_EQ(resets.count(), 0);
    // Another row count refills the list.
    --m().PointCount;
    browser->InitBrowser();
    EXPECT_GT(resets.count(), 0);
    EXPECT_EQ(model->rowCount(), m().PointCount);
    ++m().PointCount;

    // Point Order to UV Vectors on the same polygon: same row count, yet the columns change.
    browser->setMode(2);
    resets.clear();
    browser->setMode(3);
    EXPECT_GT(resets.count(), 0);
    EXPECT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "U");
    browser->setMode(0);

    // A right click on a row makes the point current and toggles its mark.
    form().OBList->show();
    emit form().OBList->itemClick(2);
    emit form().OBList->mouseUp(2, 0, 0, 0);
    emit form().OBList->click();
    EXPECT_EQ(m().CurrentPoint, 2);
    EXPECT_EQ(m().PointMarked[2], 1);
    EXPECT_EQ(model->index(2, 1).data().toString(), "#");
    emit form().OBList->columnClick(1);
    EXPECT_EQ(status(), "Unmarked all points");
}

TEST_F(BrowserWindowTest, ArrowKeysPickRowsAsALeftClickDoes)
{
    start(DemoRobot);
    ASSERT_GE(m().PolygonCount, 3);
    auto* browser = form().findChild<BrowserWindow*>();
    ASSERT_NE(browser, nullptr);
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), corvane::testing::WindowWaitMs));
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form(), corvane::testing::WindowWaitMs));
    auto* view = form().OBList->currentView();

    // Points: Down makes the next point current and the list keeps the focus for the next key.
    m().CurrentPoint = 0;
    browser->setMode(0);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(m().CurrentPoint, 1);
    EXPECT_EQ(form().bars->LabelPointsCurrent->text(), "Point #1");
    EXPECT_TRUE(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(m().CurrentPoint, 2);
    EXPECT_EQ(m().PointMarked[2], 0); // a key is a left click: no mark toggled

    // Polygons: the polygon moved to shows in the panel as a click would show it.
    m().CurrentPolygon = 0;
    m().ModelPolygons[1].Texture = -1;
    browser->setMode(1);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(m().CurrentPolygon, 1);
    EXPECT_EQ(form().bars->LabelPolygonsCurrent->text(), "Polygon #1");
    EXPECT_TRUE(form().FrameFlat->isVisibleTo(&form()));

    // UV Vectors: the corner moved to is current and its row recorded.
    m().CurrentVertex = 0;
    browser->setMode(3);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(m().CurrentVertex, 1);
    EXPECT_EQ(browser->browserRow(), 2);

    // A mouse click still returns the focus to the view.
    const QRect row0 = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row0.center());
    EXPECT_EQ(m().CurrentVertex, 0);
    EXPECT_FALSE(view->hasFocus());
}

TEST_F(BrowserWindowTest, AUvRowClickShowsThatCornersValues)
{
    start(DemoRobot);
    ASSERT_GE(m().ModelPolygons[0].VertexCount, 3);
    auto& uv = m().ModelPolygons[0].UV;
    uv[0] = {0.25f, 0.5f, 0};
    uv[2] = {1.75f, -2.5f, 0};
    m().CurrentPolygon = 0;
    m().CurrentVertex = 0;
    auto* browser = form().findChild<BrowserWindow*>();
    ASSERT_NE(browser, nullptr);
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), corvane::testing::WindowWaitMs));
    browser->setMode(3);
    EXPECT_EQ(form().TextUV[0]->text(), "0.25");
    auto* view = form().OBList->currentView();
    const struct
    {
        int row;
        const char *label, *u, *v;
    } rows[] = {{2, "UV Vector #2", "1.75", "-2.50"}, {0, "UV Vector #0", "0.25", "0.50"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const QRect at = view->visualRect(view->model()->index(r.row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.center());
        EXPECT_EQ(m().CurrentVertex, r.row);
        EXPECT_EQ(form().bars->LabelSidesCurrent->text(), r.label);
        EXPECT_EQ(form().TextUV[0]->text(), r.u);
        EXPECT_EQ(form().TextUV[1]->text(), r.v);
    }
    // The refill is no edit.
    EXPECT_FLOAT_EQ(uv[2].U, 1.75f);
    EXPECT_FALSE(m().Modified);
}

TEST_F(BrowserWindowTest, ASubmodelRowShowsItsOwnParentChoices)
{
    start(DemoRobot);
    auto* browser = form().findChild<BrowserWindow*>();
    ASSERT_NE(browser, nullptr);
    auto* bars = form().bars;
    m().SubmodelCount = 4;
    for (int i = 1; i < 4; ++i)
        m().Submodels[static_cast<std::size_t>(i)].Parent = static_cast<std::uint8_t>(i - 1);
    m().Submodels[1].SortPolygon = -1;
    m().CurrentSubmodel = 3;
    browser->setMode(4);
    ASSERT_EQ(bars->ComboParent->count(), 3);
    m().Modified = false;

    // Clicking submodel 1: its parent can only be 0, and its sorting polygon -1 selects none.
    emit form().OBList->itemClick(1);
    emit form().OBList->mouseUp(1, 0, 0, 0);
    emit form().OBList->click();
    EXPECT_EQ(m().CurrentSubmodel, 1);
    ASSERT_EQ(bars->ComboParent->count(), 1);
    EXPECT_EQ(bars->ComboParent->currentText(), "0");
    EXPECT_TRUE(bars->ComboParent->isEnabled());
    EXPECT_EQ(bars->ComboSorting->currentIndex(), -1);
    EXPECT_EQ(bars->LabelSubmodelsCurrent->text(), "Submodel #1");
    EXPECT_EQ(form().commands().action("MenuModelPutPointsCurrent")->text().toStdString(),
              "In current submodel (1)")
        << "the menu names the submodel the command uses";
    EXPECT_FALSE(m().Modified);

    // The root shows "-" and cannot be given a parent.
    emit form().OBList->itemClick(0);
    emit form().OBList->click();
    EXPECT_EQ(bars->ComboParent->count(), 1);
    EXPECT_EQ(bars->ComboParent->currentText(), "-");
    EXPECT_FALSE(bars->ComboParent->isEnabled());
    EXPECT_FALSE(m().Modified);
    EXPECT_EQ(m().Submodels[1].Parent, 0);
    EXPECT_EQ(m().Submodels[3].Parent, 2);
}

} // namespace
} // namespace corvane::trellon::ui::test
