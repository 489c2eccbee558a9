// The editor's Select Texture window, opened from the Polygon menu on the running editor: its
// pictures and names from the installation, Apply on the current and the marked polygons with
// the refresh and the modified flag, and the global settings marking the model.
#include "EditorFixture.h"

#include "corvane/modeldialogs/PolyForm.h"
#include "corvane/platform/ListView.h"
#include "corvane/trellon/ui/SelectTexture.h"
#include "corvane/trellon/ui/SurfacePanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;
using corvane::testing::boxes;
using corvane::testing::trigger;
using modeldialogs::PolyForm;

namespace {

class SelectTextureTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        start();
        auto& t = m();
        model::NewModel(t);
        t.PointCount = 4;
        t.PolygonCount = 3;
        const std::int16_t textures[3] = {-1, 1, 3};
        for (int q = 0; q < 3; ++q) {
            auto& p = t.ModelPolygons[static_cast<std::size_t>(q)];
            p.VertexCount = 3;
            p.Texture = textures[q];
            p.Color = 0x7C00;
        }
        t.FirstTexture = 20;
        t.TextureCount = 5;
        t.Modified = false;
        form().ModelChanged(0);
    }
    // Opens Polygon > Select Texture and runs action in the window.
    void withWindow(const std::function<void(PolyForm&)>& action)
    {
        boxes().expectWindow("PolyForm", [action](QWidget* w) {
            auto* form = qobject_cast<PolyForm*>(w);
            EXPECT_TRUE(form);
            if (form)
                action(*form);
            return 0;
        });
        ASSERT_TRUE(trigger(form(), "MenuPolygonTextureSelect"));
    }
};

} // namespace

TEST_F(SelectTextureTest, ShowsTheInstallationsPicturesAndNamesAndAppliesToTheCurrentPolygon)
{
    m().CurrentPolygon = 1;
    const auto reloads = preview.count(PreviewReload);
    withWindow([this](PolyForm& f) {
        EXPECT_EQ(f.ListView1->count(), 5);
        EXPECT_EQ(f.TexCombo->itemText(0).toStdString(), m().TextureNames[21]);
        EXPECT_EQ(f.TexName->text().toStdString(), m().TextureNames[22]);
        EXPECT_FALSE(f.SampleTextured->pixmap().isNull());
        f.ListView1->selectRow(4);
        f.ListView1_Click(4);
        f.Command6_Click();
        EXPECT_EQ(m().ModelPolygons[1].Texture, 4);
        EXPECT_EQ(m().ModelPolygons[1].Color, 0);
        EXPECT_TRUE(m().Modified);
        f.Command4_Click();
    });
    // The menu command pushes the model to the preview once the window has closed.
    EXPECT_GE(preview.count(PreviewReload), reloads + 1);
}

TEST_F(SelectTextureTest, MarkedApplyGivesEveryMarkedPolygonTheFlatColour)
{
    m().CurrentPolygon = 0;
    m().PolygonMarked[1] = 1;
    m().PolygonMarked[2] = 1;
    withWindow([](PolyForm& f) {
        EXPECT_EQ(f.Text1[0]->text(), "100");
        f.Text1[1]->setText("50");
        f.Command9_Click();
    });
    for (int q : {1, 2}) {
        EXPECT_EQ(m().ModelPolygons[static_cast<std::size_t>(q)].Texture, -1) << q;
        EXPECT_EQ(m().ModelPolygons[static_cast<std::size_t>(q)].Color, (31 << 10) | (16 << 5))
            << q;
    }
    EXPECT_EQ(m().ModelPolygons[0].Color, 0x7C00);
    EXPECT_TRUE(m().Modified);
}

TEST_F(SelectTextureTest, TheGlobalSettingsMarkTheModel)
{
    m().CurrentPolygon = 1;
    withWindow([](PolyForm& f) {
        f.Command5_Click();
        f.Text2->setText("100");
        f.Text3->setText("9");
        f.Command4_Click();
    });
    EXPECT_EQ(m().FirstTexture, 100);
    EXPECT_EQ(m().TextureCount, 9);
    EXPECT_TRUE(m().Modified);
}

TEST_F(SelectTextureTest, TheCloseBoxNeitherAppliesNorMarks)
{
    m().CurrentPolygon = 2;
    withWindow([](PolyForm& f) {
        f.ListView1->selectRow(0);
        f.ListView1_Click(0);
        f.close();
    });
    EXPECT_EQ(m().ModelPolygons[2].Texture, 3);
    EXPECT_FALSE(m().Modified);
}

TEST_F(SelectTextureTest, ThePanelShowsTheSurfaceTheWindowGaveAndItsNextEditKeepsIt)
{
    auto* panel = form().findChild<SurfacePanel*>("SurfacePanel");
    ASSERT_NE(panel, nullptr);
    m().CurrentPolygon = 0;
    m().PolygonMarked[0] = 1;
    panel->InitPolygonToolbar();
    ASSERT_EQ(panel->TextFlat[2]->text(), "0");
    // Blue 100 % with Current Apply, then green 50 % with Marked Apply; each window closed.
    const struct
    {
        int channel;
        const char* button;
        std::uint16_t color;
        const char* shown[3];
    } rows[] = {{2, "Command6", 0x7C00 | 31, {"31", "0", "31"}},
                {1, "Command9", 0x7C00 | (16 << 5) | 31, {"31", "16", "31"}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.button);
        withWindow([&r](PolyForm& f) {
            auto* box = f.Text1[static_cast<std::size_t>(r.channel)];
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, r.channel == 2 ? "100" : "50");
            QTest::mouseClick(f.findChild<QPushButton*>(r.button), Qt::LeftButton);
            QTest::mouseClick(f.Command4, Qt::LeftButton);
        });
        EXPECT_EQ(m().ModelPolygons[0].Color, r.color);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(panel->TextFlat[i]->text().toStdString(), r.shown[i]) << i;
    }
    // One step of the red bar keeps the channels the window gave.
    QTest::keyClick(panel->HScrollFlat[0], Qt::Key_Left);
    EXPECT_EQ(m().ModelPolygons[0].Color, (30 << 10) | (16 << 5) | 31);
}

// The preview floats over the editor: while the modal Select Texture window is open it is not
// topmost, so it cannot cover the texture list, and it comes forward again afterwards. A preview
// the editor had not made topmost is left as it is.
TEST_F(SelectTextureTest, ThePreviewStepsBackWhileTheWindowIsOpen)
{
    const auto lastTopmost = [this] {
        int option = -1;
        for (const auto& c : preview.commands)
            if (c.command == PreviewTopmost)
                option = c.o2;
        return option;
    };
    for (const bool topmost : {true, false}) {
        SCOPED_TRACE(topmost);
        if (topmost)
            form().UpdatePreviewTopmost();
        else
            form().PreviewNotTopmost();
        const auto before = preview.count(PreviewTopmost);
        int whileOpen = -2;
        withWindow([&](PolyForm& window) {
            EXPECT_TRUE(window.isModal());
            whileOpen = lastTopmost();
        });
        EXPECT_EQ(whileOpen, 0);
        EXPECT_EQ(lastTopmost(), topmost ? 1 : 0);
        EXPECT_EQ(preview.count(PreviewTopmost) - before, topmost ? 2 : 0);
    }
}
