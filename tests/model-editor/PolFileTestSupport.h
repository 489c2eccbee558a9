#pragma once
// Helpers shared by the POL file tests.
#include "ModelTestSupport.h"

#include "corvane/model/PolFile.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace corvane::model::test {

inline std::string sandboxPath(const std::string& name)
{
    return (corvane::testing::sandboxRoot() / name).string();
}

inline std::int32_t fixOf(double v)
{
    return static_cast<std::int32_t>(std::nearbyint(v * 65536.0));
}

// The worked example: three points and one flat triangle in one submodel.
inline void triangle(Fixture& f)
{
    f.point(0, 0, 0);
    f.point(1, 0, 0);
    f.point(0, 1, 0);
    f.polygon({0, 1, 2}, -1, 0x1234);
}

inline std::string compiled(ModelTables& m)
{
    std::string bytes;
    EXPECT_EQ(CompilePol(m, bytes).error(), "");
    return bytes;
}

} // namespace corvane::model::test
