#pragma once
// The platform's offscreen frame as the tests and benchmarks open it. Header only: the programs
// that use it link the platform's GL module themselves.
#include "corvane/platform/OffscreenFrame.h"

#include <dlfcn.h>

namespace corvane::testing {

class OffscreenGl
{
public:
    // False when this display gives no context, or the framebuffer cannot be made and bound.
    bool open(int w, int h)
    {
        // Keep Mesa's driver mapped after libGL lets it go, so that the leak checker can name
        // (and its suppressions match) the driver's own allocations.
        for (const char* driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            if (dlopen(driver, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL))
                break;
        return frame_.open(w, h);
    }
    QImage image() const { return frame_.image(); }

private:
    platform::OffscreenFrame frame_;
};

} // namespace corvane::testing
