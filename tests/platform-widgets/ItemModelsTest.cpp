/*
 * Checks the item models that feed list, table and tree views. ReadOnlyTableModel reads through to
 * a table owned elsewhere, so its owner must report changes with rowsChanged or reload, while
 * ListItemsModel and TreeNodesModel hold their own entries. A QAbstractItemModelTester is attached
 * to the models under test and aborts the run when their signals and their contents disagree. The
 * tests therefore check the order of notifications even where they compare just texts.
 */
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/TreeNodesModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

using namespace corvane::platform;

namespace {

// A table the "engine" owns: the model only reads it.
struct PointTable
{
    std::vector<double> x;
};

// A minimal table model over PointTable: it supplies the row count, the texts and the icons, and
// the base class does the rest. It copies nothing, so cell texts follow the table at once, but
// views learn of a change only through rowsChanged or reload.
class PointRows : public ReadOnlyTableModel
{
public:
    explicit PointRows(const PointTable& t)
        : ReadOnlyTableModel({{"Nr", 125, Qt::AlignLeft}, {"X", 400, Qt::AlignHCenter}}), t_(t)
    {
    }
    int rows() const override { return static_cast<int>(t_.x.size()); }
    QString cellText(int row, int column) const override
    {
        // There is no range check here, so the row must be below rows(); -2 in column 1 reads
        // "-2.000".
        return column == 0 ? QString::number(row) : QString::number(t_.x[row], 'f', 3);
    }
    // One more than the row, so that a test can tell the icon from the row number: row 1 has icon
    // 2.
    int iconIndex(int row) const override { return row + 1; }

private:
    // A reference, so the table must outlive the model.
    const PointTable& t_;
};

} // namespace

TEST(ReadOnlyTableModel, ShowsTheEngineTableAndFollowsItsChanges)
{
    PointTable table{{1.5, -2}};
    PointRows model(table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.index(1, 1).data().toString(), "-2.000");
    EXPECT_EQ(model.index(1, 0).data(IconIndexRole).toInt(), 2);
    EXPECT_FALSE(model.index(1, 1).data(IconIndexRole).isValid()); // pictures only in column 0
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "X");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, WidthTwipsRole).toInt(), 400);
    // The column asked just for horizontal centring; the vertical centring is added by the model.
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    table.x[0] = 7;
    model.rowsChanged(0, 5); // clipped to the rows that exist
    ASSERT_EQ(changed.size(), 1);
    // Argument 1 of dataChanged is the bottom right index: of rows 0 to 5 just 0 and 1 exist, so
    // it is row 1.
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(model.index(0, 1).data().toString(), "7.000");
    model.rowsChanged(3, 4); // beyond the table: nothing
    EXPECT_EQ(changed.size(), 1);

    // The table grows first and the model is told afterwards; reload must cope with more rows and
    // with none.
    table.x.push_back(3);
    model.reload();
    EXPECT_EQ(model.rowCount(), 3);
    table.x.clear();
    model.reload();
    EXPECT_EQ(model.rowCount(), 0);
    model.setColumns({{"Point", 1500}});
    EXPECT_EQ(model.columnCount(), 1);
}

TEST(ListItemsModel, AddsItemsWithSubItemsIconsAndTags)
{
    ListItemsModel items({{"Item", 1440}, {"Description", 2800}, {"Offset", 1000}});
    QAbstractItemModelTester tester(&items, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(items.add("Element #0", 1), 0);
    // add returns the new row, and its optional third argument is the tag read back through
    // TagRole.
    EXPECT_EQ(items.add("Element #1", 2, 42), 1);
    items.setSubItem(1, 2, "1234");
    items.setSubItem(1, 1, "<Unnamed>");
    // Row 5 and column 3 do not exist, so both calls leave the list as it is.
    items.setSubItem(5, 1, "no such row");
    items.setSubItem(0, 3, "no such column");
    EXPECT_EQ(items.count(), 2);
    EXPECT_EQ(items.cellText(1, 1), "<Unnamed>");
    EXPECT_EQ(items.cellText(1, 2), "1234");
    EXPECT_EQ(items.cellText(0, 2), "");
    EXPECT_EQ(items.cellText(0, 3), "");
    EXPECT_EQ(items.index(1, 0).data(TagRole).toInt(), 42);
    items.setIcon(0, 9);
    items.setTag(0, "t");
    items.setText(0, "renamed");
    EXPECT_EQ(items.iconIndex(0), 9);
    EXPECT_EQ(items.tag(0).toString(), "t");
    EXPECT_EQ(items.cellText(0, 0), "renamed");
    items.clear();
    EXPECT_EQ(items.count(), 0);
    // Clearing a list that is already empty must be accepted too, with the tester still watching.
    items.clear();
    // A list without columns still shows its items.
    ListItemsModel bare;
    QAbstractItemModelTester bareTester(&bare,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    bare.add("Point 3");
    EXPECT_EQ(bare.columnCount(), 1);
    EXPECT_EQ(bare.index(0, 0).data().toString(), "Point 3");
}

// A whole list given at once: one reset, as many items as given, texts beyond the columns dropped.
TEST(ListItemsModel, SetsEveryItemInOneReset)
{
    ListItemsModel items({{"Item", 1440}, {"Description", 2800}});
    QAbstractItemModelTester tester(&items, QAbstractItemModelTester::FailureReportingMode::Fatal);
    items.add("old");
    // The spies start after "old" was added, so they see nothing but setItems.
    QSignalSpy resets(&items, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&items, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&items, &QAbstractItemModel::dataChanged);
    std::vector<ListItem> list(1000);
    // Three texts for two columns, with icon and tag one apart so that a mix-up shows: the last
    // item has icon 1000 and tag 999.
    for (int i = 0; i < 1000; ++i)
        list[static_cast<std::size_t>(i)] = {
            {QString("Element #%1").arg(i), "named", "dropped"}, i + 1, i};
    list[3].texts.clear(); // an item without text shows an empty one
    items.setItems(std::move(list));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(changes.count(), 0);
    // The new list replaces the old one; "old" would have made it 1001.
    ASSERT_EQ(items.count(), 1000);
    EXPECT_EQ(items.cellText(999, 0), "Element #999");
    EXPECT_EQ(items.cellText(999, 1), "named");
    EXPECT_EQ(items.cellText(999, 2), "");
    EXPECT_EQ(items.cellText(3, 0), "");
    EXPECT_EQ(items.iconIndex(999), 1000);
    EXPECT_EQ(items.tag(999).toInt(), 999);
}

TEST(TreeNodesModel, AddsNodesUnderKeysAndRefusesBadOnes)
{
    TreeNodesModel nodes;
    QAbstractItemModelTester tester(&nodes, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // An empty parent key makes a top node. A parent has to be added before its children, because
    // they name it by key.
    EXPECT_TRUE(nodes.add("", "HOG!", "C:\\D2\\DESCENT2.HOG", 17));
    EXPECT_TRUE(nodes.add("HOG!", "Root01!Root", "DESCENT2.HAM", 17));
    EXPECT_TRUE(nodes.add("Root01!Root", "Root01!Block1", "Textures (12)", 1));
    EXPECT_TRUE(nodes.add("Root01!Root", "Root01!Block2", "Sounds (3)", 2));
    EXPECT_TRUE(nodes.add("HOG!", "Root02!Root", "EXTRA.HXM", 17));
    const struct
    {
        const char *parent, *key;
    } refused[] = {
        {"", "HOG!"}, {"Nowhere", "Root09!Root"}, {"HOG!", ""}, {"HOG!", "Root01!Block1"}};
    // Refused in turn: a key already in use, an unknown parent, an empty key, and a key that
    // exists under another parent. The last shows that keys are unique in the whole tree, not just
    // among siblings.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.key);
        EXPECT_FALSE(nodes.add(r.parent, r.key, "x"));
    }
    EXPECT_EQ(nodes.count(), 5);

    const QModelIndex block2 = nodes.indexOfKey("Root01!Block2");
    ASSERT_TRUE(block2.isValid());
    // The row counts among siblings, so the second block under Root01!Root is row 1.
    EXPECT_EQ(block2.row(), 1);
    EXPECT_EQ(nodes.keyOf(block2.parent()), "Root01!Root");
    EXPECT_EQ(nodes.keyOf(block2.parent().parent()), "HOG!");
    EXPECT_FALSE(block2.parent().parent().parent().isValid());
    EXPECT_EQ(block2.data().toString(), "Sounds (3)");
    EXPECT_EQ(block2.data(IconIndexRole).toInt(), 2);
    EXPECT_EQ(block2.data(KeyRole).toString(), "Root01!Block2");
    EXPECT_EQ(nodes.textOf("Root02!Root"), "EXTRA.HXM");
    EXPECT_FALSE(nodes.indexOfKey("Root03!Root").isValid());

    QStringList order;
    // A node comes before its children, and a whole branch before the next sibling, so Root02!Root
    // follows both blocks although it is one level higher.
    nodes.forEachNode([&](const QString& key) { order << key; });
    EXPECT_EQ(order, (QStringList{"HOG!", "Root01!Root", "Root01!Block1", "Root01!Block2",
                                  "Root02!Root"}));
    nodes.clear();
    EXPECT_EQ(nodes.count(), 0);
    // clear also forgets the keys, so HOG! can be used again.
    EXPECT_TRUE(nodes.add("", "HOG!", "again"));
}
