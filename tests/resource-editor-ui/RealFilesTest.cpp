// The tester's own game files (CORVANE_REAL_DATA): every resource file and archive is opened as
// the explorer opens it, and every tree node's list and every block's element list is built.
// The files are copied into the sandbox first; nothing is changed where they lie.
#include "UiHarness.h"

#include "corvane/rasq/ui/ElementPictures.h"
#include "corvane/rasq/ui/ExplorerContent.h"
#include "corvane/rasq/ui/NodeKeys.h"

#include <cstdlib>
#include <iostream>

using namespace corvane::rasq;
using namespace corvane::rasq::ui;
using namespace corvane::rasq::ui::test;
namespace fs = std::filesystem;

TEST(RealFilesExplorer, EveryFileOpensAndEveryNodeAndElementListIsBuilt)
{
    if (!std::getenv("CORVANE_REAL_DATA") || !*std::getenv("CORVANE_REAL_DATA"))
        GTEST_SKIP() << "CORVANE_REAL_DATA is not set: no real game files to check";
    const auto files = corvane::testing::realDataFiles({".ham", ".hxm", ".v-h", ".vham", ".hog"});
    if (files.empty())
        GTEST_SKIP() << "no resource files below CORVANE_REAL_DATA";
    for (const auto& source : files) {
        SCOPED_TRACE(source.string());
        Harness h;
        const auto name = source.filename().string();
        corvane::testing::writeFile(Harness::dir() / name, corvane::testing::readFile(source));
        if (!h.program.enterFile(Harness::dir().string(), name))
            continue; // an archive without resource files: said so by the page
        auto& s = h.state();
        const auto nodes = buildTreeNodes(s, 0);
        ElementPictures pictures;
        std::size_t rows = 0;
        for (const auto& node : nodes) {
            std::int16_t file = 0, code = 0;
            ParseNodeKey(node.key, file, code);
            EXPECT_EQ(MakeNodeKey(file, code), node.key);
            if (code == CodeHog) {
                rows += archiveRows(s).size();
                continue;
            }
            if (s.CurrentFile != file) {
                s.CurrentFile = file;
                InitRasq(s, *s.currentFile());
            }
            if (!h.reporter.boxes.empty())
                break; // a file the description refuses (an unsigned V-HAM, a version-2 HAM)
            switch (code) {
            case CodeFile:
            case CodeAdvanced:
                rows += fileBlockRows(s).size();
                break;
            case CodeRobots:
                rows += replacedRobotRows(s).size();
                break;
            case CodeOthers:
                rows += otherModelRows(s).size();
                break;
            case CodeErrors:
                rows += errorRows(s).size();
                break;
            default: {
                ASSERT_GE(code, 1);
                ASSERT_LE(code, s.NumBlocks);
                const auto elements = blockElementRows(s, code);
                EXPECT_EQ(static_cast<std::int32_t>(elements.size()),
                          s.Blocks[static_cast<std::size_t>(code - 1)].Count);
                const auto& record = s.Blocks[static_cast<std::size_t>(code - 1)];
                for (auto g : elementPictureNumbers(s, code))
                    EXPECT_FALSE(pictures.ElementPicture(record, g, 16).isNull());
                rows += elements.size();
            }
            }
        }
        std::cout << name << ": " << nodes.size() << " nodes, " << rows << " rows\n";
    }
}
