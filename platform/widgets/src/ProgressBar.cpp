/*
 * A progress bar without text that remembers the value asked for, so one outside the range takes
 * effect once the range reaches it.
 */
#include "corvane/platform/ProgressBar.h"

#include "corvane/platform/Twips.h"

#include <algorithm>

namespace corvane::platform {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void ProgressBar::setMin(int min)
{
    setRange(min, std::max(min, maximum()));
    setBarValue(wanted_);
}

void ProgressBar::setMax(int max)
{
    setRange(std::min(minimum(), max), max);
    setBarValue(wanted_);
}

void ProgressBar::setBarValue(int value)
{
    // Asked for 150 with a maximum of 100 it shows 100; setMax(200) then brings out the 150.
    wanted_ = value;
    setValue(std::clamp(value, minimum(), maximum()));
}

void ProgressBar::setGeometryTwips(int left, int top, int width, int height)
{
    setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                twipsToPixels(height));
}

} // namespace corvane::platform
