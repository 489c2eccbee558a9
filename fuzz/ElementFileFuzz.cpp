// Element files from outside inserted into, and put in place of an element of, a resource file:
// byte 0 of the input picks the resource file (bit 7: an HXM, else a HAM), whether to replace
// (bit 6) and the block (the rest); the remaining bytes are the element file. A file the
// operation wrote must parse again.
#include "FuzzSupport.h"

#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/RasqState.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

using namespace corvane::rasq;

namespace {

IniFileReader& dataFiles()
{
    static IniFileReader ini;
    return ini;
}

const std::array<BlockRecord, KindCount>& blockTypes()
{
    static const auto table = [] {
        SilentReporter reporter;
        auto state = makeRasqState(reporter, dataFiles(), CORVANE_RESOURCES_DIR);
        if (!initBlockTypesChecked(*state))
            std::abort();
        return state->BlockTypes;
    }();
    return table;
}

const std::string& resourceFile(bool hxm)
{
    static const std::string ham = corvane::demo::makeHam({});
    static const std::string hxmFile = corvane::demo::makeHxm({});
    return hxm ? hxmFile : ham;
}

std::string readBack(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fz = corvane::fuzz;
    if (size < 1)
        return 0;
    const bool hxm = (data[0] & 0x80) != 0;
    const bool replace = (data[0] & 0x40) != 0;
    const int choice = data[0] & 0x3F;
    const std::string name = hxm ? "FUZZ.HXM" : "FUZZ.HAM";
    const std::string& base = resourceFile(hxm);
    const auto resource =
        fz::writeScratch(name, {reinterpret_cast<const std::uint8_t*>(base.data()), base.size()});
    const std::string element =
        fz::writeScratch("FUZZ.HMEL", fz::bytes(data + 1, size - 1)).string();

    SilentReporter reporter;
    auto state = makeRasqState(reporter, dataFiles(), CORVANE_RESOURCES_DIR);
    state->BlockTypes = blockTypes();
    if (!LoadFile(*state, fz::scratch().string(), name))
        std::abort();
    FileRecord& file = *state->currentFile();
    InitRasq(*state, file);
    if (state->NumBlocks < 1)
        std::abort(); // the generated files must parse
    const int block = choice % state->NumBlocks + 1;
    const bool wrote = replace ? Rasq_Replace(*state, file, element, block, 0)
                               : Rasq_Insert(*state, file, element, block, 0);
    if (!wrote)
        return 0;
    const std::string after = readBack(resource);
    FileRecord again = file;
    auto check = makeRasqState(reporter, dataFiles(), CORVANE_RESOURCES_DIR);
    check->BlockTypes = blockTypes();
    const auto result =
        parseBytes(*check, again, corvane::formats::ByteReader(std::string_view(after)));
    if (result != ParseResult::Parsed) {
        std::fprintf(stderr, "the file no longer parses after the %s into block %d\n",
                     replace ? "replace" : "insert", block);
        std::abort();
    }
    return 0;
}
