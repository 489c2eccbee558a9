#include "ModelTestSupport.h"

#include "corvane/model/Transforms.h"

#include <gtest/gtest.h>

using namespace corvane::model;
using namespace corvane::model::test;

TEST(Transforms, RotationTurnsTheFirstAxisTowardTheSecond)
{
    struct Row
    {
        int a, b;
        ModelPoint start, expect;
    };
    const Row rows[] = {
        {1, 2, {1, 0, 0}, {0, 1, 0}},
        {1, 3, {1, 0, 0}, {0, 0, 1}},
        {3, 2, {0, 0, 1}, {0, 1, 0}},
    };
    for (const auto& row : rows) {
        Fixture f;
        f.point(row.start.X, row.start.Y, row.start.Z);
        f.mark({0});
        RotatePoints(f.m, 1, row.a, row.b, {0, 0, 0}, 90);
        const auto& p = f.m.ModelPoints[0];
        EXPECT_NEAR(p.X, row.expect.X, 1e-6) << row.a << row.b;
        EXPECT_NEAR(p.Y, row.expect.Y, 1e-6) << row.a << row.b;
        EXPECT_NEAR(p.Z, row.expect.Z, 1e-6) << row.a << row.b;
        RotatePoints(f.m, -1, row.a, row.b, {0, 0, 0}, 90);
        EXPECT_NEAR(p.X, row.start.X, 1e-9);
        EXPECT_NEAR(p.Y, row.start.Y, 1e-9);
        EXPECT_NEAR(p.Z, row.start.Z, 1e-9);
        EXPECT_TRUE(f.m.Modified);
        EXPECT_EQ(f.services.refreshes.back(), 2);
    }
}

TEST(Transforms, RotationAboutACentreMovesOnlyMarkedPoints)
{
    Fixture f;
    f.point(2, 1, 0);
    f.point(5, 5, 5);
    f.mark({0});
    RotatePoints(f.m, 1, 1, 2, {1, 1, 0}, 180);
    EXPECT_NEAR(f.m.ModelPoints[0].X, 0, 1e-6);
    EXPECT_NEAR(f.m.ModelPoints[0].Y, 1, 1e-6);
    EXPECT_EQ(f.m.ModelPoints[1].X, 5);
}

TEST(Transforms, AnAngleWithoutANumberTurnsByZeroAndStillModifies)
{
    Fixture f;
    f.point(1, 2, 3);
    f.mark({0});
    RotatePoints(f.m, 1, 1, 2, {0, 0, 0}, LeadingNumber("abc"));
    EXPECT_EQ(f.m.ModelPoints[0].X, 1);
    EXPECT_EQ(f.m.ModelPoints[0].Y, 2);
    EXPECT_TRUE(f.m.Modified);
}

TEST(Transforms, RotationAndScalingNeedMarkedPoints)
{
    Fixture f;
    f.point(1, 0, 0);
    RotatePoints(f.m, 1, 1, 2, {0, 0, 0}, 90);
    EXPECT_EQ(f.services.lastStatus(), "Mark at least 1 point first.");
    ScalePoints(f.m, 1, {0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(f.services.lastStatus(), "Mark at least 1 point first.");
    EXPECT_EQ(f.m.ModelPoints[0].X, 1);
    EXPECT_FALSE(f.m.Modified);
}

TEST(Transforms, NumericFailureChangesNothing)
{
    Fixture f;
    f.point(1, 0, 0);
    f.point(1.7e308, 0, 0);
    f.mark({0, 1});
    RotatePoints(f.m, 1, 1, 2, {-1.7e308, 0, 0}, 45);
    EXPECT_EQ(f.services.lastStatus(), InvalidCenter);
    EXPECT_EQ(f.services.lastKind(), StatusError);
    EXPECT_EQ(f.m.ModelPoints[0].X, 1);
    EXPECT_FALSE(f.m.Modified);
    ScalePoints(f.m, 1, {0, 0, 0}, {1e10, 1, 1});
    EXPECT_EQ(f.services.lastStatus(), InvalidScaling);
    EXPECT_EQ(f.m.ModelPoints[0].X, 1);
    EXPECT_EQ(f.m.ModelPoints[1].X, 1.7e308);
    EXPECT_FALSE(f.m.Modified);
}

TEST(Transforms, ScalingAboutACentreAndBack)
{
    Fixture f;
    f.point(2, 5, 5);
    f.mark({0});
    ScalePoints(f.m, 1, {1, 0, 0}, {1.1, 1, 1});
    EXPECT_NEAR(f.m.ModelPoints[0].X, 2.1, 1e-12);
    EXPECT_EQ(f.m.ModelPoints[0].Y, 5);
    ScalePoints(f.m, -1, {1, 0, 0}, {1.1, 1, 1});
    EXPECT_NEAR(f.m.ModelPoints[0].X, 2.0, 1e-12);
    EXPECT_TRUE(f.m.Modified);
}

TEST(Transforms, ZeroFactorsAreRefused)
{
    for (const char* text : {"0", "", "abc"}) {
        Fixture f;
        f.point(2, 5, 5);
        f.mark({0});
        ScalePoints(f.m, 1, {0, 0, 0}, {1, LeadingNumber(text), 1});
        EXPECT_EQ(f.services.lastStatus(), "The scaling values mustn't be 0") << text;
        EXPECT_EQ(f.m.ModelPoints[0].Y, 5) << text;
        EXPECT_FALSE(f.m.Modified) << text;
    }
}

TEST(Transforms, WholeModelCommandsMoveEveryPointAndModify)
{
    struct Row
    {
        void (*tool)(ModelTables&);
        double factor;
        const char* status;
    };
    const Row rows[] = {
        {HalveModel, 0.5, "Halved size"},
        {DoubleModel, 2, "Doubled size"},
        {TripleModel, 3, "Tripled size"},
    };
    for (const auto& row : rows) {
        Fixture f;
        f.point(1, 2, 3);
        f.point(-4, 0, 8);
        f.m.PointHidden[1] = 2;
        row.tool(f.m);
        EXPECT_EQ(f.m.ModelPoints[0].Z, 3 * row.factor) << row.status;
        EXPECT_EQ(f.m.ModelPoints[1].X, -4 * row.factor) << row.status;
        EXPECT_EQ(f.services.lastStatus(), row.status);
        EXPECT_TRUE(f.m.Modified) << row.status; // the file stores the change
    }
}

TEST(Transforms, CenterModelMovesTheBoxCentreToTheOrigin)
{
    Fixture f;
    f.point(2, 1, 1);
    f.point(6, 3, -1);
    CenterModel(f.m);
    EXPECT_EQ(f.m.ModelPoints[0].X, -2);
    EXPECT_EQ(f.m.ModelPoints[1].X, 2);
    EXPECT_EQ(f.m.ModelPoints[1].Y, 1);
    EXPECT_EQ(f.m.ModelPoints[1].Z, -1);
    EXPECT_TRUE(f.m.Modified);
    Fixture one;
    one.point(5, 6, 7);
    CenterModel(one.m);
    EXPECT_EQ(one.m.ModelPoints[0].X, 0);
    EXPECT_EQ(one.m.ModelPoints[0].Z, 0);
}
