/*
 * Checks how positions and sizes in twips become pixel geometry, at 15 twips to the pixel, and how
 * controls, fonts, fixed windows and control arrays are built from them. The widgets are created
 * but not shown, so the geometry they were given is read straight back. Twips that are no multiple
 * of 15 lose their remainder on the way.
 */
#include "corvane/platform/TwipsLayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

using namespace corvane::platform;

TEST(TwipsLayout, MakeControlNamesPlacesAndFontsAControlInOneCall)
{
    QWidget window;
    auto* list = makeControl<QListWidget>(&window, "List1", {120, 60, 7815, 2010});
    EXPECT_EQ(list->parent(), &window);
    EXPECT_EQ(list->objectName(), "List1");
    // Each number is divided by 15: 120 gives 8, 60 gives 4, 7815 gives 521 and 2010 gives 134.
    EXPECT_EQ(list->geometry(), QRect(8, 4, 521, 134));
    EXPECT_EQ(window.findChild<QListWidget*>("List1"), list);

    auto* ok = makeControl<QPushButton>(&window, "CommandOK", {3000, 1680, 1215, 375}, "&OK");
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_EQ(ok->geometry(), QRect(200, 112, 81, 25));

    auto* label = makeControl<QLabel>(&window, "LabelLT0", {60, 0, 19995, 195},
                                      FontDescription{.points = 8.25, .bold = true}, "line 0");
    EXPECT_EQ(label->text(), "line 0");
    EXPECT_EQ(label->font().family(), "Tahoma");
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 8.25);
    EXPECT_TRUE(label->font().bold());
    EXPECT_FALSE(label->font().italic());
    // Reading back multiplies pixels by 15, so it returns the same numbers only because each one
    // here is a multiple of 15.
    EXPECT_EQ(twipsGeometry(*label), (TwipsRect{60, 0, 19995, 195}));

    placeTwips(*label, {600, 780, 20000, 195});
    // 20000 / 15 is 1333.3, which becomes 1333 pixels.
    EXPECT_EQ(label->geometry(), QRect(40, 52, 1333, 13));
}

TEST(TwipsLayout, FontDescriptionBecomesTheQtFont)
{
    const QFont header =
        toQFont({.family = "Tahoma", .points = 15.75, .bold = true, .italic = true});
    EXPECT_DOUBLE_EQ(header.pointSizeF(), 15.75);
    EXPECT_TRUE(header.bold());
    EXPECT_TRUE(header.italic());
    EXPECT_FALSE(header.underline());
    EXPECT_TRUE(toQFont({.underline = true}).underline());
}

TEST(TwipsLayout, FixedWindowsHaveTheirSizeNoMinimizeOrMaximizeAndSitInTheMiddle)
{
    for (const WindowKind kind : {WindowKind::Dialog, WindowKind::InTaskBar}) {
        QWidget window;
        fixWindow(window, 8055, 3165, kind);
        EXPECT_EQ(window.size(), QSize(537, 211));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(window.windowType(), kind == WindowKind::Dialog ? Qt::Dialog : Qt::Window);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(window.pos(), centredIn(area, QSize(537, 211)));
    }
}

TEST(TwipsLayout, ControlArraysAreNamedAndIndexedFromTheirFirstIndex)
{
    QWidget window;
    const auto icons = makeControlArray<QPushButton>(
        &window, "H0Icon", 1, 3,
        [](int i) {
            // Icons 1, 2 and 3 start at 170, 590 and 1010 twips. The step of 420 is exactly 28
            // pixels, so each icon loses the same 5 twips.
            return TwipsRect{170 + (i - 1) * 420, 60, 350, 310};
        },
        "icon");
    // The vector has last index + 1 slots, so that a control's index is also its place in the
    // vector.
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_EQ(icons[0], nullptr); // the array starts at icon 1
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const QPushButton* b = icons[static_cast<std::size_t>(i)];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName().toStdString(), arrayName("H0Icon", i));
        EXPECT_EQ(b->text(), "icon");
        EXPECT_EQ(twipsGeometry(*b).left, 165 + (i - 1) * 420); // 170 twips is 11 pixels
    }
    EXPECT_EQ(window.findChild<QPushButton*>("H0Icon(2)"), icons[2]);
    // A last index below the first gives an empty vector.
    EXPECT_TRUE(
        makeControlArray<QLabel>(&window, "None", 0, -1, [](int) { return TwipsRect{}; }).empty());
}
