#include "corvane/support/PreviewLink.h"
#include "corvane/platform/DdeChannel.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/DdeServerThread.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::support {
namespace {

namespace fs = std::filesystem;

// quib's end of the channel on a thread of its own (quib is a process of its own), recording
// every command it is sent.
class FakeQuib : public corvane::testing::DdeServerThread
{
public:
    explicit FakeQuib(std::uint64_t handle) : DdeServerThread("Quib", "QuibCtl", handle) {}
};

class PreviewLink : public ::testing::Test
{
protected:
    PreviewLink()
    {
        fs::remove_all(testing::driveC() / "KOBAL");
        fs::create_directories(testing::driveC() / "KOBAL");
        ctx.lib.KobalDir = "C:\\KOBAL\\";
    }

    static std::string quibIni(const char* key)
    {
        return ReadIni("C:\\KOBAL", "kobal.ini", "QUIB", key);
    }
    static void setQuibIni(const char* key, const char* value)
    {
        WriteIni("C:\\KOBAL", "kobal.ini", "QUIB", key, value);
    }

    SupportContext ctx;
};

using Commands = std::vector<std::string>;

TEST_F(PreviewLink, StartWithoutStoredSettingsSendsTheDefaultsAndWritesTheKeys)
{
    FakeQuib quib(4711);
    ASSERT_TRUE(quib.started());
    StartPreview(ctx, "4711");
    EXPECT_TRUE(PreviewLinked(ctx));
    EXPECT_EQ(quib.received(),
              (Commands{"129 1 0 0 0", "130 1 0 0 0", "131 1 0 0 0", "112 0 0 0 0", "117 1 0 0 0",
                        "111 1 0 0 0", "118 1 0 0 0", "119 1 0 0 0"}));
    EXPECT_EQ(quibIni("BKColor"), "0");
    EXPECT_EQ(quibIni("TextureSet"), "0");
}

TEST_F(PreviewLink, StartReplaysTheStoredSettings)
{
    setQuibIni("BKColor", "6");
    setQuibIni("TextureSet", "3");
    setQuibIni("Size2Poly", "1");
    setQuibIni("Line/Poly", "0");
    setQuibIni("CullFace", "1");
    setQuibIni("Color", "1.4");
    FakeQuib quib(99);
    StartPreview(ctx, "99");
    EXPECT_EQ(quib.received(),
              (Commands{"129 1 4 0 0", "130 1 2 0 0", "131 1 0 0 0", "120 0 0 0 0", "117 1 1 0 0",
                        "111 1 0 0 0", "118 1 1 0 0", "119 1 1 0 0"}));
    EXPECT_EQ(quibIni("TextureSet"), "3");
}

TEST_F(PreviewLink, EachClientHandleReachesItsOwnPreview)
{
    FakeQuib first(1001);
    FakeQuib second(1002);
    StartPreview(ctx, "1002");
    PreviewCommand(ctx, 127, 0, 0, 0, 0);
    EXPECT_TRUE(first.received().empty());
    EXPECT_EQ(second.received().back(), "127 0 0 0 0");
}

TEST_F(PreviewLink, StopSendsExitOnlyWhenLinked)
{
    FakeQuib quib(5);
    StopPreview(ctx);
    EXPECT_TRUE(quib.received().empty());
    StartPreview(ctx, "5");
    StopPreview(ctx);
    EXPECT_EQ(quib.received().back(), "101 0 0 0 0");
    EXPECT_FALSE(PreviewLinked(ctx));
    const auto count = quib.received().size();
    StopPreview(ctx);
    EXPECT_EQ(quib.received().size(), count);
}

TEST_F(PreviewLink, SettingsCommandsAndTheirKeys)
{
    FakeQuib quib(7);
    StartPreview(ctx, "7");
    const auto before = quib.received().size();
    SetPreviewBkColor(ctx, 5);
    SetPreviewTextureSet(ctx, 1);
    SetPreviewTextureSet(ctx, 9);
    SetPreviewBkColor(ctx, 12);
    const auto all = quib.received();
    EXPECT_EQ(Commands(all.begin() + static_cast<long>(before), all.end()),
              (Commands{"129 1 4 0 0", "130 1 0 0 0", "131 1 1 0 0", "121 0 0 0 0", "129 1 4 0 0",
                        "130 1 0 0 0", "131 1 0 0 0"}));
    EXPECT_EQ(quibIni("TextureSet"), "9") << "stored although no command was sent";
    EXPECT_EQ(quibIni("BKColor"), "12");
}

TEST_F(PreviewLink, MenuMarksAndSwitchTogglesFollowTheStoredTexts)
{
    // Nothing stored: no switch marked, background and texture set 0.
    auto marks = ReadPreviewMarks("C:\\KOBAL\\");
    EXPECT_EQ(marks.flags, (std::array<bool, 4>{}));
    EXPECT_EQ(marks.background, 0);
    EXPECT_EQ(marks.textureSet, 0);
    struct Row
    {
        const char* background;
        const char* textureSet;
        int markedBackground;
        int markedSet;
    };
    const Row rows[] = {
        {"7", "5", 7, 5}, {"8", "6", -1, -1}, {"-1", "x", -1, 0}, {"2.6", "1", 3, 1}};
    for (const auto& r : rows) {
        setQuibIni("BKColor", r.background);
        setQuibIni("TextureSet", r.textureSet);
        marks = ReadPreviewMarks("C:\\KOBAL\\");
        EXPECT_EQ(marks.background, r.markedBackground) << r.background;
        EXPECT_EQ(marks.textureSet, r.markedSet) << r.textureSet;
    }
    // A switch is marked when its text is a number other than 0; a toggle writes "0" or "1"
    // whatever was stored.
    struct Toggle
    {
        const char* stored;
        bool marked;
        std::int16_t written;
    };
    const Toggle toggles[] = {{"1", true, 0},    {"0", false, 1},   {"", false, 1},
                              {"2", true, 0},    {"1.0", true, 0},  {"-1", true, 0},
                              {"0.4", false, 1}, {"abc", false, 1}, {" 1", true, 0}};
    for (std::size_t f = 0; f < PreviewFlags.size(); ++f) {
        for (const auto& t : toggles) {
            SCOPED_TRACE(std::string(PreviewFlags[f].key) + "=" + t.stored);
            setQuibIni(PreviewFlags[f].key, t.stored);
            EXPECT_EQ(ReadPreviewMarks("C:\\KOBAL\\").flags[f], t.marked);
            EXPECT_EQ(TogglePreviewFlag("C:\\KOBAL\\", f), t.written);
            EXPECT_EQ(quibIni(PreviewFlags[f].key), std::to_string(t.written));
            EXPECT_EQ(ReadPreviewMarks("C:\\KOBAL\\").flags[f], t.written == 1);
        }
    }
    EXPECT_EQ(TogglePreviewFlag("C:\\KOBAL\\", PreviewFlags.size()), 0);
}

TEST_F(PreviewLink, AStoredSwitchMeansTheSameToTheMenusTheDialogsAndThePreview)
{
    // Texts a user may leave in kobal.ini by hand: the start sends what the preview takes as on
    // or off (it sets a switch for any option but 0), and the menu marks, the dialogs' boxes and
    // what the dialogs store and send again say the same.
    const char* const texts[] = {"1", "0", "2", "1.0", "-1", "0.4", "", "abc", " 1"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string("stored \"") + text + "\"");
        for (const auto& f : PreviewFlags)
            setQuibIni(f.key, text);
        FakeQuib quib(77);
        StartPreview(ctx, "77");
        const PreviewMarks marks = ReadPreviewMarks("C:\\KOBAL\\");
        const PreviewSettings read = ReadPreviewSettings("C:\\KOBAL\\");
        std::vector<std::string> dialogSent;
        SendPreviewSettings(
            [&](const PreviewCommandArgs& c) {
                dialogSent.push_back(
                    previewCommandText(c.command, c.option1, c.option2, c.option3, c.option4));
            },
            read);
        const auto received = quib.received();
        for (std::size_t f = 0; f < PreviewFlags.size(); ++f) {
            const std::string prefix = std::to_string(PreviewFlags[f].command) + " 1 ";
            const auto sent = std::find_if(received.begin(), received.end(),
                                           [&](const auto& c) { return c.starts_with(prefix); });
            ASSERT_NE(sent, received.end()) << PreviewFlags[f].key;
            const bool previewOn = *sent != prefix + "0 0 0";
            EXPECT_EQ(marks.flags[f], previewOn) << PreviewFlags[f].key;
            EXPECT_EQ(read.flags[f], previewOn) << PreviewFlags[f].key;
            EXPECT_NE(std::find(dialogSent.begin(), dialogSent.end(),
                                prefix + (previewOn ? "1" : "0") + " 0 0"),
                      dialogSent.end())
                << PreviewFlags[f].key;
        }
        StorePreviewSettings("C:\\KOBAL\\", read);
        for (std::size_t f = 0; f < PreviewFlags.size(); ++f)
            EXPECT_EQ(quibIni(PreviewFlags[f].key), read.flags[f] ? "1" : "0");
    }
}

// Every preview started ends when it is stopped or replaced: a start without a stop tells the
// one before to end, and a stop that the preview does not take ends it here. The stand-in quib
// runs until it is ended, whatever it is told; the channel is the test's own.
TEST_F(PreviewLink, EveryStartedPreviewEndsWhenStoppedOrReplaced)
{
    const fs::path program = testing::driveC() / "KOBAL" / "QUIB" / "quib";
    fs::create_directories(program.parent_path());
    testing::writeFile(program, "#!/bin/sh\nexec sleep 600\n");
    fs::permissions(program, fs::perms::owner_all);
    FakeQuib quib(77);
    StartPreview(ctx, "77");
    const long long first = previewProcessId(ctx);
    ASSERT_GT(first, 0);
    const auto told = quib.received().size();
    StartPreview(ctx, "77");
    ASSERT_GT(quib.received().size(), told);
    EXPECT_EQ(quib.received()[told], "101 0 0 0 0") << "the preview replaced was not stopped";
    ::kill(static_cast<pid_t>(first), SIGKILL); // a real quib ends when told

    quib.answer(false);
    StopPreview(ctx);
    int code = 0;
    EXPECT_TRUE(waitForPreviewEnd(ctx, 20000, code)) << "a preview that refused to end lives on";
    EXPECT_FALSE(PreviewLinked(ctx));
}

// A quib slower to open its channel than the start waits for (a loaded machine, a cold disk) is
// linked by the next command, which brings the stored settings first; without it the preview
// stayed 1 x 1 at the screen's corner until the next start.
TEST_F(PreviewLink, APreviewSlowerThanTheStartIsLinkedByTheNextCommand)
{
    const fs::path program = testing::driveC() / "KOBAL" / "QUIB" / "quib";
    fs::create_directories(program.parent_path());
    testing::writeFile(program, "#!/bin/sh\nexec sleep 600\n");
    fs::permissions(program, fs::perms::owner_all);
    setQuibIni("BKColor", "1");
    StartPreview(ctx, "78", 0);
    ASSERT_TRUE(PreviewLinked(ctx));
    EXPECT_EQ(quibIni("BKColor"), "1");
    FakeQuib quib(78);
    ASSERT_TRUE(quib.started());
    PreviewCommand(ctx, 501, 1, 2, 3, 4);
    PreviewCommand(ctx, 127, 0, 0, 0, 0);
    EXPECT_EQ(quib.received(), (Commands{"129 1 0 0 0", "130 1 0 0 0", "131 1 1 0 0", "112 0 0 0 0",
                                         "117 1 0 0 0", "111 1 0 0 0", "118 1 0 0 0", "119 1 0 0 0",
                                         "501 1 2 3 4", "127 0 0 0 0"}));
    const long long pid = previewProcessId(ctx);
    StopPreview(ctx);
    EXPECT_EQ(quib.received().back(), "101 0 0 0 0");
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGKILL); // a real quib ends when told
}

TEST_F(PreviewLink, CommandsWithoutALinkAreIgnored)
{
    PreviewCommand(ctx, 127, 0, 0, 0, 0);
    SetPreviewBkColor(ctx, 3);
    EXPECT_EQ(quibIni("BKColor"), "3");
    // Nobody serves the channel: the start gives up at once when quib is not there.
    StartPreview(ctx, "123");
    EXPECT_TRUE(PreviewLinked(ctx));
    PreviewCommand(ctx, 501, 1, 2, 3, 4);
}

TEST_F(PreviewLink, CommandTextHasSignsAndSingleBlanks)
{
    EXPECT_EQ(previewCommandText(501, -10, 0, 0, 0), "501 -10 0 0 0");
    EXPECT_EQ(previewCommandText(600, 0, 1, 2000000000, -1), "600 0 1 2000000000 -1");
}

TEST_F(PreviewLink, IniNumbersAreRoundedAndNonNumbersCountZero)
{
    struct Row
    {
        const char* text;
        std::int16_t value;
    };
    const Row rows[] = {{"", 0},    {"abc", 0}, {"6", 6},   {" 3", 3}, {"2.5", 2},
                        {"3.5", 4}, {"1.4", 1}, {"-2", -2}, {"7x", 7}, {"99999", 0}};
    for (const auto& r : rows)
        EXPECT_EQ(iniNumber(r.text), r.value) << r.text;
}

TEST_F(PreviewLink, ResetWritesTheDefaultsInOrder)
{
    ResetPreviewSettings(ctx);
    const std::string ini = testing::readFile(testing::driveC() / "KOBAL" / "kobal.ini");
    std::size_t at = 0;
    for (const char* line : {"CullFace=1", "Color=1", "Size2Poly=1", "Line/Poly=1", "BKColor=0",
                             "TextureSet=0", "Configured=1"}) {
        const auto found = ini.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << ini;
        at = found;
    }
}

TEST_F(PreviewLink, StartsQuibFromTheSuiteFolderWithTheEmbeddedCommandLine)
{
    // A stand-in quib that writes its command line into a pipe and ends. The test holds the pipe
    // open for writing as well, so reading it waits for the line however late the stand-in starts
    // and never sees an end of file before.
    const fs::path quib = testing::driveC() / "KOBAL" / "QUIB" / "quib";
    const fs::path record = testing::driveC() / "args";
    ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
    const int pipe = ::open(record.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    testing::writeFile(quib, "#!/bin/sh\nprintf '%s\\n' \"$*\" > '" + record.string() + "'\n");
    fs::permissions(quib, fs::perms::owner_all);
    StartPreview(ctx, "31337");
    // A stand-in that never starts writes nothing: the deadline only keeps such a fault from
    // hanging the run, and is long because a loaded machine may take seconds to start a shell.
    std::string line;
    pollfd p{pipe, POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 20000) == 1 &&
           ::read(pipe, &c, 1) == 1)
        line += c;
    ::close(pipe);
    EXPECT_EQ(line, "c:\\temppol4.pol 0 0 1 1 31337\n");
}

} // namespace
} // namespace corvane::support
