#include "corvane/glimra/FrameLayout.h"

#include <algorithm>
#include <cmath>

namespace corvane::glimra {

namespace {

void move(PixelRect& control, const PixelRect& to)
{
    if (to.width >= 0 && to.height >= 0)
        control = to;
}

} // namespace

AlignedRects ViewerAlignedLayout(const FrameMetrics& f)
{
    const int strips = f.upperToolbarHeight + f.lowerToolsHeight;
    return {
        {0, 0, f.clientWidth, f.upperToolbarHeight},
        {0, f.upperToolbarHeight, f.clientWidth, f.lowerToolsHeight},
        {0, strips, f.thirdStripWidth, std::max(0, f.clientHeight - f.statusBarHeight - strips)},
        {0, f.clientHeight - f.statusBarHeight, f.clientWidth, f.statusBarHeight}};
}

int BrowserTextureColumnWidth(int room, int otherColumns, int fitted, int least)
{
    if (otherColumns + fitted <= room)
        return fitted;
    return std::max(least, room - otherColumns);
}

FrameRects ViewerFrameLayout(const FrameMetrics& f, const FrameRects& current)
{
    FrameRects r = current;
    const int strips = f.lowerToolsHeight + f.upperToolbarHeight;
    move(r.listView1, {0, f.clientHeight - 130, 240, 130 - f.statusBarHeight});
    const int viewWidth = static_cast<int>(std::nearbyint(f.clientWidth * 0.65));
    move(r.xyView, {f.thirdStripWidth, strips + 1, viewWidth, r.listView1.top - strips});
    move(r.obList,
         {r.xyView.width + f.thirdStripWidth, strips,
          f.clientWidth - (r.xyView.width + f.thirdStripWidth), r.listView1.top - strips});
    move(r.xzView, {r.listView1.width, r.listView1.top + 1, f.clientWidth - r.listView1.width,
                    r.listView1.height - 2});
    return r;
}

} // namespace corvane::glimra
