// The model editor's POL reader on a hostile file; a model it accepts is compiled again, and
// what the editor compiles it must read back.
#include "FuzzSupport.h"

#include "corvane/model/ModelTables.h"
#include "corvane/model/PolFile.h"

#include <memory>

using namespace corvane::model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto tables = std::make_unique<ModelTables>();
    NewModel(*tables);
    if (!ReadPolBytes(*tables, corvane::fuzz::bytes(data, size), "fuzz.pol").ok())
        return 0;
    std::string compiled;
    if (!CompilePol(*tables, compiled).ok())
        return 0;
    auto again = std::make_unique<ModelTables>();
    NewModel(*again);
    const std::string error =
        ReadPolBytes(*again,
                     {reinterpret_cast<const std::uint8_t*>(compiled.data()), compiled.size()},
                     "again.pol")
            .error();
    if (!error.empty()) {
        std::fprintf(stderr, "a compiled model does not read back: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
