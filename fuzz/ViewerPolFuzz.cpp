// The texturing viewer's POL reader on a hostile file, and its in-place save of every textured
// polygon into the bytes read: the patch positions it read must keep every write inside them
// (the bytes are a heap block of their own size, so a write past them is the sanitizer's).
#include "FuzzSupport.h"

#include "corvane/glimra/ViewerModel.h"
#include "corvane/glimra/ViewerPolFile.h"

#include <memory>
#include <vector>

using namespace corvane::glimra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto model = std::make_unique<ViewerModel>();
    ViewerModel& m = *model;
    std::vector<std::uint8_t> bytes(data, data + size);
    if (!ViewerReadPolBytes(m, bytes, "C:\\FUZZ.POL").ok())
        return 0;
    for (int q = 0; q < m.PolygonCount; ++q)
        m.ViewerPolygons[static_cast<std::size_t>(q)].Changed = true;
    m.Modified = true;
    // A refused save is fine here; only a write outside the bytes counts.
    (void)SaveTextureChangesTo(m, bytes);
    return 0;
}
