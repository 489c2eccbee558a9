// What each view draws and what keys and the mouse do inside it. The frame hands every paint
// and input event of a view box to these functions; until the drawing code is in, a view shows
// its black background.
#include "corvane/platform/PictureBox.h"
#include "corvane/trellon/ui/Views.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

namespace corvane::trellon::ui {

void paintView(ZoltMainForm& form, int n)
{
    if (n < 1 || n > 4)
        return;
    form.ViewBox[static_cast<std::size_t>(n - 1)]->clear();
}

void viewKeyDown(ZoltMainForm&, int, int, int) {}

void viewMouseDown(ZoltMainForm&, int, int, int, double, double) {}

double viewMouseMove(ZoltMainForm&, int, int, int, double, double y)
{
    return -y;
}

void viewMouseUp(ZoltMainForm&, int, int, int, double, double) {}

} // namespace corvane::trellon::ui
