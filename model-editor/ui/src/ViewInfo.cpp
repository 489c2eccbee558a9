/*
 * Keeps the fixed table of the four views: box name, caption and axis numbers (1 for X, 2 for Y, 3
 * for Z). Numbers outside 1 to 4 give the first view.
 */
#include "corvane/trellon/ui/Views.h"

#include <array>

namespace corvane::trellon::ui {

const ViewInfo& viewInfo(int n)
{
    static const std::array<ViewInfo, 4> Views = {{
        {"XYViewBox", "XY View (back)", 1, 2, 3},
        {"XZViewBox", "XZ View (top)", 1, 3, 2},
        {"ZYViewBox", "ZY View (side)", 3, 2, 1},
        {"ISOViewBox", "WireFrame View (ISO)", 0, 0, 0},
    }};
    return Views.at(static_cast<std::size_t>(n < 1 || n > 4 ? 0 : n - 1));
}

} // namespace corvane::trellon::ui
