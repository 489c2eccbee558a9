/*
 * Runs InitKobal against a suite laid out on the sandbox's drive C and checks what it leaves in
 * ctx.lib: directories, font files and, on failure, how far it got. A test first lays out
 * KOBAL.CFG, kobal.ini and the font files it wants, then starts up and compares. A failing start
 * shows an error box and ends through ctx.programEnd, which SupportTest turns into a ProgramEnded
 * exception, so the answer to the box has to be queued before the call. Tests that start again on
 * a changed layout reset ctx.lib in between.
 */
#include "corvane/support/Startup.h"

#include "corvane/platform/Paths.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/KobalEMsg.h"
#include "corvane/support/Procedures.h"

#include "SupportFixture.h"
#include "corvane/testing/Waits.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <sys/stat.h>

using namespace corvane;
using namespace corvane::support;
using namespace corvane::testing;

namespace {

class Startup : public SupportTest
{
protected:
    // A suite installed in C:\Suite with Tahoma in the System directory.
    void installSuite(const std::string& kobalCfgDir = "C:\\Suite",
                      const std::string& kobalIni = "[Moduls_Dirs]\r\nRASQED32=C:\\Suite\\Rasq\r\n")
    {
        // KOBAL.CFG takes the caller's spelling of the suite folder, but kobal.ini goes to
        // C:\Suite in every case, so kobalCfgDir has to name that folder in some form. The font is
        // not written here; tests call copyTahoma themselves.
        writeFile(onC("KOBAL.CFG"), "[Directories]\r\nKobal3=" + kobalCfgDir + "\r\n");
        writeFile(onC("Suite\\kobal.ini"), kobalIni);
        // The key picks the entry read from [Moduls_Dirs]. Assigning ctx.lib = {} wipes it, so a
        // test resets first and calls installSuite after.
        ctx.lib.ModuleKey = "RASQED32";
    }

    // The next error box: its header and message as shown.
    void expectErrorBox(std::string* header, std::string* message)
    {
        // The callback fills the strings while InitKobal is still running, so the variables behind
        // both pointers must outlive that call.
        responder.expectWindow([header, message](QWidget* w) {
            auto* box = qobject_cast<KobalEMsg*>(w);
            EXPECT_NE(box, nullptr);
            if (box) {
                *header = box->ErrorHeader->text().toStdString();
                *message = box->ErrorMessage->toPlainText().toStdString();
            }
            return 1;
        });
    }

    // Runs InitKobal and expects it to end the program after an error box.
    void expectFatal(const std::string& wantHeader, const std::string& wantMessageStart)
    {
        std::string header, message;
        expectErrorBox(&header, &message);
        bool ended = false;
        try {
            InitKobal(ctx);
        } catch (const ProgramEnded& e) {
            // Set so that a start which returns normally is noticed too; an exception of another
            // type passes through and fails the test.
            ended = true;
            EXPECT_NE(e.code, 0);
        }
        EXPECT_TRUE(ended);
        // The box shows its header with one trailing space: "Font error" is expected as "Font
        // error ".
        EXPECT_EQ(header, wantHeader + " ");
        EXPECT_EQ(message.substr(0, wantMessageStart.size()), wantMessageStart);
        EXPECT_EQ(ctx.lib.ErrCode, "SYS0000");
        EXPECT_TRUE(responder.allAnswersUsed());
    }
};

} // namespace

TEST_F(Startup, FindsTheSuiteWithOrWithoutAFinalSeparator)
{
    if (!copyTahoma("WINDOWS\\SYSTEM"))
        GTEST_SKIP() << "fonts-wine's tahoma.ttf is not installed";
    // The third spelling differs in case from the folder on the host, so the lookup has to ignore
    // case. KobalDir keeps the spelling given, while ModuleDir comes from kobal.ini and stays the
    // same in all three rounds.
    for (const std::string cfg : {"C:\\Suite", "C:\\Suite\\", "c:\\SUITE"}) {
        SCOPED_TRACE(cfg);
        ctx.lib = {};
        installSuite(cfg);
        InitKobal(ctx);
        const auto& v = ctx.lib;
        EXPECT_EQ(v.KobalDir, AddBackslash(cfg));
        EXPECT_EQ(v.TempDir, AddBackslash(cfg) + "_Temp\\");
        // installSuite does not make this folder, so InitKobal must have; from the second round on
        // it is already there and must be accepted.
        EXPECT_TRUE(std::filesystem::is_directory(onC("Suite\\_Temp")));
        EXPECT_EQ(v.WinDir, "C:\\WINDOWS\\");
        // SysDir has no final separator although WinDir and ModuleDir do, so a path built from it
        // needs one added.
        EXPECT_EQ(v.SysDir, "C:\\WINDOWS\\SYSTEM");
        EXPECT_EQ(v.ModuleDir, "C:\\Suite\\Rasq\\");
        EXPECT_EQ(v.DataDir, "C:\\Suite\\Rasq\\data\\");
        // fonts-wine's bold file draws the regular strokes and is left out (see below).
        EXPECT_EQ(v.FontFiles, (std::vector<std::string>{"C:\\WINDOWS\\SYSTEM\\tahoma.ttf"}));
    }
}

TEST_F(Startup, ADetourWinsOverTheModuleDirectory)
{
    if (!copyTahoma("WINDOWS\\SYSTEM"))
        GTEST_SKIP() << "fonts-wine's tahoma.ttf is not installed";
    // The [Detour] key is in lower case while the module key is RASQED32, so the match ignores
    // case. Its value already ends in a separator, which must not be doubled, and C:\Dev\Rasq is
    // never created, so the folder need not exist.
    installSuite("C:\\Suite", "[Moduls_Dirs]\r\nRASQED32=C:\\Suite\\Rasq\r\n"
                              "[Detour]\r\nrasqed32=C:\\Dev\\Rasq\\\r\n");
    InitKobal(ctx);
    EXPECT_EQ(ctx.lib.ModuleDir, "C:\\Dev\\Rasq\\");
    EXPECT_EQ(ctx.lib.DataDir, "C:\\Dev\\Rasq\\data\\");
}

TEST_F(Startup, WithoutAnEntryTheProgramRunsFromItsOwnDirectory)
{
    if (!copyTahoma("WINDOWS\\SYSTEM"))
        GTEST_SKIP() << "fonts-wine's tahoma.ttf is not installed";
    installSuite("C:\\Suite", "[Moduls_Dirs]\r\nTRELLON32=C:\\Suite\\Trellon\r\n");
    InitKobal(ctx);
    const std::string own = AddBackslash(platform::toWindowsPath(
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString())));
    EXPECT_EQ(ctx.lib.ModuleDir, own);
    EXPECT_EQ(ctx.lib.DataDir, own + "data\\");
}

// With a drive map that reaches no further than drive C, the program's own folder is a host
// path; its data folder must stay a folder below it.
TEST_F(Startup, AProgramFolderOutsideEveryDriveKeepsItsSeparators)
{
    if (!copyTahoma("WINDOWS\\SYSTEM"))
        GTEST_SKIP() << "fonts-wine's tahoma.ttf is not installed";
    writeFile(platform::driveMapFile(), "[Drives]\r\nC=fixed," + driveC().string() + "\r\n");
    installSuite("C:\\Suite", "[Moduls_Dirs]\r\nTRELLON32=C:\\Suite\\Trellon\r\n");
    InitKobal(ctx);
    const std::string own = QCoreApplication::applicationDirPath().toStdString() + "/";
    EXPECT_EQ(ctx.lib.ModuleDir, own);
    EXPECT_EQ(ctx.lib.DataDir, own + "data/");
    EXPECT_EQ(platform::toHostPath(ctx.lib.DataDir + "ham.fmt"),
              std::filesystem::path(own) / "data" / "ham.fmt");
}

// A kobal.ini that is there but cannot be read as a file (a pipe stands in for it) neither
// blocks the start nor ends it: every value reads as not set and the program runs from its own
// folder; a position written to it is dropped without touching the pipe.
TEST_F(Startup, AKobalIniThatCannotBeReadGivesNoValuesAndNoHang)
{
    if (!copyTahoma("WINDOWS\\SYSTEM"))
        GTEST_SKIP() << "fonts-wine's tahoma.ttf is not installed";
    installSuite();
    std::filesystem::remove(onC("Suite\\kobal.ini"));
    // Nothing opens the other end of the pipe, so a plain blocking open for reading would wait
    // forever and hang the test.
    ASSERT_EQ(::mkfifo(onC("Suite\\kobal.ini").c_str(), 0600), 0);
    InitKobal(ctx);
    const std::string own = AddBackslash(platform::toWindowsPath(
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString())));
    EXPECT_EQ(ctx.lib.KobalDir, "C:\\Suite\\");
    EXPECT_EQ(ctx.lib.ModuleDir, own);
    WriteIni(ctx.lib.KobalDir, "kobal.ini", "Positions", "ZIVERIVE32", "0,1,2,3,4");
    EXPECT_EQ(ReadIni(ctx.lib.KobalDir, "kobal.ini", "Positions", "ZIVERIVE32"), "");
    EXPECT_TRUE(std::filesystem::is_fifo(onC("Suite\\kobal.ini")));
}

TEST_F(Startup, AMissingOrBrokenInstallationEndsTheProgramAfterTheKobalBox)
{
    struct Row
    {
        std::string name;
        std::function<void()> setUp;
    };
    // No row copies Tahoma, so getting the Kobal box rather than the font box also shows that the
    // installation is checked before the fonts. The garbage row gives its length of 9 because the
    // text holds a NUL after five characters, where a plain C string would end; the count takes in
    // the closing NUL.
    const std::vector<Row> rows = {
        {"no KOBAL.CFG", [] {}},
        {"empty key", [] { writeFile(onC("KOBAL.CFG"), "[Directories]\r\nKobal3=\r\n"); }},
        {"garbage bootstrap",
         [] { writeFile(onC("KOBAL.CFG"), std::string("\x01\x02[[[\0==", 9)); }},
        {"no kobal.ini",
         [] { writeFile(onC("KOBAL.CFG"), "[Directories]\r\nKobal3=C:\\Suite\r\n"); }},
        {"kobal.ini is a directory",
         [] {
             writeFile(onC("KOBAL.CFG"), "[Directories]\r\nKobal3=C:\\Suite\r\n");
             std::filesystem::create_directories(onC("Suite\\kobal.ini"));
         }},
        {"unknown drive",
         [] {
             writeFile(onC("KOBAL.CFG"), "[Directories]\r\nKobal3=Q:\\Suite\r\n");
             writeFile(onC("Suite\\kobal.ini"), "");
         }},
        {"leaves its drive",
         [] {
             // Cutting the extra ".." off at the root would land in C:\Suite, where a kobal.ini is
             // waiting; the start must fail instead of finding it.
             writeFile(onC("KOBAL.CFG"), "[Directories]\r\nKobal3=C:\\..\\..\\Suite\r\n");
             writeFile(onC("Suite\\kobal.ini"), "");
         }},
        {"KOBAL.CFG is a directory", [] { std::filesystem::create_directories(onC("KOBAL.CFG")); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(driveC());
        driveC();
        ctx.lib = {};
        row.setUp();
        expectFatal("Kobal32 error", "Kobal3 is not properly installed!");
        EXPECT_TRUE(ctx.lib.TempDir.empty()); // nothing after the box ran
    }
}

TEST_F(Startup, FontsOnlyInTheFontsFolderAreAddedFromThere)
{
    if (!copyTahoma("WINDOWS\\FONTS"))
        GTEST_SKIP() << "fonts-wine's tahoma.ttf is not installed";
    installSuite();
    InitKobal(ctx);
    EXPECT_EQ(ctx.lib.SysDir, "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(ctx.lib.FontFiles, (std::vector<std::string>{"C:\\WINDOWS\\FONTS\\tahoma.ttf"}));
}

TEST_F(Startup, AMissingBoldFileIsNoError)
{
    if (!copyTahoma("WINDOWS\\SYSTEM", false))
        GTEST_SKIP() << "fonts-wine's tahoma.ttf is not installed";
    installSuite();
    InitKobal(ctx);
    EXPECT_EQ(ctx.lib.FontFiles, (std::vector<std::string>{"C:\\WINDOWS\\SYSTEM\\tahoma.ttf"}));
    EXPECT_EQ(ctx.lib.ModuleDir, "C:\\Suite\\Rasq\\");
}

// Bold Tahoma is drawn bold by every window: a bold file whose strokes are no heavier than the
// regular face's (fonts-wine's) is left out, so that Qt makes the regular face heavier; a true
// bold face is added.
TEST_F(Startup, BoldTahomaIsDrawnBold)
{
    if (!copyTahoma("WINDOWS\\SYSTEM"))
        GTEST_SKIP() << "fonts-wine's tahoma.ttf is not installed";
    installSuite();
    InitKobal(ctx);
    QWidget window;
    // Both labels share text and size and differ in weight and place: 240 twips high at tops 0 and
    // 300, they do not overlap, so their ink can be compared.
    const auto label = [&window](const char* name, bool bold) {
        return platform::makeControl<QLabel>(&window, name, {60, bold ? 0 : 300, 4000, 240},
                                             platform::FontDescription{.bold = bold},
                                             QStringLiteral("Robot 25 Lifted Wrench"));
    };
    QLabel* bold = label("LabelBold", true);
    QLabel* regular = label("LabelRegular", false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, WindowWaitMs));
    const QFontInfo shown(bold->font());
    EXPECT_EQ(shown.family(), "Tahoma");
    EXPECT_TRUE(shown.bold());
    EXPECT_GE(shown.weight(), QFont::Bold);
    // What a user sees: the bold line carries clearly more ink than the same line in regular.
    const auto ink = [](QLabel* l) {
        // One byte per pixel, 0 for black and 255 for white, so 255 minus the value counts
        // darkness. Rows are reached through constScanLine because QImage pads them to 32-bit
        // boundaries; a running pointer would sum the padding too.
        const QImage image = l->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - image.constScanLine(y)[x];
        return sum;
    };
    EXPECT_GT(ink(bold), ink(regular) * 1.2);

    // A bold file whose strokes are heavier is added as it is.
    const std::filesystem::path trueBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(trueBold))
        return;
    // Copied without the bold file, because copy_file on the next line has no overwrite option and
    // throws if tahomabd.ttf is already there.
    copyTahoma("WINDOWS\\FONTS", false);
    std::filesystem::copy_file(trueBold, onC("WINDOWS\\FONTS\\tahomabd.ttf"));
    // With the regular face gone from SYSTEM the search moves on to FONTS. A tahomabd.ttf left in
    // SYSTEM by the first half is not picked up: both files are expected from the folder that
    // holds tahoma.ttf.
    std::filesystem::remove(onC("WINDOWS\\SYSTEM\\tahoma.ttf"));
    ctx.lib = {};
    installSuite();
    InitKobal(ctx);
    EXPECT_EQ(ctx.lib.FontFiles, (std::vector<std::string>{"C:\\WINDOWS\\FONTS\\tahoma.ttf",
                                                           "C:\\WINDOWS\\FONTS\\tahomabd.ttf"}));
}

TEST_F(Startup, MissingFontsEndTheProgramAfterTheFontBox)
{
    installSuite();
    // A bold file alone is not enough, nor a font file in the wrong folder.
    writeFile(onC("WINDOWS\\SYSTEM\\tahomabd.ttf"), "x");
    writeFile(onC("WINDOWS\\tahoma.ttf"), "x");
    expectFatal("Font error",
                "Font 'Tahoma' not found in the SYSTEM/SYSTEM32 or FONTS directory! To fix this "
                "(re)install the Corvane Runbox32, which is available at "
                "https://corvane.example.org/ !");
    // The module directory is worked out after the fonts, so a start that ends at the font box
    // leaves it empty.
    EXPECT_TRUE(ctx.lib.ModuleDir.empty());
}

TEST_F(Startup, TheOlderStartUpLooksOnlyInTheSystemDirectory)
{
    if (!copyTahoma("WINDOWS\\FONTS"))
        GTEST_SKIP() << "fonts-wine's tahoma.ttf is not installed";
    installSuite();
    std::string header, message;
    expectErrorBox(&header, &message);
    // expectFatal does not fit here because it calls InitKobal with the default search, which
    // would find the font in FONTS.
    EXPECT_THROW(InitKobal(ctx, FontSearch::SystemOnly), ProgramEnded);
    EXPECT_EQ(header, "Font error ");
    EXPECT_EQ(message, "Font 'Tahoma' not found in the SYSTEM/SYSTEM32 directory!");

    copyTahoma("WINDOWS\\SYSTEM");
    ctx.lib = {};
    installSuite();
    InitKobal(ctx, FontSearch::SystemOnly);
    EXPECT_EQ(ctx.lib.FontFiles, (std::vector<std::string>{"C:\\WINDOWS\\SYSTEM\\tahoma.ttf"}));
}

TEST_F(Startup, ASecondStartUpRepeatsEveryStepWithoutHarm)
{
    if (!copyTahoma("WINDOWS\\SYSTEM"))
        GTEST_SKIP() << "fonts-wine's tahoma.ttf is not installed";
    installSuite();
    InitKobal(ctx);
    // Copied by value, and ctx.lib is not reset, so the second start works on filled fields.
    // FontFiles must be rebuilt rather than appended to: a second tahoma.ttf entry would fail the
    // last check.
    const LibraryValues first = ctx.lib;
    InitKobal(ctx);
    EXPECT_EQ(ctx.lib.KobalDir, first.KobalDir);
    EXPECT_EQ(ctx.lib.ModuleDir, first.ModuleDir);
    EXPECT_EQ(ctx.lib.SysDir, first.SysDir);
    EXPECT_EQ(ctx.lib.FontFiles, first.FontFiles);
}
