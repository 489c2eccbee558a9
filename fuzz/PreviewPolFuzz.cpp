// The preview's POL reader on a hostile file, and what its drawing then takes from the tables:
// every polygon's corners and point numbers, and the projection from the model's size.
#include "FuzzSupport.h"

#include "corvane/preview/Commands.h"
#include "corvane/preview/PolReader.h"
#include "corvane/preview/QuibState.h"

using namespace corvane::preview;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuibState state;
    const ReadOutcome outcome = readPolBytes(state, corvane::fuzz::bytes(data, size));
    if (outcome.kind != ReadOutcome::Ok || !state.ModelLoaded)
        return 0;
    const model& m = *state.Model;
    if (m.Pcount < 0 || m.Pcount > MaxPolygons || m.Vcount < 0 || m.Vcount > MaxPoints ||
        m.Scount < 0 || m.Scount > MaxSubmodels)
        std::abort();
    // The drawing reads these without checks of its own (.at() stops on any that would overrun).
    volatile std::int64_t sink = 0;
    for (int i = 1; i <= m.Pcount; ++i) {
        const pinfo& p = m.Poly.at(static_cast<std::size_t>(i));
        for (int k = 0; k < p.Corners; ++k) {
            const auto index = p.Pointindex.at(static_cast<std::size_t>(k));
            sink = sink + m.Vpoint.at(static_cast<std::size_t>(index)).x +
                   p.Bitmap.at(static_cast<std::size_t>(k)).x;
        }
    }
    ChangeSize(state, 400, 300);
    return 0;
}
