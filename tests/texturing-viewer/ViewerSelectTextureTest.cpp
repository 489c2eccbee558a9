// The viewer's Select Texture window on a generated POL file: Tools > Select Texture and its
// toolbar icon, Apply on the current and the marked polygons with the in-place save afterwards,
// flat polygons left alone, the texture range raised at opening, and the window's place in
// glimra32.ini.
#include "ViewerTestSupport.h"

#include "corvane/glimra/GlimraWindow.h"
#include "corvane/glimra/ViewerAlignment.h"
#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/modeldialogs/DispForm.h"
#include "corvane/modeldialogs/PolyForm.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/Twips.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/SupportContext.h"
#include "corvane/testing/UiTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace corvane;
using namespace corvane::glimra;
using namespace corvane::glimra::test;
using namespace corvane::testing;
using modeldialogs::PolyForm;

namespace {

class ViewerSelectTexture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(moduleDir);
        WriteViewerDefaults(moduleDir);
        GlimraSettings settings;
        settings.moduleDir = moduleDir;
        settings.kobalDir = (driveC() / "CORVANE").string() + "/";
        settings.textures = support::ensureGameTextures(sandboxRoot() / "cache", "");
        window = std::make_unique<GlimraWindow>(ctx, *m, settings);
        window->show();
        path = writeModelFile("select.pol", demo::writePol(sampleModel()));
        window->OpenModel(path);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m->Modified = false;
        window.reset();
    }
    // Opens the window through the Tools menu and runs action in it.
    void withWindow(const std::function<void(PolyForm&)>& action, const char* how = "mnuSelTexture")
    {
        boxes().expectWindow("PolyForm", [action](QWidget* w) {
            auto* form = qobject_cast<PolyForm*>(w);
            EXPECT_TRUE(form);
            if (form)
                action(*form);
            return 0;
        });
        if (std::string(how) == "mnuSelTexture")
            ASSERT_TRUE(trigger(*window, how));
        else
            ASSERT_TRUE(click(*window, how));
    }
    static void choose(PolyForm& f, int row)
    {
        f.ListView1->selectRow(row);
        f.ListView1_Click(row);
    }
    ViewerModel readBack() const
    {
        auto again = std::make_unique<ViewerModel>();
        EXPECT_EQ(ViewerReadPolFile(*again, path).error(), "");
        return *again;
    }
    QString status() const { return window->sbStatusBar->text(5); }

    support::SupportContext ctx;
    std::unique_ptr<ViewerModel> m = std::make_unique<ViewerModel>();
    std::unique_ptr<GlimraWindow> window;
    std::string path;
    std::string moduleDir = (driveC() / "GLIMRA32").string() + "/";
};

} // namespace

TEST_F(ViewerSelectTexture, NeedsAPolygon)
{
    auto empty = std::make_unique<ViewerModel>();
    GlimraSettings settings;
    settings.moduleDir = moduleDir;
    GlimraWindow bare(ctx, *empty, settings);
    ASSERT_TRUE(trigger(bare, "mnuSelTexture"));
    EXPECT_EQ(bare.sbStatusBar->text(5), "Need at least one polygon for this function.");
}

TEST_F(ViewerSelectTexture, CurrentApplyGivesTheTextureAndTheSaveWritesIt)
{
    m->CurrentPolygon = 0;
    withWindow(
        [this](PolyForm& f) {
            EXPECT_TRUE(f.Frame2->isHidden());
            EXPECT_TRUE(f.Frame3->isHidden());
            EXPECT_EQ(f.ListView1->count(), 3);
            EXPECT_EQ(f.ListView1->selectedRow(), 1);
            choose(f, 2);
            f.Command6_Click();
            EXPECT_EQ(m->ViewerPolygons[0].Texture, 2);
            EXPECT_TRUE(m->ViewerPolygons[0].Changed);
            EXPECT_TRUE(m->Modified);
            f.Command4_Click();
        },
        "H0Icon(3)");
    window->Save();
    EXPECT_EQ(status(), "Saved texture changes.");
    EXPECT_EQ(readBack().ViewerPolygons[0].Texture, 2);
}

TEST_F(ViewerSelectTexture, MarkedApplyPassesOverFlatPolygons)
{
    m->CurrentPolygon = 3;
    for (int q : {0, 1, 2})
        m->PolygonMarks[static_cast<std::size_t>(q)] = 1;
    const auto flatColour = m->ViewerPolygons[1].Color;
    withWindow([](PolyForm& f) {
        choose(f, 1);
        f.Command9_Click();
    });
    EXPECT_EQ(m->ViewerPolygons[0].Texture, 1);
    EXPECT_EQ(m->ViewerPolygons[1].Texture, -1);
    EXPECT_EQ(m->ViewerPolygons[1].Color, flatColour);
    EXPECT_FALSE(m->ViewerPolygons[1].Changed);
    EXPECT_EQ(m->ViewerPolygons[2].Texture, 1);
    EXPECT_EQ(m->ViewerPolygons[3].Texture, 0);
    window->Save();
    const auto saved = readBack();
    EXPECT_EQ(saved.ViewerPolygons[0].Texture, 1);
    EXPECT_EQ(saved.ViewerPolygons[2].Texture, 1);
    EXPECT_EQ(saved.ViewerPolygons[3].Texture, 0);
}

TEST_F(ViewerSelectTexture, AFlatPolygonNeitherTakesAColourNorPassesItsFlatChoiceOn)
{
    m->CurrentPolygon = 1;
    m->PolygonMarks[0] = 1;
    withWindow([](PolyForm& f) {
        EXPECT_FALSE(f.Command6->isEnabled());
        EXPECT_FALSE(f.Text1[0]->isEnabled());
        EXPECT_EQ(f.Text1[0]->text(), "100");
        f.Command9_Click();
    });
    EXPECT_EQ(m->ViewerPolygons[0].Texture, 1);
    EXPECT_FALSE(m->ViewerPolygons[0].Changed);
    EXPECT_EQ(status(), "Texture number must be between 0 and 2");
}

TEST_F(ViewerSelectTexture, ATextureBeyondTheCountRaisesItAndReloads)
{
    m->TextureCount = 2; // polygon 2 uses texture 2
    m->CurrentPolygon = 2;
    boxes().expectWindow("KobalEMsg", [this](QWidget*) {
        EXPECT_EQ(ctx.lib.ErrHeader, "Too low number");
        return 0;
    });
    withWindow([](PolyForm& f) { EXPECT_EQ(f.ListView1->count(), 3); });
    EXPECT_EQ(m->TextureCount, 3);
    EXPECT_TRUE(m->Modified);
    EXPECT_EQ(window->Text3->text(), "3");
}

TEST_F(ViewerSelectTexture, TheWindowKeepsItsPlaceAndABadOneFallsBack)
{
    support::WriteIni(moduleDir, ViewerIniFile, "SelectDisplay", "FormPosition", "abc,1500");
    withWindow([](PolyForm& f) {
        EXPECT_EQ(f.x(), platform::twipsToPixels(4000));
        EXPECT_EQ(f.y(), platform::twipsToPixels(1500));
        f.move(platform::twipsToPixels(3000), platform::twipsToPixels(2250));
        f.Command4_Click();
    });
    EXPECT_EQ(support::ReadIni(moduleDir, ViewerIniFile, "SelectDisplay", "FormPosition"),
              "3000,2250");
}

TEST_F(ViewerSelectTexture, FromTheTextureListArrowsChooseEnterAppliesAndEscapeCloses)
{
    m->CurrentPolygon = 0;
    m->ViewerPolygons[0].Texture = 0;
    ASSERT_TRUE(trigger(*window, "mnuTextureAlign"));
    auto* alignment = viewerAlignmentWindow(*window);
    ASSERT_TRUE(alignment);
    EXPECT_EQ(alignment->alignTextureShown(), 0);
    bool closed = false;
    withWindow([this, alignment, &closed](PolyForm& f) {
        QWidget* list = f.ListView1->currentView();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(m->ViewerPolygons[0].Texture, 0) << "choosing alone changes nothing";
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(m->ViewerPolygons[0].Texture, 1);
        EXPECT_TRUE(m->Modified);
        EXPECT_EQ(alignment->alignTextureShown(), 1) << "the open alignment window follows";
        QTest::keyClick(list, Qt::Key_Escape);
        closed = !f.isVisible();
    });
    EXPECT_TRUE(closed);
}
