/*
 * Checks a drive chooser filled from the drive map. The tests write a map of three drives, C, D
 * and R, before they build the box, then choose by text and compare the letter and the signals.
 */
#include "corvane/platform/DriveListBox.h"

#include "ListBoxesFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane::platform;
using namespace corvane::testing;

TEST(DriveListBox, ListsEveryDriveOfTheMapWithItsLabel)
{
    writeThreeDriveMap();
    DriveListBox box;
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0).toStdString(), "c: [drive_c]");
    EXPECT_EQ(box.itemText(1).toStdString(), "d: [drive_d]");
    // This drive's label is its whole host path, unlike the short names of the other two.
    EXPECT_EQ(box.itemText(2).toStdString(), "r: [" + hostDrive('R').string() + "]");
    EXPECT_EQ(box.drive(), "c: [drive_c]");
    // The first drive is chosen from the start, and its letter is upper case although the item
    // text is lower case.
    EXPECT_EQ(box.driveLetter(), 'C');
}

TEST(DriveListBox, SetDriveTakesTheLetterOfAnyPathAndSignalsOnce)
{
    writeThreeDriveMap();
    DriveListBox box;
    QSignalSpy spy(&box, &DriveListBox::driveChanged);
    // Just the letter counts here; the test creates no such folder.
    EXPECT_TRUE(box.setDrive("d:\\SOME\\DIR"));
    EXPECT_EQ(box.driveLetter(), 'D');
    EXPECT_TRUE(box.setDrive("D:"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<char>(), 'D');
}

TEST(DriveListBox, UnknownOrMissingLettersLeaveTheChoiceAlone)
{
    writeThreeDriveMap();
    DriveListBox box;
    // Moves off the initial C, so that a refused text which reset the choice would show.
    box.setDrive("r:");
    for (const char* text : {"q:", "", "\\\\server\\share", "7:", ":"}) {
        EXPECT_FALSE(box.setDrive(text)) << text;
        EXPECT_EQ(box.driveLetter(), 'R') << text;
    }
}

TEST(DriveListBox, RefreshKeepsTheChosenDrive)
{
    writeThreeDriveMap();
    DriveListBox box;
    box.setDrive("d:");
    // Attached after setDrive, so that a signal counted here could come from refresh alone.
    QSignalSpy spy(&box, &DriveListBox::driveChanged);
    box.refresh();
    EXPECT_EQ(box.driveLetter(), 'D');
    EXPECT_EQ(spy.count(), 0);
}
