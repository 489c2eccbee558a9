// The number boxes' conversion and write-through.
#include "corvane/model/NumericEntry.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace corvane::model::test {
namespace {

// Checks how the text of a number box becomes a double and how that number reaches the model
// tables. BoxNumber reads a number from the front of the text, so 1.5-2 gives 1.5, takes text
// without one as 0, and gives no value outside the range from -32768 to just under 32768.
// WritePointBox and WriteUvBox then change one value of the current point or corner, or refuse and
// leave it as it was.
TEST(NumericEntry, BoxNumberTable)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    for (const Case c : {Case{"", 0.0},
                         {"-", 0.0},
                         {".", 0.0},
                         {"1.5-2", 1.5},
                         {"--3", 0.0},
                         {"-12.25", -12.25},
                         {"007", 7.0},
                         {"32767.99", 32767.99},
                         {"-32768", -32768.0},
                         {"32768", std::nullopt},
                         {"-32768.5", std::nullopt},
                         {"99999999", std::nullopt},
                         {"1e5", std::nullopt}}) {
        EXPECT_EQ(BoxNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(NumericEntry, APointBoxWritesItsOwnCoordinateOfTheCurrentPointOrNothing)
{
    Fixture f;
    f.point(1, 2, 3);
    f.point(4, -1.6677, 6.00049);
    f.m.CurrentPoint = 1;
    // The rows build on each other: point 1 is not reset between them, so x stays 0 after the
    // first row and z stays 7 after the second.
    const struct
    {
        int axis;
        const char* text;
        double x, y, z;
    } rows[] = {{0, "", 0, -1.6677, 6.00049}, {2, "7x", 0, -1.6677, 7}, {1, "-2.5", 0, -2.5, 7}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        // Cleared in each round so that the check below sees this write set it, not an earlier
        // one.
        f.m.Modified = false;
        EXPECT_TRUE(WritePointBox(f.m, r.axis, r.text));
        EXPECT_DOUBLE_EQ(f.m.ModelPoints[1].X, r.x);
        EXPECT_DOUBLE_EQ(f.m.ModelPoints[1].Y, r.y);
        EXPECT_DOUBLE_EQ(f.m.ModelPoints[1].Z, r.z);
        EXPECT_TRUE(f.m.Modified);
    }
    EXPECT_DOUBLE_EQ(f.m.ModelPoints[0].X, 1);

    f.m.Modified = false;
    EXPECT_FALSE(WritePointBox(f.m, 1, "40000"));
    EXPECT_DOUBLE_EQ(f.m.ModelPoints[1].Y, -2.5);
    EXPECT_FALSE(f.m.Modified);
    EXPECT_EQ(f.services.lastStatus(), OutOfFileRange);
    EXPECT_EQ(f.services.lastKind(), StatusError);
}

TEST(NumericEntry, AUvBoxWritesItsOwnValueOfTheCurrentCornerOnly)
{
    Fixture f;
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.polygon({0, 1, 2});
    // Three different values in one corner, so a write that lands in the wrong field shows. L is
    // not written here and must keep 0.75.
    f.m.ModelPolygons[0].UV[2] = {0.123f, 0.4567f, 0.75f};
    f.m.CurrentVertex = 2;
    EXPECT_TRUE(WriteUvBox(f.m, 0, "0.5"));
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[2].U, 0.5f);
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[2].V, 0.4567f);
    EXPECT_TRUE(WriteUvBox(f.m, 1, "-1"));
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[2].U, 0.5f);
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[2].V, -1);
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[2].L, 0.75f);
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[1].U, 0);
    EXPECT_FALSE(WriteUvBox(f.m, 0, "-40000"));
    EXPECT_FLOAT_EQ(f.m.ModelPolygons[0].UV[2].U, 0.5f);
}

} // namespace
} // namespace corvane::model::test
