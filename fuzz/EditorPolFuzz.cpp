// The model editor's POL reader on a hostile file; a model it accepts is compiled again, and
// what the editor compiles it must read back.
#include "FuzzSupport.h"

#include "corvane/model/ModelTables.h"
#include "corvane/model/PolFile.h"

#include <array>
#include <cstdio>
#include <memory>

using namespace corvane::model;

namespace {

// The tables are some 340 KB each: made fresh for every input, the sanitizer's allocator maps,
// faults in and zeroes them anew, which cost far more than the read and the compile of a model.
// Two tables live for the whole run instead, and each input starts them as the editor's New does.
ModelTables& tables(int which)
{
    static const auto both = [] {
        std::array<std::unique_ptr<ModelTables>, 2> t{std::make_unique<ModelTables>(),
                                                      std::make_unique<ModelTables>()};
        return t;
    }();
    return *both[static_cast<std::size_t>(which)];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ModelTables& read = tables(0);
    NewModel(read);
    if (!ReadPolBytes(read, corvane::fuzz::bytes(data, size), "fuzz.pol").ok())
        return 0;
    std::string compiled;
    if (!CompilePol(read, compiled).ok())
        return 0;
    ModelTables& again = tables(1);
    NewModel(again);
    const std::string error =
        ReadPolBytes(again,
                     {reinterpret_cast<const std::uint8_t*>(compiled.data()), compiled.size()},
                     "again.pol")
            .error();
    if (!error.empty()) {
        std::fprintf(stderr, "a compiled model does not read back: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
