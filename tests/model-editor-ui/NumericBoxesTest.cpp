// The number boxes and the move-rate slider on the real window: keys through the filter, typed
// values into the model at once, the refresh when a box is left, values the file cannot hold
// refused, nothing written back while the window fills the boxes itself.
#include "EditorFixture.h"

#include "corvane/model/FileRange.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureBox.h"
#include "corvane/platform/Slider.h"
#include "corvane/platform/TextBox.h"
#include "corvane/trellon/ui/NumericBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <functional>

using namespace corvane;
using namespace corvane::trellon::ui;
using namespace corvane::trellon::ui::test;

namespace {

// Drives the point, corner and step boxes and the move-rate slider of a window loaded with a demo
// model. A test puts known text in a box, sends keys or focus events, and compares the box, the
// model and the preview count. Two state flags, BrowserFilling and UpdatingControls, separate text
// set by the window from text typed by the user, and only typed text may reach the model.
class NumericBoxesTest : public EditorTest
{
protected:
    // Modified is cleared after the load, so a later true can only come from what the test itself
    // does.
    void SetUp() override
    {
        EditorTest::SetUp();
        start(DemoRobot);
        m().Modified = false;
    }
    // The index runs from 1 to 3 for X, Y and Z. The corner boxes count from 0: U, V and then the
    // step.
    platform::TextBox& point(int i) { return *form().TextPoints[static_cast<std::size_t>(i)]; }
    platform::TextBox& uv(int i) { return *form().TextUV[static_cast<std::size_t>(i)]; }
    // Fills a box as the window does, without writing into the model.
    void fill(platform::TextBox& box, const char* text)
    {
        // The flag has to be lowered again straight after the text is set. Left on, it would also
        // keep the keys typed later in the test out of the model.
        form().state().BrowserFilling = true;
        box.setText(text);
        form().state().BrowserFilling = false;
    }
    static void focusIn(QWidget& w)
    {
        // The event is sent straight to the widget, so the handler has run when this returns and
        // the window need not be active. sendEvent does not take ownership, so an event on the
        // stack is fine.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&w, &in);
    }
    static void focusOut(QWidget& w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&w, &out);
    }
};

} // namespace

TEST_F(NumericBoxesTest, TypedPointValuesReachTheModelAtOnceAndTheViewsWhenTheBoxIsLeft)
{
    // The preview link is set so that leaving the box sends a reload. The other two boxes are
    // filled to match the stored point, which leaves X as the only real change.
    m().PreviewLinkMode = 2;
    m().CurrentPoint = 2;
    m().ModelPoints[2] = {0, 2.0, -3.0};
    fill(point(1), "");
    fill(point(2), "2.000");
    fill(point(3), "-3.000");
    focusIn(point(1));
    EXPECT_TRUE(form().state().NumericEntryActive);
    const int pushes = preview.count(PreviewReload);

    // Letters, commas and pluses are dropped; the leading number counts.
    QTest::keyClicks(&point(1), "1a,.+5");
    EXPECT_EQ(point(1).text(), "1.5");
    const auto& p = m().ModelPoints[2];
    EXPECT_DOUBLE_EQ(p.X, 1.5);
    EXPECT_DOUBLE_EQ(p.Y, 2.0);
    EXPECT_DOUBLE_EQ(p.Z, -3.0);
    EXPECT_TRUE(m().Modified);
    EXPECT_EQ(form().state().LastPointBox, 1);
    // Nothing reaches the preview while typing.
    EXPECT_EQ(preview.count(PreviewReload), pushes);

    focusOut(point(1));
    EXPECT_FALSE(form().state().NumericEntryActive);
    EXPECT_EQ(preview.count(PreviewReload), pushes + 1);
}

// The boxes show rounded text, so reading all three back on every key would damage the coordinates
// not being edited. The stored values are chosen to have more decimals than their boxes show.
TEST_F(NumericBoxesTest, TypingOneCoordinateLeavesTheOtherTwoExact)
{
    m().CurrentPoint = 2;
    m().ModelPoints[2] = {0.25, -1.6677, 3.00049};
    form().ModelChanged(1);
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), corvane::testing::WindowWaitMs));
    EXPECT_EQ(point(2).text(), "-1.668");
    point(1).setFocus();
    // Ctrl+A selects the old text, so the first key replaces it and the rest are added to that. Y
    // must stay at -1.6677 although its box shows -1.668.
    QTest::keyClick(&point(1), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&point(1), "4.5");
    EXPECT_DOUBLE_EQ(m().ModelPoints[2].X, 4.5);
    EXPECT_DOUBLE_EQ(m().ModelPoints[2].Y, -1.6677);
    EXPECT_DOUBLE_EQ(m().ModelPoints[2].Z, 3.00049);
    // The same for a corner's U and V, shown with two decimals.
    ASSERT_GT(m().PolygonCount, 0);
    m().CurrentPolygon = 0;
    m().CurrentVertex = 1;
    m().ModelPolygons[0].UV[1] = {0.125f, 0.4567f, 0};
    fill(uv(0), "0.13");
    fill(uv(1), "0.46");
    uv(0).setFocus();
    QTest::keyClick(&uv(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&uv(0), "2");
    EXPECT_FLOAT_EQ(m().ModelPolygons[0].UV[1].U, 2.0f);
    EXPECT_FLOAT_EQ(m().ModelPolygons[0].UV[1].V, 0.4567f);
}

TEST_F(NumericBoxesTest, AValueTheFileCannotHoldIsRefusedAndChangesNothing)
{
    m().CurrentPoint = 1;
    fill(point(1), "");
    fill(point(2), "0");
    fill(point(3), "0");
    // Each key writes its value at once, so X passes through 3, 30, 300 and 3000 on the way to
    // 30000. One more zero would make 300000, which is refused with the stored value left alone.
    QTest::keyClicks(&point(1), "30000");
    EXPECT_DOUBLE_EQ(m().ModelPoints[1].X, 30000.0);
    QTest::keyClicks(&point(1), "0");
    EXPECT_EQ(form().MainStatus->text(2).toStdString(), model::OutOfFileRange);
    EXPECT_DOUBLE_EQ(m().ModelPoints[1].X, 30000.0);
}

TEST_F(NumericBoxesTest, ABoxShowsTheValueInForceWhenAKeyIsRefused)
{
    ASSERT_GT(m().PolygonCount, 0);
    m().CurrentPoint = 1;
    m().CurrentPolygon = 0;
    m().CurrentVertex = 1;
    const auto& p = m().ModelPoints[1];
    const auto& c = m().ModelPolygons[0].UV[1];
    // One row per box: a label for failure messages, the box, and a function that reads the stored
    // value. The functions hold references into the tables, so each call sees the current number
    // and not a copy from before the typing.
    const struct
    {
        const char* box;
        platform::TextBox* text;
        std::function<double()> stored;
    } boxes[] = {
        {"X", &point(1), [&] { return p.X; }},      {"Y", &point(2), [&] { return p.Y; }},
        {"Z", &point(3), [&] { return p.Z; }},      {"U", &uv(0), [&] { return double(c.U); }},
        {"V", &uv(1), [&] { return double(c.V); }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        fill(*b.text, "");
        // The text is emptied without touching the model, so the first key typed is the minus sign
        // and the number is built up from nothing.
        b.text->setFocus();
        QTest::keyClicks(b.text, "-4000");
        ASSERT_EQ(b.stored(), -4000.0);
        form().ShowStatus("", model::StatusPlain);
        // A fifth digit would put the value beyond what the file holds: the key is refused,
        // and the box goes on showing the value in force.
        QTest::keyClicks(b.text, "0");
        EXPECT_EQ(b.stored(), -4000.0);
        EXPECT_EQ(b.text->text().toStdString(), "-4000");
        EXPECT_EQ(status(), model::OutOfFileRange);
        // The next key goes on from there.
        QTest::keyClicks(b.text, ".5");
        // The two keys extend the restored "-4000" to "-4000.5". The comparison can be exact even
        // for the float corners, since both numbers have an exact binary form.
        EXPECT_EQ(b.stored(), -4000.5);
        EXPECT_EQ(b.text->text().toStdString(), "-4000.5");
    }
}

TEST_F(NumericBoxesTest, PastedTextPassesOnlyTheFilteredCharacters)
{
    fill(point(1), "");
    point(1).insert("1.25");
    EXPECT_EQ(point(1).text(), "1.25");
    // Pasted text is taken or refused as a whole. The 7 alone would be allowed, but the x beside
    // it rejects the insert, while typed keys are judged one at a time.
    point(1).insert("x7");
    EXPECT_EQ(point(1).text(), "1.25");
}

TEST_F(NumericBoxesTest, CornerBoxesWriteTheCurrentCornerAndTheStepWritesNothing)
{
    ASSERT_GT(m().PolygonCount, 0);
    m().CurrentPolygon = 0;
    m().CurrentVertex = 1;
    auto& corner = m().ModelPolygons[0].UV[1];
    // L is part of the same corner but has no box in this test. It is remembered to show that
    // writing U and V leaves it as it was.
    const float l = corner.L;
    corner.V = 0.75f;
    fill(uv(0), "");
    fill(uv(1), "0.75");
    QTest::keyClicks(&uv(0), "-0.5");
    EXPECT_FLOAT_EQ(corner.U, -0.5f);
    EXPECT_FLOAT_EQ(corner.V, 0.75f);
    EXPECT_FLOAT_EQ(corner.L, l);
    EXPECT_TRUE(m().Modified);

    // Typing U has just set the flag, so it is cleared before the step box gets its turn. The step
    // is only a setting of the window, and typing it must leave the model unmodified.
    m().Modified = false;
    EXPECT_EQ(uv(2).text(), "0.100");
    fill(uv(2), "");
    QTest::keyClicks(&uv(2), "0.25");
    EXPECT_FALSE(m().Modified);
    EXPECT_FLOAT_EQ(corner.U, -0.5f);
}

// Covers both flags in turn: fill raises BrowserFilling for X, and UpdatingControls is raised by
// hand for Y. The Modified check at the end speaks for both boxes.
TEST_F(NumericBoxesTest, BoxesFilledByTheWindowWriteNothingBack)
{
    m().CurrentPoint = 0;
    const double x = m().ModelPoints[0].X;
    fill(point(1), "9.000");
    form().state().UpdatingControls = true;
    point(2).setText("8.000");
    form().state().UpdatingControls = false;
    EXPECT_DOUBLE_EQ(m().ModelPoints[0].X, x);
    EXPECT_FALSE(m().Modified);
}

TEST_F(NumericBoxesTest, MoveRateSliderTakesTheValueOverOnlyByTheMouse)
{
    auto& slider = *form().MoverateSlider1;
    EXPECT_EQ(slider.toolTip(), "Adjust Move Rate");
    // The load put it at the stored position (none stored: 6) and took it over.
    EXPECT_EQ(slider.value(), 6);
    EXPECT_EQ(form().MoverateLabel1->text(), "0.1");
    EXPECT_FLOAT_EQ(static_cast<float>(m().MoveRate), 0.1f);

    // The keyboard moves the knob and the label, not the rate.
    slider.setFocus();
    // One step left goes from position 6 to 5 and the label from 0.1 to 0.05, but the rate in the
    // model stays at 0.1. The label can therefore differ from the rate in force until the mouse is
    // used.
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(slider.value(), 5);
    EXPECT_EQ(form().MoverateLabel1->text(), "0.05");
    EXPECT_FLOAT_EQ(static_cast<float>(m().MoveRate), 0.1f);

    // A click on the knob takes it over and stores it.
    slider.setValue(3);
    // QSlider keeps its own way of filling a style option protected, so the fields are set by hand
    // here. The style needs range, position and orientation to tell where the knob is drawn.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.value();
    option.sliderValue = slider.value();
    const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option,
                                                        QStyle::SC_SliderHandle, &slider);
    // Hitting the middle of the knob keeps the position at 3, while a click beside it could move
    // the slider. Position 3 stands for a rate of 0.01, and it is the position that goes into the
    // ini file.
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, handle.center());
    EXPECT_EQ(slider.value(), 3);
    EXPECT_EQ(form().MoverateLabel1->text(), "0.01");
    EXPECT_FLOAT_EQ(static_cast<float>(m().MoveRate), 0.01f);
    EXPECT_EQ(support::ReadIni(ModuleDir, "trellon32.ini", "Options", "MoveRate"), "3");
}

// Uses the base fixture because the ini entry has to exist before start(). NumericBoxesTest has
// already loaded its window when the test body begins.
TEST_F(EditorTest, TheStoredMoveRateSetsTheSliderAtLoad)
{
    setIni("Options", "MoveRate", "8");
    start();
    EXPECT_EQ(form().MoverateSlider1->value(), 8);
    EXPECT_EQ(form().MoverateLabel1->text(), "0.5");
    EXPECT_FLOAT_EQ(static_cast<float>(m().MoveRate), 0.5f);
}

TEST_F(NumericBoxesTest, KeysANumberBoxLeavesOverDoNotReachTheViews)
{
    form().activateWindow();
    auto& box = point(1);
    box.setFocus();
    ASSERT_EQ(form().focusWidget(), &box);
    auto& view = *form().ViewBox[0];
    // The scale, the zoom, the number of points and the current point are saved before any key is
    // sent. Each key is compared with this state, so a single key that slips through to a view is
    // named by the trace.
    const double left = view.scaleLeft(), top = view.scaleTop(), width = view.scaleWidth();
    const int zoom = form().state().ZoomXY;
    const int points = m().PointCount, current = m().CurrentPoint;
    // The box itself takes none of these: in the original they never reached the views.
    for (const auto key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                           Qt::Key_Insert, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        QTest::keyClick(&box, key);
        EXPECT_EQ(m().PointCount, points);
        EXPECT_EQ(m().CurrentPoint, current);
        EXPECT_EQ(form().state().ZoomXY, zoom);
        EXPECT_DOUBLE_EQ(view.scaleLeft(), left);
        EXPECT_DOUBLE_EQ(view.scaleTop(), top);
        EXPECT_DOUBLE_EQ(view.scaleWidth(), width);
    }
    // The slider's and the browser's leftovers neither.
    for (QWidget* w :
         {static_cast<QWidget*>(form().MoverateSlider1), static_cast<QWidget*>(form().OBList)}) {
        w->setFocus();
        // The key goes to whichever widget really holds the focus, which need not be the one asked
        // if it passes the focus on to a part of itself.
        QTest::keyClick(form().focusWidget(), Qt::Key_Insert);
        EXPECT_EQ(m().PointCount, points);
    }
    // A view with the focus still takes them.
    view.setFocus();
    // The counter-check: the same Insert key adds a point when a view has the focus. Without it,
    // the checks above would also pass if the key did nothing anywhere.
    QTest::keyClick(&view, Qt::Key_Insert);
    EXPECT_EQ(m().PointCount, points + 1);
}

TEST_F(NumericBoxesTest, TheSliderLabelShowsAPointWhateverTheLocale)
{
    // The default locale belongs to the whole process, so it is saved here and put back before the
    // check. German writes a decimal comma, and a label that followed the locale would show
    // "0,05".
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    form().MoverateSlider1->setValue(5);
    const auto shown = form().MoverateLabel1->text();
    QLocale::setDefault(before);
    EXPECT_EQ(shown, "0.05");
}
