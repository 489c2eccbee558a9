/*
 * Checks that a file number and block code survive the way into a tree node key and back, and what
 * comes out of keys that cannot be read fully.
 */
#include "corvane/rasq/ui/NodeKeys.h"

#include <gtest/gtest.h>

using namespace corvane::rasq::ui;

TEST(NodeKeys, KeysReadBackAsTheirFileAndCode)
{
    struct Row
    {
        std::int16_t file;
        std::int16_t code;
        const char* key;
        // Differs from file only for "HOG!", which carries no file number and so reads back as 0.
        std::int16_t fileBack;
    };
    const Row rows[] = {
        {1, 0, "Root01!Root", 1},         {3, 12, "Root03!Block12", 3},
        {5, 7, "Root05!Block7", 5},       {5, -2, "Root05!Robots", 5},
        {5, -3, "Root05!Others", 5},      {5, -9, "Root05!Errors", 5},
        {5, -99, "Root05!Advanced", 5},   {64, 64, "Root64!Block64", 64},
        {12, 255, "Root12!Block255", 12}, {9, -1, "HOG!", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(MakeNodeKey(r.file, r.code), r.key);
        // No row expects -7, so a value left unset by the parser shows.
        std::int16_t file = -7, code = -7;
        ParseNodeKey(r.key, file, code);
        EXPECT_EQ(file, r.fileBack);
        EXPECT_EQ(code, r.code);
    }
}

TEST(NodeKeys, ARestThatIsNoNumberReadsAsTheFileNode)
{
    std::int16_t file = 0, code = 0;
    ParseNodeKey("Root07!Blockxyz", file, code);
    EXPECT_EQ(file, 7);
    EXPECT_EQ(code, 0);
    ParseNodeKey("Ro", file, code);
    EXPECT_EQ(file, 0);
    EXPECT_EQ(code, 0);
}
