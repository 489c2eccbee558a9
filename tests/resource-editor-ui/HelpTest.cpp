// The help assistant: index.plx outlines (levels, pictures, malformed lines), topic documents
// checked to stay inside the package, web addresses, the two typed words, the bookmark slots,
// wave files, and the Pathling windows on the installed help package.
#include "ExplorerFixture.h"

#include "corvane/platform/TreeNodesModel.h"
#include "corvane/platform/TreeView.h"
#include "corvane/platform/VbEvents.h"
#include "corvane/rasq/ui/HelpIndex.h"
#include "corvane/rasq/ui/Pathling.h"
#include "corvane/testing/UiTest.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace corvane;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;
using corvane::testing::alive;

namespace {

// The trailing backslash matters: the tests hand this string to ReadHelpIndex and topicWindowsPath
// as it is, and the joined result is expected with exactly one separator after HELPPKG.
constexpr const char* HelpDir = "C:\\HELPPKG\\";

// The version text goes in front of the [Index] line, so it can carry a section of its own; left
// empty, the file begins with the outline.
void writeIndex(const std::string& indexLines, const std::string& version = "")
{
    corvane::testing::writeFile(corvane::testing::driveC() / "HELPPKG" / "index.plx",
                                version + "[Index]\n" + indexLines);
}

// Turns each topic into one comparable string, key:title<parent>picture, for example
// "Item2:B<Item1>2". The parent is an index into the same vector, so the full list has to be
// passed, not a part of it; a negative parent prints as "-".
std::vector<std::string> outline(const std::vector<HelpTopic>& topics)
{
    std::vector<std::string> out;
    for (const auto& t : topics)
        out.push_back(
            t.key + ":" + t.title + "<" +
            (t.parent < 0 ? std::string("-") : topics[static_cast<std::size_t>(t.parent)].key) +
            ">" + std::to_string(t.picture));
    return out;
}

class HelpTest : public ExplorerTest
{
protected:
    // Reads the slot straight from the ini file and not through the bookmark functions, so a test
    // sees what was really stored, such as the "n/a" of a deleted slot.
    std::string bookmark(int i)
    {
        return support::ReadIni(ctx.lib.ModuleDir, "RASQED32.ini", "Pathling",
                                "Bookmark" + std::to_string(i));
    }
    void setBookmark(int i, const std::string& v)
    {
        support::WriteIni(ctx.lib.ModuleDir, "RASQED32.ini", "Pathling",
                          "Bookmark" + std::to_string(i), v);
    }
};

} // namespace

TEST_F(HelpTest, IndexLevelsBuildTheOutlineAndMalformedEntriesAreLeftOutAlone)
{
    struct Case
    {
        const char* lines;
        std::vector<std::string> expected;
    };
    // The expected strings show two rules. Keys count entries, including those left out: in the
    // second case Orphan uses up Item1 and Skips Item3, so A is Item2 and B is Item4, while
    // comments, empty lines and n/a use no number. The picture is 1 for a topic without a
    // document, 2 for one with a document and topics below it, and 3 for one with a document and
    // nothing below.
    const Case cases[] = {
        {"0,A,a.htm\n1,B,b.htm\n2,C\n1,D,d.htm\n0,E\n",
         {"Item1:A<->2", "Item2:B<Item1>2", "Item3:C<Item2>1", "Item4:D<Item1>3", "Item5:E<->1"}},
        // a missing parent level, a first entry below the top, levels out of range
        {"1,Orphan,x.htm\n0,A\n2,Skips,y.htm\n1,B,b.htm\n8,Deep\n-1,Neg\n",
         {"Item2:A<->1", "Item4:B<Item2>3"}},
        {"0,A\n1,B\n0,C\n1,D\n",
         {"Item1:A<->1", "Item2:B<Item1>1", "Item3:C<->1", "Item4:D<Item3>1"}},
        // comments, empty and n/a lines are no entries; a word as level is the top level
        {"; note\n\n0,A,a.htm\nn/a\nword,B,b.htm\n,C\n",
         {"Item1:A<->3", "Item2:B<->3", "Item3:C<->1"}},
        // a title with a comma: the rest is taken as the document
        {"0,Title, more,real.htm\n", {"Item1:Title<->3"}},
    };
    for (const auto& c : cases) {
        writeIndex(c.lines);
        const auto topics = ReadHelpIndex(HelpDir);
        EXPECT_EQ(outline(topics), c.expected) << c.lines;
    }
    // Level 7 is the deepest: of ten lines L8 is dropped, which leaves nine topics. L7b then hangs
    // under L6, the topic at index 6, and not under L7 before it.
    writeIndex("0,L0\n1,L1\n2,L2\n3,L3\n4,L4\n5,L5\n6,L6\n7,L7\n8,L8\n7,L7b\n");
    const auto deep = ReadHelpIndex(HelpDir);
    ASSERT_EQ(deep.size(), 9u);
    EXPECT_EQ(deep.back().title, "L7b");
    EXPECT_EQ(deep.back().parent, 6);
    // The outline strings hold no document name, so the comma case is read once more to check that
    // the second field, trimmed, became the document.
    writeIndex("0,Title, more,real.htm\n");
    EXPECT_EQ(ReadHelpIndex(HelpDir)[0].document, "more");
    // A folder without an index gives an empty outline and no error.
    EXPECT_TRUE(ReadHelpIndex("C:\\NOHELP\\").empty());
}

TEST_F(HelpTest, TopicDocumentsMustBeDocumentsInsideThePackage)
{
    corvane::testing::writeFile(corvane::testing::driveC() / "HELPPKG" / "pages" / "intro.htm",
                                "<p>x</p>");
    corvane::testing::writeFile(corvane::testing::driveC() / "HELPPKG" / "run.sh", "#!/bin/sh\n");
    corvane::testing::writeFile(corvane::testing::driveC() / "secret.txt", "outside");
    // The link's name lies inside the package and ends like a document, so its target has to be
    // resolved to find that it leads outside.
    std::filesystem::create_symlink(corvane::testing::driveC() / "secret.txt",
                                    corvane::testing::driveC() / "HELPPKG" / "link.txt");
    struct Case
    {
        const char* document;
        TopicCheck expected;
    };
    // The order of the checks shows in the results. The file: address has no document ending and
    // still reads as Outside, so the place is judged before the kind; tool.exe was never created
    // and still reads as NotDocument, so the kind is judged before existence. In
    // pages\..\..\secret.txt the first step up returns to HELPPKG and the second leaves it.
    const Case cases[] = {
        {"pages/intro.htm", TopicCheck::Ok},
        {"pages\\intro.htm", TopicCheck::Ok},
        {"pages/missing.htm", TopicCheck::Missing},
        {"../secret.txt", TopicCheck::Outside},
        {"pages\\..\\..\\secret.txt", TopicCheck::Outside},
        {"\\secret.txt", TopicCheck::Outside},
        {"C:\\secret.txt", TopicCheck::Outside},
        {"link.txt", TopicCheck::Outside},
        {"https://example.org/x.htm", TopicCheck::Outside},
        {"file:///etc/passwd", TopicCheck::Outside},
        {"run.sh", TopicCheck::NotDocument},
        {"pages/intro", TopicCheck::NotDocument},
        {"tool.exe", TopicCheck::NotDocument},
        {"", TopicCheck::Outside},
    };
    for (const auto& c : cases) {
        // Declared anew for each case, so a path left by an earlier document cannot satisfy the
        // check below.
        std::string host;
        EXPECT_EQ(checkTopic(HelpDir, c.document, &host), c.expected) << c.document;
        // Both accepted spellings, with slash and with backslash, must arrive at the same host
        // file.
        if (c.expected == TopicCheck::Ok) {
            EXPECT_EQ(host,
                      (corvane::testing::driveC() / "HELPPKG" / "pages" / "intro.htm").string());
        }
    }
    EXPECT_EQ(topicWindowsPath(HelpDir, "pages/intro.htm"), "C:\\HELPPKG\\pages\\intro.htm");
}

TEST_F(HelpTest, OnlyHttpAndHttpsAddressesAreWebAddresses)
{
    const std::pair<const char*, bool> cases[] = {{"https://corvane.example.org/help/", true},
                                                  {"HTTP://x.org", true},
                                                  {"http://", false},
                                                  {"file:///etc/passwd", false},
                                                  {"javascript:alert(1)", false},
                                                  {"C:\\HELP\\x.htm", false},
                                                  {"https://x.org/a b", false},
                                                  {"", false},
                                                  {"ftp://x.org/", false},
                                                  {"https://x.org/\n", false}};
    for (const auto& [address, web] : cases)
        EXPECT_EQ(isWebAddress(address), web) << address;
}

TEST_F(HelpTest, TypedKeysKeepTwentyAndRecogniseTheTwoWords)
{
    TypedKeys keys;
    // Returns only the answer to the last key, because a word is recognised at the moment its
    // final letter arrives.
    const auto type = [&](const std::string& letters) {
        TypedKeys::Word last = TypedKeys::Word::None;
        for (char c : letters)
            last = keys.press(platform::vbKeyCode(Qt::Key_A + (std::toupper(c) - 'A')));
        return last;
    };
    // Fifty presses overfill the buffer. Its size has to stop at MaxKeys, and the words typed next
    // must still be found behind the remaining X's, so the comparison is made at the end of the
    // text.
    for (int i = 0; i < 50; ++i)
        keys.press('X');
    EXPECT_EQ(keys.text().size(), TypedKeys::MaxKeys);
    EXPECT_EQ(type("trebolink"), TypedKeys::Word::Trebolink);
    EXPECT_EQ(type("parsek"), TypedKeys::Word::Parsek);
    // The full word from the line above is still in the buffer, but the text now ends in "parse",
    // so an earlier match is not reported again.
    EXPECT_EQ(type("parse"), TypedKeys::Word::None);
    // Shift between the letters breaks the word: every key counts.
    type("pars");
    keys.press(platform::vbKeyCode(Qt::Key_Shift));
    EXPECT_EQ(type("ek"), TypedKeys::Word::None);
    // Function keys and digits map to their key codes: F1 is the 112 that the assistant's keyDown
    // receives, and a digit keeps its character code.
    EXPECT_EQ(platform::vbKeyCode(Qt::Key_F1), 112);
    EXPECT_EQ(platform::vbKeyCode(Qt::Key_7), '7');
}

TEST_F(HelpTest, BookmarkSlotsFillFromTheLowestFreeAndTheMenuShowsTheUsedOnes)
{
    // Slots 2 and 5 are used and slot 1 is free, so a position in the menu list differs from the
    // slot number: items[0] is slot 2. The second argument of bookmarkMenu is the current topic's
    // title, and the slot holding that title becomes the one to delete.
    setBookmark(2, "Options");
    setBookmark(5, "Deleting");
    auto menu = bookmarkMenu(ctx, "Deleting");
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].caption, "&2. Options");
    EXPECT_EQ(menu.items[1].caption, "&5. Deleting");
    EXPECT_EQ(menu.deleteSlot, 5);
    EXPECT_EQ(menu.deleteCaption, "&Delete Bookmark (5)");
    EXPECT_TRUE(addBookmark(ctx, "Templates"));
    EXPECT_EQ(bookmark(1), "Templates");
    // Deleting writes "n/a" instead of removing the key, and a slot with that value counts as
    // free: the next bookmark lands in slot 2, below the used slot 5.
    deleteBookmark(ctx, 2);
    EXPECT_EQ(bookmark(2), "n/a");
    EXPECT_TRUE(addBookmark(ctx, "Again"));
    EXPECT_EQ(bookmark(2), "Again");
    // Fills all ten slots, which turns adding off. In the caption of slot 10 the ampersand stands
    // before the 0, since the key 1 already belongs to slot 1.
    for (int i = 1; i <= 10; ++i)
        setBookmark(i, "T" + std::to_string(i));
    menu = bookmarkMenu(ctx, "none");
    EXPECT_FALSE(menu.addEnabled);
    EXPECT_EQ(menu.items.back().caption, "1&0. T10");
    // The box has to be announced before the call that raises it. Comparing the whole list
    // afterwards also proves that no second box came up.
    boxes.expectErrorBox();
    EXPECT_FALSE(addBookmark(ctx, "Eleventh"));
    EXPECT_EQ(boxes.errorBoxes,
              (std::vector<std::string>{"All slots full: Could not add bookmark."}));
}

TEST_F(HelpTest, WaveFilesAreReadWithinTheirBounds)
{
    const std::string shipped = corvane::testing::readFile(
        std::filesystem::path(CORVANE_RESOURCES_DIR) / "sounds" / "plactive.wav");
    const auto w = parseWave(shipped);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->channels, 1);
    EXPECT_EQ(w->bitsPerSample, 16);
    EXPECT_GT(w->samples.size(), 1000u);
    // Two bytes make one mono 16-bit sample, and the integer division rounds down, so the result
    // is 0 for anything under a second. At 22050 samples a second, 44099 bytes give 22049 / 22050
    // = 0.
    EXPECT_LT(w->samples.size() / 2 / static_cast<std::size_t>(w->rate), 1u); // short
    // The cuts leave nothing at all, one byte less than the 12-byte RIFF header, a format chunk
    // broken off in the middle, and a file that lacks just its last byte. Each must be refused as
    // a whole; no shortened sound is returned.
    for (std::size_t cut : {std::size_t{0}, std::size_t{11}, std::size_t{30}, shipped.size() - 1})
        EXPECT_FALSE(parseWave(shipped.substr(0, cut))) << cut;
    std::string huge = shipped;
    // The four bytes are little-endian and make 0x7fffffff, the largest signed 32-bit number. A
    // bounds check that added an offset to it in an int would overflow, so comparing with the
    // bytes that remain is the sturdier form.
    huge[40] = '\xff'; // the data chunk's size far beyond the file
    huge[41] = '\xff';
    huge[42] = '\xff';
    huge[43] = '\x7f';
    EXPECT_FALSE(parseWave(huge));
    // Both markers are right here, but the chunk name is followed by no size, so the reader must
    // not look for one past the end.
    EXPECT_FALSE(parseWave("RIFF....WAVEjunk"));
}

TEST_F(HelpTest, ThePlayerIsSilentWithoutASoundDevice)
{
    // Plays a file that does not exist and then a real one; the test passes when all calls return.
    // The count of started sounds goes only into the message, as it depends on the machine.
    WavePlayer player;
    player.play((corvane::testing::driveC() / "none.wav").string());
    player.play((std::filesystem::path(CORVANE_RESOURCES_DIR) / "sounds" / "plfound.wav").string());
    player.stop();
    SUCCEED() << player.started() << " sounds reached a device";
}

namespace {

class PathlingTest : public HelpTest
{
protected:
    // Opens the explorer and its assistant and then replaces openDocument by a recorder, so no
    // viewer or browser starts. The recorder is set after showPathling returns and catches only
    // what is opened from then on. It answers true, as for a document that did open.
    Pathling& load()
    {
        auto& w = open();
        auto* p = showPathling(ctx, &w);
        p->openDocument = [this](const std::string& s) {
            opened.push_back(s);
            return true;
        };
        return *p;
    }
    // Documents and web addresses in the order in which the assistant asked for them.
    std::vector<std::string> opened;
};

} // namespace

TEST_F(PathlingTest, TheInstalledHelpPackageFillsTheIndexAndItsTopicsOpen)
{
    auto& p = load();
    ASSERT_TRUE(p.HelpInstalled);
    ASSERT_TRUE(p.index);
    auto& index = alive(p.index);
    EXPECT_GE(index.topics.size(), 15u);
    EXPECT_EQ(index.CurrentTopicTitle, "Welcome to ZIVERIVE32");
    EXPECT_TRUE(index.CommandView->isEnabled());
    // Every topic of the shipped index names a document of the package.
    for (const auto& t : index.topics)
        if (support::IsFilled(t.document)) {
            // Topics without a document are skipped above because checkTopic answers Outside for
            // an empty name.
            EXPECT_EQ(checkTopic(index.HelpDir, t.document), TopicCheck::Ok) << t.document;
        }
    // Viewing the current topic does three things that are checked in turn: it opens the document,
    // plays the "found" sound and hides the index. F1 then brings the index back, and a click on
    // the picture hides it again.
    index.View();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("welcome.htm"), std::string::npos);
    EXPECT_EQ(p.lastSound, "plfound");
    EXPECT_FALSE(index.isVisible());
    p.keyDown(112); // F1
    EXPECT_TRUE(index.isVisible());
    QTest::mouseClick(p.Image1[0], Qt::LeftButton);
    EXPECT_FALSE(index.isVisible());
    EXPECT_EQ(p.lastSound, "plactive");
}

// The explorer's own F1 opens the assistant; once the assistant is the active window, F1 is its
// "Show/hide Index".
TEST_F(PathlingTest, F1InTheAssistantShowsAndHidesTheIndex)
{
    auto& p = load();
    ASSERT_TRUE(p.index);
    ASSERT_TRUE(window->findChild<QAction*>("MenuHelpPathling"));
    // The same key is bound in the explorer's menu, so which window is active decides who gets it.
    EXPECT_EQ(window->findChild<QAction*>("MenuHelpPathling")->shortcut(),
              QKeySequence(Qt::Key_F1));
    // The user clicks the assistant: it becomes the active window.
    p.activateWindow();
    // Activation arrives as an event from the window system; without handling it here the explorer
    // could still count as active.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &p);
    EXPECT_FALSE(alive(p.index).isVisible());
    QTest::keyClick(&p, Qt::Key_F1);
    EXPECT_TRUE(alive(p.index).isVisible());
    // Showing the index can move the activation to it, so the assistant is made active again
    // before the second F1.
    p.activateWindow();
    QApplication::processEvents();
    QTest::keyClick(&p, Qt::Key_F1);
    EXPECT_FALSE(alive(p.index).isVisible());
}

TEST_F(PathlingTest, TheTwoWordsSwitchThePictures)
{
    auto& p = load();
    EXPECT_EQ(p.visiblePicture(), 0);
    const auto type = [&](const char* word) {
        for (const char* c = word; *c; ++c)
            QTest::keyClick(&p, static_cast<Qt::Key>(Qt::Key_A + (*c - 'a')));
    };
    // The first word toggles between picture 1 and the normal picture 0. Coming from picture 2 it
    // goes straight to 1, so the two words replace each other's picture.
    type("trebolink");
    EXPECT_EQ(p.visiblePicture(), 1);
    type("trebolink");
    EXPECT_EQ(p.visiblePicture(), 0);
    type("parsek");
    EXPECT_EQ(p.visiblePicture(), 2);
    type("trebolink");
    EXPECT_EQ(p.visiblePicture(), 1);
}

TEST_F(PathlingTest, SoundAndTopSettingsAreReadAtStartAndWrittenAtOnce)
{
    struct Case
    {
        const char* sounds;
        const char* top;
        bool soundsOn;
        bool onTop;
    };
    // The two settings lean opposite ways: of these values only "0" turns the sounds off, and only
    // "1" puts the window on top. Empty or unreadable text therefore means sounds on and not on
    // top.
    const Case cases[] = {{"", "", true, false},
                          {"0", "1", false, true},
                          {"2", "2", true, false},
                          {"yes", "yes", true, false},
                          {"1", "0", true, false}};
    auto& w = open();
    for (const auto& c : cases) {
        support::WriteIni(ctx.lib.KobalDir, "descent.ini", "Pathling", "PlaySounds", c.sounds);
        support::WriteIni(ctx.lib.KobalDir, "descent.ini", "Pathling", "AlwaysOnTop", c.top);
        // A new assistant for each case, since the settings are read in load().
        Pathling p(ctx, &w);
        p.load();
        EXPECT_EQ(p.SoundsOn, c.soundsOn) << c.sounds;
        EXPECT_EQ(p.OnTop, c.onTop) << c.top;
        EXPECT_EQ(p.MenuPlaySounds->isChecked(), c.soundsOn);
        p.WAV(1);
        EXPECT_EQ(p.lastSound, c.soundsOn ? "plactive" : "");
        // There is no sound 7, and asking for it clears lastSound even when sound 1 was noted just
        // before.
        p.WAV(7);
        EXPECT_EQ(p.lastSound, "");
    }
    // The last case left "1" and "0" in the file, so this assistant starts with sounds on and not
    // on top. One trigger of each menu item flips the value, and the file is read back while the
    // assistant is still open.
    Pathling p(ctx, &w);
    p.load();
    p.MenuPlaySounds->trigger();
    EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "descent.ini", "Pathling", "PlaySounds"), "0");
    p.MenuAOT->trigger();
    EXPECT_EQ(support::ReadIni(ctx.lib.KobalDir, "descent.ini", "Pathling", "AlwaysOnTop"), "1");
    EXPECT_TRUE(p.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(PathlingTest, WithoutAHelpPackageTheIndexSaysSoAndTheInternetVersionIsTheManual)
{
    // Emptied before load(), because the assistant looks for its help package when it starts.
    support::WriteIni(ctx.lib.KobalDir, "kobal.ini", "Moduls_Dirs", "RASQED32.MAN", "");
    auto& p = load();
    EXPECT_FALSE(p.HelpInstalled);
    // Three calls and three equal boxes. The Internet command reports the absent package too, but
    // still opens ManualURL afterwards or before, which is why one address is recorded.
    boxes.expectErrorBox(3);
    p.showHideIndex();
    p.MenuAboutHelp_Click();
    p.MenuInternet_Click();
    EXPECT_EQ(boxes.errorBoxes,
              (std::vector<std::string>(
                  3, "Help not installed: Help for this module was not installed.")));
    EXPECT_EQ(opened, (std::vector<std::string>{ManualURL}));
}

TEST_F(PathlingTest, AnAddressThatIsNoWebAddressIsNotOpened)
{
    auto& p = load();
    const auto dir = support::AddBackslash(p.HelpDir);
    // The address is written after the assistant has loaded and is still used, so it is read from
    // the package at each click. The second value is no web address, and ManualURL is opened in
    // its place.
    support::WriteIni(dir, "index.plx", "Version", "INetVersion", "https://help.example.org/");
    p.MenuInternet_Click();
    support::WriteIni(dir, "index.plx", "Version", "INetVersion", "file:///bin/sh");
    p.MenuInternet_Click();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://help.example.org/", ManualURL}));
}

TEST_F(PathlingTest, ABookmarkOpensItsTopicOrOffersToGoWhenTheTopicIsGone)
{
    auto& p = load();
    auto& index = alive(p.index);
    setBookmark(3, "New files and templates");
    // This title is not in the shipped index, which makes slot 4 a bookmark without a topic.
    setBookmark(4, "A topic of an older help");
    // The menu is prepared from the slots as they are now, so this has to follow every change. BM
    // counts from 0 and BM_Click from 1: slot 3 is BM[2] but BM_Click(3).
    index.prepareBookmarks();
    EXPECT_TRUE(index.MenuAdd->isVisible());
    EXPECT_EQ(index.BM[2]->text(), "&3. New files and templates");
    index.BM_Click(3);
    EXPECT_EQ(index.CurrentTopicTitle, "New files and templates");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("templates.htm"), std::string::npos);
    index.prepareBookmarks();
    // The current topic now has a bookmark, so the menu offers to delete slot 3 instead of adding
    // another.
    EXPECT_FALSE(index.MenuAdd->isVisible());
    EXPECT_EQ(index.MenuDelete->text(), "&Delete Bookmark (3)");
    // The answer is queued first because the question comes up inside BM_Click. Yes frees the
    // slot, which then reads "n/a".
    boxes.responder.expectButton(platform::vbYes);
    index.BM_Click(4);
    EXPECT_EQ(bookmark(4), "n/a");
}

TEST_F(PathlingTest, AMissingTopicDocumentIsNamedInTheHelpErrorBox)
{
    auto& p = load();
    auto& index = alive(p.index);
    // Set directly, past the index, to stand for an outline that names a document the package
    // lacks.
    index.CurrentTopicFile = "topics/gone.htm";
    boxes.expectErrorBox(2);
    index.View();
    // Two steps up from C:\CORVANE\RASQED32\HELP is C:\CORVANE, outside the package: this gets an
    // error box as well and nothing is opened.
    index.CurrentTopicFile = "../../kobal.ini";
    index.View();
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.errorBoxes.size(), 2u);
    EXPECT_EQ(boxes.errorBoxes[0],
              "Help error: File C:\\CORVANE\\RASQED32\\HELP\\topics\\gone.htm not found.");
}
