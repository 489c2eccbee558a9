// The current point, polygon and submodel as the window shows them (the tool panel's caption,
// the browser's chosen row, the point's boxes) are the ones the engine holds, which the next
// typed value, Mark > Current and Delete act on: after every command that may change them,
// reached by its menu item, its icon or its key.
#include "../model-editor/UngroupedModel.h"
#include "EditorFixture.h"

#include "corvane/model/PolFile.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/TextBox.h"
#include "corvane/trellon/ui/IconBars.h"
#include "corvane/trellon/ui/ObjectBrowser.h"

#include <QLabel>
#include <QTest>

#include <filesystem>
#include <functional>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;
using corvane::testing::boxes;
using corvane::testing::trigger;

namespace {

constexpr const char* Ungrouped = "C:\\CORVANE\\ELEMENTS\\UNGROUP.POL";

class CurrentItemTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        start();
        // Preview in Quib finds a program and starts nothing.
        const auto quib = corvane::testing::driveC() / "CORVANE" / "QUIB" / "quib";
        corvane::testing::writeFile(quib, "#!/bin/sh\n");
        std::filesystem::permissions(quib, std::filesystem::perms::owner_all);
        support::WriteIni("C:\\CORVANE\\", "descent.ini", "RAzuza", "Quib",
                          "C:\\CORVANE\\QUIB\\quib.exe");
        form().startProgram = [](const std::string&, const std::vector<std::string>&) {
            return true;
        };
    }

    // The model whose points a save renumbers, read afresh, with point 1 (the child's second,
    // 4 once grouped), polygon 1 and submodel 1 current and nothing marked, shown in the mode.
    void openUngrouped(int mode)
    {
        const auto host = platform::toHostPath(Ungrouped);
        ASSERT_TRUE(host);
        corvane::testing::writeFile(*host, model::test::ungroupedModelPol());
        ASSERT_EQ(model::ReadPolFile(m(), Ungrouped).error(), "");
        m().CurrentPoint = 1;
        m().CurrentPolygon = 1;
        m().CurrentSubmodel = 1;
        form().state().BrowserMode = mode;
        form().ModelChanged(1);
        ASSERT_EQ(shownLabel(mode), buildBrowser(m(), mode).currentLabel);
    }

    std::string shownLabel(int mode) const
    {
        const auto* bars = run.window->bars;
        const QLabel* label = mode == BrowserPoints     ? bars->LabelPointsCurrent
                              : mode == BrowserPolygons ? bars->LabelPolygonsCurrent
                                                        : bars->LabelSubmodelsCurrent;
        return label->text().toStdString();
    }

    // What the window shows of the current item is what the engine holds.
    void expectShownIsCurrent(int mode)
    {
        const auto want = buildBrowser(m(), mode);
        EXPECT_EQ(shownLabel(mode), want.currentLabel);
        EXPECT_EQ(form().OBList->selectedRow(), want.selectedRow);
        if (mode != BrowserPoints)
            return;
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(form().TextPoints[i + 1]->text().toStdString(), want.pointBoxes[i])
                << "box " << i + 1;
    }

    void click(IconBar bar, int index)
    {
        auto* icon = form().bars->icon(bar, index);
        ASSERT_NE(icon, nullptr);
        QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(5, 5));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(form().ViewBox[0], k, modifiers);
    }
};

struct Case
{
    const char* name;
    int mode;
    std::function<void()> command;
    // The mode's current item afterwards (the same point under its new number after a save),
    // or -1 for a command that chooses another.
    int after;
};

} // namespace

TEST_F(CurrentItemTest, TheWindowShowsTheCurrentItemThatTheEngineHoldsAfterEveryCommand)
{
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), corvane::testing::WindowWaitMs));
    const auto menu = [this](const char* item) {
        return [this, item] { ASSERT_TRUE(trigger(form(), item)); };
    };
    const Case cases[] = {
        // Nothing is marked: the deletions delete nothing and keep the current item.
        {"Delete Points from the menu", BrowserPoints, menu("MenuEditPointDelete"), 1},
        {"Delete Points by the icon", BrowserPoints, [this] { click(IconBar::PointTools, 2); }, 1},
        {"Delete Points by Del", BrowserPoints, [this] { key(Qt::Key_Delete); }, 1},
        {"Delete Polygons from the menu", BrowserPolygons, menu("MenuEditPolygonDelete"), 1},
        {"Delete Polygons by the icon", BrowserPolygons,
         [this] { click(IconBar::PolygonTools, 14); }, 1},
        {"Delete Polygons by Shift+Del", BrowserPolygons,
         [this] { key(Qt::Key_Delete, Qt::ShiftModifier); }, 1},
        {"Insert Polygon with nothing marked", BrowserPolygons, menu("MenuEditPolygonInsert"), 1},
        // The save's check renumbers the points: the current one is point 4 then.
        {"Save", BrowserPoints, menu("MenuFileSave"), 4},
        {"Save As", BrowserPoints,
         [this] {
             boxes().expectSave("Save As", std::string(Ungrouped));
             ASSERT_TRUE(trigger(form(), "MenuFileSaveAs"));
         },
         4},
        {"Save with the polygons shown", BrowserPolygons, menu("MenuFileSave"), 1},
        {"Save with the submodels shown", BrowserSubmodels, menu("MenuFileSave"), 1},
        {"Preview in Quib", BrowserPoints, menu("MenuFilePreview"), 1},
        {"Check and Compress", BrowserPoints, menu("CheckSubMenu"), 4},
        {"Check and Compress by the icon", BrowserSubmodels,
         [this] { click(IconBar::Submodel, 1); }, 1},
        {"Put points in the current submodel", BrowserPoints, menu("MenuModelPutPointsCurrent"), 4},
        {"Insert Point", BrowserPoints, menu("MenuEditPointInsert"), -1},
        {"the next point by U", BrowserPoints, [this] { key(Qt::Key_U); }, -1},
        {"the next polygon by K", BrowserPolygons, [this] { key(Qt::Key_K); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openUngrouped(c.mode);
        c.command();
        expectShownIsCurrent(c.mode);
        if (c.after >= 0) {
            const int current = c.mode == BrowserPoints     ? m().CurrentPoint
                                : c.mode == BrowserPolygons ? m().CurrentPolygon
                                                            : m().CurrentSubmodel;
            EXPECT_EQ(current, c.after);
        }
        m().Modified = false;
    }
}
