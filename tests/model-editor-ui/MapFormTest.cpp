// The texture mapping dialog on the running editor: Apply writes the marked polygons' corners and
// keeps the dialog's entries, Cancel unloads it, a mapping that cannot be stored changes nothing
// and says so, the default icons, Get Center, the plane options, the keyboard, and the main status
// bar that takes its messages stays in view.
#include "EditorFixture.h"

#include "corvane/model/FileRange.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/TextBox.h"
#include "corvane/trellon/ui/MapForm.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <set>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;
using corvane::testing::boxes;
using corvane::testing::click;
using corvane::testing::trigger;

namespace {

class MapFormTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        start();
        auto& t = m();
        model::NewModel(t);
        // Two triangles: polygon 0 over the points 0..2, polygon 1 over 1..3.
        t.PointCount = 4;
        const model::ModelPoint points[4] = {{4, 8, 3}, {0, 0, 0}, {2, 4, 6}, {-4, 2, 1}};
        for (int p = 0; p < 4; ++p)
            t.ModelPoints[static_cast<std::size_t>(p)] = points[p];
        t.PolygonCount = 2;
        for (int q = 0; q < 2; ++q) {
            auto& poly = t.ModelPolygons[static_cast<std::size_t>(q)];
            poly.VertexCount = 3;
            poly.Texture = 0;
            for (int c = 0; c < 3; ++c) {
                poly.Vertex[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(q + c);
                poly.UV[static_cast<std::size_t>(c)] = {9, 9, 0.5f};
            }
        }
        t.PolygonMarked[0] = 1;
        t.Modified = false;
        form().ModelChanged(0);
    }
    // Opens the dialog from the Polygon menu; the action runs on the shown dialog.
    void withDialog(const std::function<void(MapForm&)>& action)
    {
        bool ran = false;
        boxes().expectWindow("MapForm", [&](QWidget* w) {
            auto* dialog = qobject_cast<MapForm*>(w);
            EXPECT_TRUE(dialog);
            if (dialog) {
                ran = true;
                EXPECT_TRUE(dialog->isVisible());
                action(*dialog);
                if (dialog->isVisible())
                    ADD_FAILURE() << "the dialog is still open";
            }
            return dialog ? dialog->result() : 0;
        });
        ASSERT_TRUE(trigger(form(), "MenuPolygonTextureMapping"));
        EXPECT_TRUE(ran);
    }
    static void icon(MapForm& d, int i) { EXPECT_TRUE(click(*d.MIcon->button(i))) << i; }
    MapForm* loaded() const
    {
        return run.window->findChild<MapForm*>("MapForm", Qt::FindDirectChildrenOnly);
    }
    const model::TexCoord& uv(int polygon, int corner)
    {
        return m()
            .ModelPolygons[static_cast<std::size_t>(polygon)]
            .UV[static_cast<std::size_t>(corner)];
    }
};

} // namespace

TEST_F(MapFormTest, ApplyMapsTheMarkedPolygonsAndKeepsTheEntries)
{
    const auto reloads = preview.count(PreviewReload);
    withDialog([&](MapForm& d) {
        // The defaults: planar, XY plane, U and V scaling 0.25, rotation 0, scaling 1.
        EXPECT_TRUE(d.TypeFrame[0]->isVisible());
        EXPECT_FALSE(d.TypeFrame[1]->isVisible());
        EXPECT_TRUE(d.Axis3[0]->isChecked());
        EXPECT_FALSE(d.ZText[0]->isEnabled());
        EXPECT_EQ(d.RotateText->text(), "0.00");
        icon(d, 4);
    });
    EXPECT_FLOAT_EQ(uv(0, 0).U, 1.0f); // (4, 8, 3)
    EXPECT_FLOAT_EQ(uv(0, 0).V, 2.0f);
    EXPECT_FLOAT_EQ(uv(0, 1).U, 0.0f);
    EXPECT_FLOAT_EQ(uv(0, 2).U, 0.5f); // (2, 4, 6)
    EXPECT_FLOAT_EQ(uv(0, 2).V, 1.0f);
    EXPECT_FLOAT_EQ(uv(0, 0).L, 0.5f);
    // The unmarked polygon keeps its coordinates.
    EXPECT_FLOAT_EQ(uv(1, 0).U, 9.0f);
    EXPECT_TRUE(m().Modified);
    EXPECT_GT(preview.count(PreviewReload), reloads);
    ASSERT_NE(loaded(), nullptr);

    // Hidden, not unloaded: the next opening shows the last entries; rotation 90 turns (u, v)
    // into (-v, u).
    withDialog([&](MapForm& d) {
        EXPECT_EQ(&d, loaded());
        d.RotateText->setText("90");
        icon(d, 4);
    });
    withDialog([&](MapForm& d) {
        EXPECT_EQ(d.RotateText->text(), "90");
        icon(d, 5);
    });
    EXPECT_NEAR(uv(0, 0).U, -2.0f, 1e-6);
    EXPECT_NEAR(uv(0, 0).V, 1.0f, 1e-6);
}

TEST_F(MapFormTest, CancelChangesNothingAndTheNextOpeningStartsFromTheDefaults)
{
    withDialog([&](MapForm& d) {
        d.ScaleText->setText("3");
        d.FactorText[0]->setText("abc");
        icon(d, 5); // Cancel
    });
    EXPECT_FLOAT_EQ(uv(0, 0).U, 9.0f);
    EXPECT_FALSE(m().Modified);
    QApplication::processEvents();
    EXPECT_EQ(loaded(), nullptr);
    withDialog([&](MapForm& d) {
        EXPECT_EQ(d.ScaleText->text(), "1.00");
        EXPECT_EQ(d.FactorText[0]->text(), "1.00");
        // Escape is Cancel as well.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(m().Modified);
}

TEST_F(MapFormTest, AMappingTooLargeToStoreChangesNoCornerAndSaysSo)
{
    // Polygon 1's last corner lies far out; polygon 0 alone would map fine.
    m().ModelPoints[3] = {1e300, 0, 0};
    m().PolygonMarked[1] = 1;
    withDialog([&](MapForm& d) {
        icon(d, 4);
        // Refused: the dialog stays with its entries.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(status(), model::OutOfFileRange);
        EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
        icon(d, 5);
    });
    for (int q = 0; q < 2; ++q)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(uv(q, c).U, 9.0f) << q << ", " << c;
    EXPECT_FALSE(m().Modified);
    EXPECT_NE(status(), model::OutOfFileRange) << "the refusal went with the cancelled entries";
}

TEST_F(MapFormTest, ApplyWithNothingMarkedRefusesAndStays)
{
    m().PolygonMarked[0] = 0;
    const auto reloads = preview.count(PreviewReload);
    withDialog([&](MapForm& d) {
        icon(d, 4);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(status(), "Mark at least 1 polygon first.");
        EXPECT_TRUE(statusHasPicture(form().PictureMsgError));
        // Once a polygon is marked, Apply maps it.
        m().PolygonMarked[1] = 1;
        icon(d, 4);
    });
    EXPECT_FLOAT_EQ(uv(0, 0).U, 9.0f);
    EXPECT_FLOAT_EQ(uv(1, 1).U, 0.5f); // (2, 4, 6)
    EXPECT_TRUE(m().Modified);
    EXPECT_GT(preview.count(PreviewReload), reloads);

    m().PolygonMarked[1] = 0;
    m().Modified = false;
    withDialog([&](MapForm& d) {
        icon(d, 4);
        EXPECT_TRUE(d.isVisible());
        icon(d, 5);
    });
    EXPECT_FALSE(m().Modified) << "nothing marked changes nothing";
    EXPECT_NE(status(), "Mark at least 1 polygon first.") << "the refusal stayed after Cancel";
}

TEST_F(MapFormTest, EscapeInAnyBoxIsCancel)
{
    const std::function<QWidget*(MapForm&)> boxesOf[] = {
        [](MapForm& d) { return d.RotateText; },    [](MapForm& d) { return d.ScaleText; },
        [](MapForm& d) { return d.FactorText[0]; }, [](MapForm& d) { return d.UScaleText[0]; },
        [](MapForm& d) { return d.VScaleText[0]; }, [](MapForm& d) { return d.XText[0]; },
        [](MapForm& d) { return d.YText[0]; },
    };
    for (const auto& boxOf : boxesOf) {
        std::string name;
        withDialog([&](MapForm& d) {
            QWidget* box = boxOf(d);
            name = box->objectName().toStdString();
            box->setFocus();
            d.ScaleText->setText("3");
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QApplication::processEvents();
        EXPECT_EQ(loaded(), nullptr) << name << ": Escape did not cancel";
    }
    EXPECT_FALSE(m().Modified);
}

TEST_F(MapFormTest, DefaultIconsAndPlaneOptions)
{
    withDialog([&](MapForm& d) {
        d.RotateText->setText("45");
        icon(d, 1); // Cylindrical
        EXPECT_TRUE(d.TypeFrame[2]->isVisible());
        EXPECT_FALSE(d.TypeFrame[0]->isVisible());
        const std::array<const char*, 3> cylFactors = {"0.00", "0.00", "5.00"};
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(d.FactorText[i]->text(), cylFactors[i]) << i;
        EXPECT_EQ(d.VScaleText[2]->text(), "0.25");
        EXPECT_EQ(d.RotateText->text(), "45"); // kept
        // An option of a frame other than the planar one changes no centre box.
        EXPECT_TRUE(click(*d.Axis1[2]));
        EXPECT_FALSE(d.ZText[0]->isEnabled());
        EXPECT_TRUE(d.XText[0]->isEnabled());

        icon(d, 2); // Spherical
        EXPECT_TRUE(d.TypeFrame[1]->isVisible());
        EXPECT_EQ(d.FactorText[1]->text(), "1.00");
        EXPECT_EQ(d.FactorText[2]->text(), "0.00");

        icon(d, 0); // Planar: rotation and scaling too
        EXPECT_TRUE(d.TypeFrame[0]->isVisible());
        EXPECT_EQ(d.RotateText->text(), "0.00");
        EXPECT_EQ(d.FactorText[0]->text(), "1.00");
        // The planar plane decides which centre box is off.
        struct Case
        {
            QRadioButton* option;
            bool x, y, z;
        } cases[] = {{d.Axis1[0], false, true, true},
                     {d.Axis2[0], true, false, true},
                     {d.Axis3[0], true, true, false}};
        for (const auto& c : cases) {
            EXPECT_TRUE(click(*c.option));
            EXPECT_EQ(d.XText[0]->isEnabled(), c.x);
            EXPECT_EQ(d.YText[0]->isEnabled(), c.y);
            EXPECT_EQ(d.ZText[0]->isEnabled(), c.z);
        }
        // The entries as ApplyMapping reads them: leading numbers, the chosen axes.
        d.FactorText[1]->setText(" -2.5e1x");
        d.Axis1[1]->setChecked(true);
        const auto e = d.entries();
        EXPECT_DOUBLE_EQ(e.types[1].factor, -25);
        EXPECT_EQ(e.types[1].axis, 1);
        EXPECT_EQ(e.types[0].axis, 3);
        EXPECT_EQ(e.types[2].axis, 1);
        icon(d, 5);
    });
}

TEST_F(MapFormTest, GetCenterFillsEveryTypesCentreWithTheMarkedPointsAverage)
{
    // No point marked at load: the icon is off.
    withDialog([&](MapForm& d) {
        EXPECT_FALSE(d.MIcon->button(3)->isEnabled());
        icon(d, 5);
    });
    m().PointMarked[1] = 1; // (0, 0, 0)
    m().PointMarked[2] = 1; // (2, 4, 6)
    m().MarkedPointCount = 2;
    withDialog([&](MapForm& d) {
        ASSERT_TRUE(d.MIcon->button(3)->isEnabled());
        icon(d, 3);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(d.XText[i]->text(), "1.000") << i;
            EXPECT_EQ(d.YText[i]->text(), "2.000") << i;
            EXPECT_EQ(d.ZText[i]->text(), "3.000") << i;
        }
        // Marks gone while the dialog stays loaded: the engine reports it, the boxes show 0.
        m().PointMarked[1] = m().PointMarked[2] = 0;
        icon(d, 3);
        EXPECT_EQ(status(), "Mark at least 1 point first.");
        EXPECT_EQ(d.XText[2]->text(), "0.000");
        icon(d, 5);
    });
}

TEST_F(MapFormTest, KeyboardReachesEveryControlAndPressesTheIcons)
{
    withDialog([&](MapForm& d) {
        // Numeric boxes refuse letters; the factor takes any key.
        d.ScaleText->setFocus();
        d.ScaleText->clear();
        QTest::keyClicks(d.ScaleText, "2x.5");
        EXPECT_EQ(d.ScaleText->text(), "2.5");
        d.FactorText[0]->setFocus();
        d.FactorText[0]->clear();
        QTest::keyClicks(d.FactorText[0], "1x");
        EXPECT_EQ(d.FactorText[0]->text(), "1x");

        // Tab walks through the icons and the visible boxes and options.
        std::set<QWidget*> reached;
        d.MIcon->button(0)->setFocus();
        for (int i = 0; i < 40; ++i) {
            reached.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (int i : {0, 1, 2, 4, 5})
            EXPECT_TRUE(reached.count(d.MIcon->button(i))) << "MIcon " << i;
        for (QWidget* w : std::initializer_list<QWidget*>{d.RotateText, d.ScaleText,
                                                          d.FactorText[0], d.UScaleText[0],
                                                          d.VScaleText[0], d.XText[0], d.YText[0]})
            EXPECT_TRUE(reached.count(w)) << w->objectName().toStdString();
        EXPECT_TRUE(reached.count(d.Axis3[0]) || reached.count(d.Axis1[0]));

        // Space on the focused Cylindrical icon runs it; Space on Apply applies.
        d.MIcon->button(1)->setFocus();
        QTest::keyClick(d.MIcon->button(1), Qt::Key_Space);
        EXPECT_TRUE(d.TypeFrame[2]->isVisible());
        icon(d, 0);
        d.ScaleText->setText("1");
        d.MIcon->button(4)->setFocus();
        QTest::keyClick(d.MIcon->button(4), Qt::Key_Space);
    });
    EXPECT_FLOAT_EQ(uv(0, 0).U, 1.0f);
    EXPECT_TRUE(m().Modified);
}

TEST_F(MapFormTest, HoverShowsTheQuickHelpAndTheBackgroundClearsIt)
{
    withDialog([&](MapForm& d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, corvane::testing::WindowWaitMs));
        // Moves go to the dialog's own window, whatever lies under it.
        QTest::mouseMove(d.windowHandle(), d.MIcon->button(4)->mapTo(&d, QPoint(6, 6)));
        EXPECT_EQ(form().QuickHelp->text(), "Apply Changes.");
        EXPECT_EQ(d.MIcon->button(4)->toolTip(), "Apply Changes");
        QTest::mouseMove(d.windowHandle(), QPoint(d.width() - 2, d.height() - 2));
        EXPECT_EQ(form().QuickHelp->text(), "");
        EXPECT_FALSE(d.MIcon->frameVisible());
        icon(d, 5);
    });
}

TEST_F(MapFormTest, ItLeavesTheMainStatusBarWithItsMessagesInView)
{
    // The first size and an enlarged window.
    const QSize sizes[] = {form().size(), {1270, 990}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        form().resize(size);
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), corvane::testing::WindowWaitMs));
        QApplication::processEvents();
        withDialog([&](MapForm& d) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, corvane::testing::WindowWaitMs));
            const QRect status(form().MainStatus->mapToGlobal(QPoint(0, 0)),
                               form().MainStatus->size());
            EXPECT_FALSE(d.frameGeometry().intersects(status))
                << d.frameGeometry().bottom() << " over " << status.top();
            // The hovered icon's quick help reaches the status bar a user can read.
            QTest::mouseMove(d.windowHandle(), d.MIcon->button(4)->mapTo(&d, QPoint(6, 6)));
            EXPECT_EQ(form().QuickHelp->text(), "Apply Changes.");
            icon(d, 5);
        });
    }
}
