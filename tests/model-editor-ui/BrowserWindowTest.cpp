// The object browser in the real window: the demo robot's rows in each mode, reuse of the
// rows, and clicks on the list.
#include "EditorFixture.h"
#include "corvane/platform/ListView.h"
#include "corvane/trellon/ui/BrowserWindow.h"

#include <QAbstractItemModel>
#include <QLabel>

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

    // Marking a point rewrites its row in place.
    browser->setMode(0);
    m().PointMarked[1] = 1;
    browser->InitBrowser();
    EXPECT_EQ(model->index(1, 1).data().toString(), "#");
    m().PointMarked[1] = 0;
    browser->InitBrowser();
    EXPECT_EQ(model->index(1, 1).data().toString(), "");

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

} // namespace
} // namespace corvane::trellon::ui::test
