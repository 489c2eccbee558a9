// One main for every test program: a QApplication on the offscreen platform (unless the
// environment asks for another, as under Xvfb), a fresh sandbox root for this process, and a box
// guard for every test, so that a box nobody scripted fails the test instead of waiting for a
// user who is not there.
#include "corvane/platform/TwipsLayout.h"
#include "corvane/testing/UiTest.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// Sanitizer settings travel with the test programs, so a test run by hand behaves as under CTest.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1";
}
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" CORVANE_TEST_LSAN_SUPPRESSIONS;
}

namespace {

class BoxGuardPerTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // Every test expects an empty sandbox, as it has when CTest runs it alone; a program
        // run by hand with many tests empties it between them.
        if (started_++ > 0)
            emptySandbox();
        guard_ = std::make_unique<corvane::testing::BoxGuard>();
    }
    // End events reach listeners in reverse order, so this runs before the result is printed
    // and leftover answers still count against the test.
    void OnTestEnd(const ::testing::TestInfo&) override { guard_.reset(); }

    static void emptySandbox()
    {
        const char* root = std::getenv("CORVANE_ROOT");
        if (!root || !*root)
            return;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(root, ignored))
            if (entry.path().filename() != "run")
                std::filesystem::remove_all(entry.path(), ignored);
    }

    std::unique_ptr<corvane::testing::BoxGuard> guard_;
    int started_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Where the built programs and the source tree are; the environment may say otherwise.
    setenv("CORVANE_BUILD_BIN", CORVANE_TEST_BUILD_BIN, 0);
    setenv("CORVANE_SOURCE_DIR", CORVANE_TEST_SOURCE_DIR, 0);
    // Mesa's software renderer keeps worker threads that may be half gone when LeakSanitizer
    // stops the process at exit, and its tracer then crashes; drawing on the calling thread
    // avoids that (and keeps parallel test runs from oversubscribing the cores). The programs
    // that tests start inherit it.
    setenv("LP_NUM_THREADS", "0", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new BoxGuardPerTest);

    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        perror("mkdtemp");
        return 2;
    }
    const std::filesystem::path root = pattern;
    setenv("CORVANE_ROOT", root.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    std::filesystem::create_directories(root / "run");
    std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    int result = 0;
    {
        QApplication app(argc, argv);
        // Window tests see the texts fitted as the programs' users do.
        corvane::platform::fitTextsToTheirRoom();
        result = RUN_ALL_TESTS();
    }
    if (!std::getenv("CORVANE_KEEP_SANDBOX")) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    return result;
}
