// The texturing viewer's POL reader on a hostile file, and its in-place save of every textured
// polygon into that file: the patch positions it read must keep every write inside the file.
#include "FuzzSupport.h"

#include "corvane/glimra/ViewerModel.h"
#include "corvane/glimra/ViewerPolFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace corvane::glimra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fz = corvane::fuzz;
    const std::string path = fz::writeScratch("FUZZ.POL", fz::bytes(data, size)).string();
    auto m = std::make_unique<ViewerModel>();
    if (!ViewerReadPolFile(*m, path).ok())
        return 0;
    for (int q = 0; q < m->PolygonCount; ++q)
        m->ViewerPolygons[static_cast<std::size_t>(q)].Changed = true;
    m->Modified = true;
    // A refused save is fine here; what counts is that the file keeps its length.
    (void)SaveTextureChanges(*m, path);
    if (std::filesystem::file_size(path) != size) {
        std::fprintf(stderr, "the in-place save changed the file's length\n");
        std::abort();
    }
    return 0;
}
