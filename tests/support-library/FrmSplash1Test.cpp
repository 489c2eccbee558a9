/*
 * Checks the splash with a product name, its shadow, a version and a status line that can change
 * while it is shown. The first test reads the labels after load, and the second closes the window
 * with different keys.
 */
#include "corvane/support/FrmSplash1.h"

#include "SupportFixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::support;
using namespace corvane::testing;

namespace {
class Splash : public SupportTest
{
};
} // namespace

TEST_F(Splash, ShowsNameWithShadowVersionAndAnEmptyStatus)
{
    ctx.lib.VersionText = "3.1";
    frmSplash1 splash("ZEZAZUDA");
    splash.load(ctx);
    EXPECT_EQ(splash.lblCompanyProduct->text(), "Corvane");
    EXPECT_EQ(splash.lblProductName[0]->text(), "ZEZAZUDA");
    EXPECT_EQ(splash.lblProductName[1]->text(), "ZEZAZUDA");
    EXPECT_EQ(splash.lblProductName[1]->pos(), splash.lblProductName[0]->pos() + QPoint(4, 4));
    EXPECT_EQ(splash.lbl32->text(), "32");
    EXPECT_EQ(splash.lblPlatform->text(), "for Windows 9x/NT");
    EXPECT_EQ(splash.lblVersion->text(), "Version 3.1");
    EXPECT_EQ(splash.LabelStatus->text(), "");
    splash.setStatus("Reading ham.lst");
    EXPECT_EQ(splash.LabelStatus->text(), "Reading ham.lst");
    // The shadow lies under the name.
    const auto children = splash.children();
    // Qt paints siblings in the order of the child list, later ones on top, so the shadow needs
    // the lower index.
    EXPECT_LT(children.indexOf(splash.lblProductName[1]),
              children.indexOf(splash.lblProductName[0]));
}

TEST_F(Splash, AnyKeyUnloadsIt)
{
    // A key closes the window, so each key gets a new one.
    for (int key : {Qt::Key_Space, Qt::Key_A, Qt::Key_Escape}) {
        frmSplash1 splash("TRELLON32");
        splash.load(ctx);
        splash.show();
        // A spy counts only signals sent after it was made, so it has to exist before the key
        // press.
        QSignalSpy spy(&splash, &frmSplash1::unloaded);
        QTest::keyClick(&splash, static_cast<Qt::Key>(key));
        EXPECT_FALSE(splash.isVisible()) << key;
        EXPECT_EQ(spy.count(), 1) << key;
    }
}
