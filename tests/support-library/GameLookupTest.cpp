/*
 * Checks how a program finds the registered Descent installation at start, and how it launches the
 * manager program, Verlot, when there is none. init_descent reads the register in descent.ini; if
 * nothing usable is there it offers to run the manager, waits for it and reads again. Each way of
 * failing ends in ProgramEnded, which the tests catch where the real program would exit. The
 * manager is a shell script written by the test, and the responder answers the boxes in the order
 * they were queued.
 */
#include "SupportFixture.h"

#include "corvane/platform/Ini.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/LibraryValues.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

using namespace corvane::support;
using corvane::testing::ProgramEnded;
using corvane::testing::writeFile;

namespace {

class GameLookup : public corvane::testing::SupportTest
{
protected:
    GameLookup()
    {
        ctx.lib.KobalDir = "C:\\CORVANE\\";
        // Verlot's directory stands here without a closing backslash, yet the path in the launch
        // error below has one, so the code has to add it.
        writeFile(onC("CORVANE\\kobal.ini"), "[Moduls_Dirs]\r\nVerlot=C:\\CORVANE\\VERLOT\r\n");
    }

    static void writeRegister(const std::string& text)
    {
        writeFile(onC("CORVANE\\descent.ini"), text);
    }

    // Writes a full register but not the data file it names. A test that wants init_descent to
    // succeed has to create DDATA\descent.V12 as well.
    static void registerComplete()
    {
        writeRegister("[Current]\r\nDescVers=Desc1\r\nDescDir=C:\\GAMES\\D2\r\n"
                      "DescData=descent.V12\r\n[Desc1]\r\nDir=C:\\GAMES\\D2\r\nType=Descent 2\r\n");
    }

    // The script is called verlot32 on disk while the tests launch Verlot32.EXE, so the platform
    // layer has to match the two. It needs the execute permission, or the start would fail.
    static void installManager(const std::string& script)
    {
        const auto path = writeFile(onC("CORVANE\\VERLOT\\verlot32"), "#!/bin/sh\n" + script);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    // The error box's texts as the scripted responder saw them.
    void expectErrorBox(std::string& header, std::string& message)
    {
        // The box's texts are copied while it is open, through references, so the caller's strings
        // must outlive the call that shows it.
        responder.expectWindow([this, &header, &message](QWidget*) {
            header = ctx.lib.ErrHeader;
            message = ctx.lib.ErrMessage;
            return 0;
        });
    }
};

} // namespace

TEST_F(GameLookup, IsVersionRegisteredNeedsEveryPart)
{
    struct Row
    {
        const char* name;
        const char* ini;
        bool registered;
    };
    // DescVers names the section to look in: Desc1 leads to [Desc1], whose Dir must be neither
    // empty nor n/a. The data file name is compared with regard to case, so DESCENT.V12 does not
    // count.
    const Row rows[] = {
        {"complete",
         "[Current]\r\nDescVers=Desc1\r\nDescData=descent.V12\r\n[Desc1]\r\nDir=C:\\D\r\n", true},
        {"data file in upper case",
         "[Current]\r\nDescVers=Desc1\r\nDescData=DESCENT.V12\r\n"
         "[Desc1]\r\nDir=C:\\D\r\n",
         false},
        {"deleted entry",
         "[Current]\r\nDescVers=Desc1\r\nDescData=descent.V12\r\n[Desc1]\r\nDir=\r\n", false},
        {"no current entry", "[Current]\r\nDescData=descent.V12\r\n[Desc1]\r\nDir=C:\\D\r\n",
         false},
        {"current entry n/a", "[Current]\r\nDescVers=n/a\r\nDescData=descent.V12\r\n", false},
        {"Dir n/a", "[Current]\r\nDescVers=Desc1\r\nDescData=descent.V12\r\n[Desc1]\r\nDir=n/a\r\n",
         false},
        {"no register", nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the register of the row before, so that the row with a null ini really runs
        // without a file.
        std::filesystem::remove(onC("CORVANE\\descent.ini"));
        if (row.ini)
            writeRegister(row.ini);
        EXPECT_EQ(IsVersionRegistered(ctx), row.registered);
    }
}

TEST_F(GameLookup, RegisteredInstallationSetsTheLookupValues)
{
    registerComplete();
    writeFile(onC("CORVANE\\DDATA\\descent.V12"), "data");
    init_descent(ctx);
    // The register holds C:\GAMES\D2; the lookup value gains the closing backslash.
    EXPECT_EQ(ctx.lib.DescDir, "C:\\GAMES\\D2\\");
    EXPECT_EQ(ctx.lib.DescData, "descent.V12");
    EXPECT_EQ(ctx.lib.DDataDir, "C:\\CORVANE\\ddata\\");
}

TEST_F(GameLookup, MissingDataFileEndsTheProgram)
{
    // The register is complete but descent.V12 is not on disk. That is an error at once, without
    // an offer to start the manager.
    registerComplete();
    std::string header, message;
    expectErrorBox(header, message);
    EXPECT_THROW(init_descent(ctx), ProgramEnded);
    EXPECT_EQ(ctx.lib.ErrCode, "Verlot0001");
    EXPECT_EQ(header, "Verlot error");
    EXPECT_EQ(message, "Data file for current Descent version not found. Reinstall Verlot!");
}

TEST_F(GameLookup, NoRegisterAndNoManagerEndsTheProgram)
{
    // With neither a register nor a manager there is nothing to offer, so the error comes without
    // a question. The code is the same as for a missing data file; only the header and message
    // tell them apart.
    std::string header, message;
    expectErrorBox(header, message);
    EXPECT_THROW(init_descent(ctx), ProgramEnded);
    EXPECT_EQ(ctx.lib.ErrCode, "Verlot0001");
    EXPECT_EQ(header, "Verlot not installed");
    EXPECT_EQ(message,
              "You need to install Verlot (Verlot) first. It is bundled with all Corvane modules.");
}

TEST_F(GameLookup, DecliningTheOfferEndsSilently)
{
    // The manager has to exist, or the question would not be asked.
    installManager("exit 0\n");
    responder.expectButton(corvane::platform::vbNo);
    EXPECT_THROW(init_descent(ctx), ProgramEnded);
    // One box means the question alone: after No, no error box follows.
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes()[0].title, "Verlot");
    EXPECT_EQ(responder.boxes()[0].style, corvane::platform::vbYesNo);
    EXPECT_EQ(responder.boxes()[0].text,
              "No Descent versions yet registered. You need to register at least one in order to "
              "use this module! Do you want to call Verlot now?");
}

TEST_F(GameLookup, ManagerThatRegistersLetsTheProgramGoOn)
{
    // The stand-in manager registers an installation and ends, as the user would in it.
    const std::string ini = onC("CORVANE\\descent.ini").string();
    // The backslashes pass through two readers. Four in the source are two in the script, and
    // printf turns those into one, which gives C:\G in the file. In the same way \\r in the source
    // ends as a carriage return.
    installManager("printf '[Current]\\r\\nDescVers=Desc1\\r\\nDescDir=C:\\\\G\\r\\n"
                   "DescData=descent.V12\\r\\n[Desc1]\\r\\nDir=C:\\\\G\\r\\n' > '" +
                   ini + "'\n");
    writeFile(onC("CORVANE\\DDATA\\descent.V12"), "data");
    responder.expectButton(corvane::platform::vbYes);
    init_descent(ctx);
    EXPECT_EQ(ctx.lib.DescDir, "C:\\G\\");
    EXPECT_EQ(ctx.lib.DescData, "descent.V12");
}

TEST_F(GameLookup, ManagerThatRegistersNothingEndsTheProgram)
{
    installManager("exit 0\n");
    responder.expectButton(corvane::platform::vbYes);
    EXPECT_THROW(init_descent(ctx), ProgramEnded);
    // The manager ran and ended normally but left no register. The program then ends without
    // asking again and without an error box.
    EXPECT_EQ(responder.boxes().size(), 1u);
}

TEST_F(GameLookup, ManagerThatCannotStartIsSaidSo)
{
    // Present, but no program: it cannot be started.
    writeFile(onC("CORVANE\\VERLOT\\Verlot32.EXE"), "not a program");
    // The file exists, so the question comes first and the failed start after it; the answers are
    // queued in that order.
    responder.expectButton(corvane::platform::vbYes);
    std::string header, message;
    expectErrorBox(header, message);
    EXPECT_THROW(init_descent(ctx), ProgramEnded);
    EXPECT_EQ(ctx.lib.ErrCode, "Verlot0001");
    EXPECT_EQ(header, "Verlot not installed");
    EXPECT_EQ(message, "Verlot could not be started from 'C:\\CORVANE\\VERLOT\\Verlot32.EXE'.");
}

TEST_F(GameLookup, LaunchOfAMissingFileIsAnInternalError)
{
    std::string header, message;
    expectErrorBox(header, message);
    // A missing file ends the program here, whereas RunAndWait only returns false for one.
    EXPECT_THROW(LaunchAppAndWait(ctx, "C:\\NOWHERE\\X.EXE"), ProgramEnded);
    EXPECT_EQ(header, "Internal error");
    EXPECT_EQ(message,
              "Program tried to launch 'C:\\NOWHERE\\X.EXE', but that file is not available.");
}

TEST_F(GameLookup, WaitingKeepsTheCallerServed)
{
    installManager("sleep 0.3\n");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // At 20 ms a tick, a wait of 0.3 s has room for about 15. Asking for 3 leaves slack for a slow
    // machine, and a wait that blocked the event loop would give 0.
    timer.start(20);
    EXPECT_TRUE(LaunchAppAndWait(ctx, "C:\\CORVANE\\VERLOT\\Verlot32.EXE"));
    EXPECT_GE(ticks, 3) << "the caller's events ran during the wait";
    // Reset so that the second wait is measured by itself.
    ticks = 0;
    EXPECT_TRUE(RunAndWait("/bin/sleep", {"0.3"}));
    EXPECT_GE(ticks, 3);
}

TEST_F(GameLookup, RunAndWaitReportsAProgramThatCouldNotStart)
{
    EXPECT_FALSE(RunAndWait("C:\\NOWHERE\\X.EXE"));
    // The first path does not exist; this one does but is no program. Both must give false.
    writeFile(onC("NOTEXEC"), "plain text");
    EXPECT_FALSE(RunAndWait("C:\\NOTEXEC"));
    // Arguments go to the program as they are, blanks included.
    const std::string out = onC("args.txt").string();
    // After -c and its command, sh takes the next argument as $0, so "$@" is "a b" and "c". printf
    // repeats its format for each, giving a b|c|; an argument split at its blank would give a|b|c|
    // instead.
    EXPECT_TRUE(
        RunAndWait("/bin/sh", {"-c", "printf '%s|' \"$@\" > '" + out + "'", "sh", "a b", "c"}));
    EXPECT_EQ(corvane::testing::readFile(out), "a b|c|");
}

TEST_F(GameLookup, BreatheProcessesPendingEvents)
{
    bool ran = false;
    // A zero timer fires only when events are processed, so the flag stays false until Breathe
    // runs them.
    QTimer::singleShot(0, [&] { ran = true; });
    Breathe();
    EXPECT_TRUE(ran);
}
