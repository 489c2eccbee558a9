/*
 * Checks how the preview's command line is split into a model path, a window placement and a
 * client handle. A table of inputs covers the embedded form with all six fields and the
 * stand-alone form with fewer, and a second test covers a very long path.
 */
#include "corvane/preview/CommandLine.h"

#include <gtest/gtest.h>

namespace corvane::preview {
namespace {

TEST(CommandLine, EmbeddedAndStandAloneForms)
{
    struct Row
    {
        const char* text;
        const char* name;
        int fields, x, y, w, h;
        std::uint64_t client;
    };
    // The placement counts only when all six fields are read; otherwise it stays at 50, 50, 400,
    // 400. Reading stops at the first field that is no number, a space ends the path, too large a
    // number becomes 2147483647, and a negative client becomes 0.
    const Row rows[] = {
        {"c:\\temppol4.pol 0 0 1 1 4194305", "c:\\temppol4.pol", 6, 0, 0, 1, 1, 4194305},
        {"C:\\TEMPPOL2.POL", "C:\\TEMPPOL2.POL", 1, 50, 50, 400, 400, 0},
        {"a.pol 1 2 3 4", "a.pol", 5, 50, 50, 400, 400, 0},
        {"a.pol -5 +6 7 8 9 extra", "a.pol", 6, -5, 6, 7, 8, 9},
        {"  a.pol   10\t20 30 40 50", "a.pol", 6, 10, 20, 30, 40, 50},
        {"a.pol 1 x 3 4 5", "a.pol", 2, 50, 50, 400, 400, 0},
        {"a.pol 1 2 3 4 -7", "a.pol", 6, 1, 2, 3, 4, 0},
        {"", "", 0, 50, 50, 400, 400, 0},
        {"C:\\My Models\\x.pol", "C:\\My", 1, 50, 50, 400, 400, 0},
        {"a.pol 99999999999 0 1 1 1", "a.pol", 6, 2147483647, 0, 1, 1, 1},
    };
    for (const auto& r : rows) {
        const auto cl = parseCommandLine(r.text);
        EXPECT_EQ(cl.CmdLineName, r.name) << r.text;
        EXPECT_EQ(cl.fields, r.fields) << r.text;
        EXPECT_EQ(cl.x, r.x) << r.text;
        EXPECT_EQ(cl.y, r.y) << r.text;
        EXPECT_EQ(cl.width, r.w) << r.text;
        EXPECT_EQ(cl.height, r.h) << r.text;
        EXPECT_EQ(cl.hQuibClnt, r.client) << r.text;
    }
}

TEST(CommandLine, ModelPathOfAnyLengthIsKept)
{
    const std::string name = "C:\\" + std::string(1000, 'p') + ".pol";
    EXPECT_EQ(parseCommandLine(name + " 1 2 3 4 5").CmdLineName, name);
}

} // namespace
} // namespace corvane::preview
