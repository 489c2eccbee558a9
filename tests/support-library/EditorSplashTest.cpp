/*
 * Checks the splash window that two programs share, each passing its own design with names, texts
 * and colours. One test loads both designs side by side and compares them label by label, and the
 * other sends a mouse click and a key press to a shown splash. Both take the version text from the
 * shared context, which must be set before load.
 */
#include "corvane/support/EditorSplash.h"

#include "SupportFixture.h"

#include <QLabel>
#include <QTest>

using namespace corvane;
using namespace corvane::support;
using namespace corvane::testing;

namespace {

class EditorSplashTest : public SupportTest
{
};

// Reads the palette role that a QLabel draws its text with.
QColor colourOf(const QLabel* l)
{
    return l->palette().color(QPalette::WindowText);
}

} // namespace

// The two editing programs share one splash; only their designs differ.
TEST_F(EditorSplashTest, EachProgramShowsItsOwnDesign)
{
    // Left empty on purpose for the check of the bare "Version " label below.
    ctx.lib.VersionText = "";
    EditorSplash editor(modelEditorSplashDesign());
    EditorSplash viewer(texturingViewerSplashDesign());
    editor.load(ctx);
    viewer.load(ctx);
    EXPECT_EQ(editor.lblProductName[0]->text(), "TRELLON");
    EXPECT_EQ(viewer.lblProductName[0]->text(), "GLIMRA");
    EXPECT_EQ(viewer.lblProductName[1]->text(), "GLIMRA");
    EXPECT_EQ(editor.lblPlatform->text(), "for Windows 95/NT");
    EXPECT_EQ(viewer.lblPlatform->text(), "for Windows 9x/NT");
    EXPECT_EQ(colourOf(editor.lblProductName[0]), QColor(224, 224, 224));
    EXPECT_EQ(colourOf(viewer.lblProductName[0]), QColor(0, 0, 255));
    EXPECT_EQ(colourOf(viewer.lblProductName[1]), QColor(0, 0, 0));
    EXPECT_EQ(colourOf(editor.lblCompanyProduct), QColor(255, 255, 255));
    EXPECT_EQ(colourOf(viewer.lblCompanyProduct), QColor(255, 0, 0));
    EXPECT_EQ(colourOf(editor.Label1), QColor(0, 0, 255));
    const QColor yellow(255, 255, 0);
    for (const QLabel* l : {viewer.Label1, viewer.lblPlatform, viewer.lblVersion,
                            viewer.lblCopyright, viewer.lblWarning, viewer.lblLicenseTo,
                            viewer.Label2to5[1], viewer.Label2to5[2], viewer.Label2to5[3]})
        EXPECT_EQ(colourOf(l), yellow) << l->objectName().toStdString();
    // The viewer leaves this label without text but the editor fills it; the colour is black in
    // both.
    EXPECT_TRUE(viewer.Label2to5[0]->text().isEmpty());
    EXPECT_EQ(colourOf(viewer.Label2to5[0]), QColor(0, 0, 0));
    EXPECT_EQ(colourOf(editor.Label2to5[0]), QColor(0, 0, 0));
    EXPECT_FALSE(editor.Label2to5[0]->text().isEmpty());
    // An empty version still reads "Version " and the shadow sits 4 pixels off in both.
    EXPECT_EQ(viewer.lblVersion->text(), "Version ");
    // Index 0 is the name and index 1 its shadow, which lies 4 pixels to the right and 4 down.
    for (const EditorSplash* s : {&editor, &viewer})
        EXPECT_EQ(s->lblProductName[1]->pos(), s->lblProductName[0]->pos() + QPoint(4, 4));
}

TEST_F(EditorSplashTest, AKeyClosesItAndAPressOnALabelDoesNot)
{
    EditorSplash splash(texturingViewerSplashDesign());
    splash.load(ctx);
    // Without show the window would count as invisible from the start, and the last check would
    // prove nothing.
    splash.show();
    QTest::mouseClick(splash.lblCopyright, Qt::LeftButton);
    EXPECT_TRUE(splash.isVisible());
    // The key goes to the window itself, while the click above went to a child label.
    QTest::keyClick(&splash, Qt::Key_A);
    EXPECT_FALSE(splash.isVisible());
}
