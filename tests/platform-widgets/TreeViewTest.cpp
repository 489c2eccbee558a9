/*
 * Drives a TreeView with code, mouse and keys, then checks its selection, its open branches and
 * the signals it raises. ArchiveTree joins the model, the picture list and the shown tree, and
 * logs the key of each nodeClick. A selection made by code stays silent, while a left click on a
 * node or an arrow key raises nodeClick. Clicks are aimed with nodeRect in viewport coordinates,
 * so a test first opens the node's parents with selectKey or ensureVisible. The last test builds
 * its own dialog, to follow keys past the tree to the buttons.
 */
#include "corvane/platform/TreeView.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/TreeNodesModel.h"
#include "corvane/testing/Waits.h"

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane::platform;

namespace {

// An archive with two files, the first with three blocks, shown in a tree.
struct ArchiveTree
{
    // The tree is given the addresses of nodes and root16. Members are destroyed in reverse order,
    // so both must stay declared above the tree to outlive it.
    TreeNodesModel nodes;
    ImageList root16{QSize(16, 16)};
    TreeView tree;
    QStringList clicks;

    ArchiveTree()
    {
        // Pure blue is the colour that NodesShowTheirPictureByIndex counts in its screenshot, so
        // the two must change together.
        QPixmap blue(16, 16);
        blue.fill(Qt::blue);
        root16.add(blue);
        // The arguments are parent key, own key, text and picture index. An empty parent key puts
        // the node at the top, and each parent is added before its children. Picture numbers start
        // at 1, and 0 shows none.
        nodes.add("", "HOG!", "C:\\D2\\MISSION.HOG", 1);
        nodes.add("HOG!", "Root01!Root", "ONE.HXM", 1);
        nodes.add("Root01!Root", "Root01!Block1", "Robots (2)", 1);
        nodes.add("Root01!Root", "Root01!Block2", "Joints (5)", 0);
        nodes.add("Root01!Root", "Root01!Block3", "Weapons (1)", 1);
        nodes.add("HOG!", "Root02!Root", "TWO.HAM", 1);
        tree.setNodes(&nodes);
        tree.setImageList(&root16);
        tree.resize(300, 300);
        tree.show();
        // A fatal ASSERT cannot be used in a constructor, so a window that fails to appear is
        // recorded and the test runs on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree, corvane::testing::WindowWaitMs));
        QObject::connect(&tree, &TreeView::nodeClick, [this](const QString& k) { clicks << k; });
    }
    QPoint centreOf(const QString& key) { return tree.nodeRect(key).center(); }
};

} // namespace

TEST(TreeView, SelectingAKeyExpandsItsParentsAndRaisesNothing)
{
    ArchiveTree t;
    // The tester watches the model while the tree uses it and aborts the run if the model breaks a
    // rule of Qt's item models.
    QAbstractItemModelTester tester(&t.nodes,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(t.tree.isExpanded(t.nodes.indexOfKey("Root01!Root")));
    EXPECT_TRUE(t.tree.selectKey("Root01!Block3"));
    EXPECT_EQ(t.tree.selectedKey(), "Root01!Block3");
    EXPECT_TRUE(t.tree.isExpanded(t.nodes.indexOfKey("HOG!")));
    EXPECT_TRUE(t.tree.isExpanded(t.nodes.indexOfKey("Root01!Root")));
    EXPECT_FALSE(t.tree.nodeRect("Root01!Block3").isEmpty());
    EXPECT_TRUE(t.tree.selectKey("Root02!Root")); // every other node deselected
    EXPECT_EQ(t.tree.selectionModel()->selectedIndexes().size(), 1);
    // An unknown key returns false and also drops the selection made before, so selectedKey is
    // empty afterwards.
    EXPECT_FALSE(t.tree.selectKey("Root07!Root"));
    EXPECT_EQ(t.tree.selectedKey(), "");
    EXPECT_TRUE(t.clicks.isEmpty());
}

TEST(TreeView, AClickOnANodeRaisesNodeClickWithItsKey)
{
    ArchiveTree t;
    t.tree.ensureVisible("Root01!Block2");
    QSignalSpy downs(&t.tree, &TreeView::mouseDown);
    QTest::mouseClick(t.tree.viewport(), Qt::LeftButton, {}, t.centreOf("Root01!Block2"));
    EXPECT_EQ(t.clicks, QStringList{"Root01!Block2"});
    EXPECT_EQ(t.tree.selectedKey(), "Root01!Block2");
    ASSERT_EQ(downs.size(), 1);
    // The first argument is the button number: 1 for the left button here, 2 for the right one in
    // the next test.
    EXPECT_EQ(downs[0][0].toInt(), 1);
    // Clicking the selected node again raises it again.
    QTest::mouseClick(t.tree.viewport(), Qt::LeftButton, {}, t.centreOf("Root01!Block2"));
    EXPECT_EQ(t.clicks.size(), 2);
}

TEST(TreeView, TheRightButtonLeavesTheSelection)
{
    ArchiveTree t;
    t.tree.selectKey("Root01!Block1");
    QSignalSpy downs(&t.tree, &TreeView::mouseDown);
    QSignalSpy ups(&t.tree, &TreeView::mouseUp);
    // Selecting Root01!Block1 has opened HOG!, so its other child Root02!Root is on display and
    // can be clicked.
    QTest::mouseClick(t.tree.viewport(), Qt::RightButton, {}, t.centreOf("Root02!Root"));
    EXPECT_EQ(t.tree.selectedKey(), "Root01!Block1");
    EXPECT_TRUE(t.clicks.isEmpty());
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 2);
    EXPECT_EQ(ups.size(), 1);
}

TEST(TreeView, TheExpandSignOpensWithoutANodeClick)
{
    ArchiveTree t;
    t.tree.ensureVisible("Root01!Root");
    const QRect r = t.tree.nodeRect("Root01!Root");
    // The node's rectangle leaves out the expand sign, so a point 8 pixels to its left, at
    // mid-height, hits the sign and not the node.
    QTest::mouseClick(t.tree.viewport(), Qt::LeftButton, {}, QPoint(r.left() - 8, r.center().y()));
    EXPECT_TRUE(t.tree.isExpanded(t.nodes.indexOfKey("Root01!Root")));
    EXPECT_TRUE(t.clicks.isEmpty());
}

TEST(TreeView, ArrowKeysRaiseNodeClickForTheNewNode)
{
    ArchiveTree t;
    t.tree.selectKey("Root01!Block1");
    t.tree.setFocus();
    QSignalSpy keys(&t.tree, &TreeView::keyDown);
    QTest::keyClick(&t.tree, Qt::Key_Down);
    EXPECT_EQ(t.clicks, QStringList{"Root01!Block2"});
    QTest::keyClick(&t.tree, Qt::Key_Up);
    // The second Up leaves Block1, the first child, and lands on the row above it, which is the
    // parent Root01!Root.
    QTest::keyClick(&t.tree, Qt::Key_Up);
    EXPECT_EQ(t.clicks, (QStringList{"Root01!Block2", "Root01!Block1", "Root01!Root"}));
    ASSERT_EQ(keys.size(), 3);
    // The codes are Windows virtual keys, 40 for Down and 38 for Up, not Qt::Key values.
    EXPECT_EQ(keys[0][0].toInt(), 40);
    EXPECT_EQ(keys[1][0].toInt(), 38);
    QTest::keyClick(&t.tree, Qt::Key_F5); // a key that moves nothing
    EXPECT_EQ(t.clicks.size(), 3);
}

TEST(TreeView, NodesShowTheirPictureByIndex)
{
    ArchiveTree t;
    t.tree.selectKey("Root01!Block3");
    // selectKey was needed to open the branch; clearing the selection keeps the highlight colour
    // out of the screenshot.
    t.tree.clearSelection();
    const QImage shot = t.tree.viewport()->grab().toImage();
    const auto blueIn = [&](const QRect& r) {
        int n = 0;
        // QRect's right and bottom are the last pixels inside it, hence <= in both loops.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (shot.pixel(x, y) & 0xFFFFFF) == 0x0000FFu;
        return n;
    };
    EXPECT_GE(blueIn(t.tree.nodeRect("Root01!Block1")), 16 * 16);
    EXPECT_EQ(blueIn(t.tree.nodeRect("Root01!Block2")), 0); // picture 0: none
}

TEST(TreeView, EnterAndEscapeGoOnToTheDialogsButtonsAfterOneKeyDown)
{
    const struct
    {
        Qt::Key key;
        int clicks;
        bool open;
    } rows[] = {{Qt::Key_Return, 1, true}, {Qt::Key_Enter, 1, true}, {Qt::Key_Escape, 0, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "key " << r.key);
        QDialog dialog;
        TreeNodesModel nodes;
        nodes.add("", "HOG!", "MISSION.HOG", 0);
        nodes.add("HOG!", "Root01!Root", "ONE.HXM", 0);
        // Declared after the dialog and the model, the tree is destroyed first and leaves its
        // parent, so the dialog does not delete it a second time.
        TreeView tree(&dialog);
        tree.setNodes(&nodes);
        tree.setGeometry(0, 0, 200, 150);
        QPushButton ok("OK", &dialog);
        ok.setGeometry(0, 160, 80, 24);
        ok.setDefault(true);
        int clicks = 0;
        QObject::connect(&ok, &QPushButton::clicked, [&clicks] { ++clicks; });
        QStringList log;
        QObject::connect(&tree, &TreeView::keyDown,
                         [&log](int k, int) { log << QString("key %1").arg(k); });
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, corvane::testing::WindowWaitMs));
        tree.selectKey("Root01!Root");
        tree.setFocus();
        QTest::keyClick(&tree, r.key);
        // Return and Enter are two Qt keys but share the code 13. The log must hold one entry,
        // though the key travels on to the dialog.
        const int code = r.key == Qt::Key_Escape ? 27 : 13;
        EXPECT_EQ(log, QStringList{QString("key %1").arg(code)});
        EXPECT_EQ(clicks, r.clicks);
        EXPECT_EQ(dialog.isVisible(), r.open);
        EXPECT_EQ(tree.selectedKey(), "Root01!Root");
    }
}
