// The resource editor on a hostile file: listed (an archive is walked), every HAM and HXM entry
// parsed, and every element of every block located, extracted, previewed and read into the field
// editor's rows; and the preview's reader of the object-bitmap tables of a HAM file.
#include "FuzzSupport.h"

#include "corvane/preview/BuiltinTables.h"
#include "corvane/rasq/ElementEditing.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/ElementPreview.h"
#include "corvane/rasq/Hog.h"
#include "corvane/rasq/IniText.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/RasqState.h"

#include <memory>

using namespace corvane::rasq;

namespace {

// The data files are read once per process, as the editor reads them once per run.
IniFileReader& dataFiles()
{
    static IniFileReader ini;
    return ini;
}

struct Engine
{
    SilentReporter reporter;
    std::unique_ptr<RasqState> state = makeRasqState(reporter, dataFiles(), CORVANE_RESOURCES_DIR);
};

// The block-type table from the data files, built once: each input gets a copy.
const std::array<BlockRecord, KindCount>& blockTypes()
{
    static const auto table = [] {
        Engine engine;
        if (!initBlockTypesChecked(*engine.state))
            std::abort(); // the project's own data files must read
        return engine.state->BlockTypes;
    }();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fz = corvane::fuzz;
    // Archives by their head, so that both listings are reached from one corpus.
    const bool archive = fz::text(data, size).substr(0, 3) == "DHF";
    const std::string name = archive ? "FUZZ.HOG" : "FUZZ.HAM";
    fz::writeScratch(name, fz::bytes(data, size));
    // The preview takes its object-bitmap tables from the same files.
    if (!archive)
        corvane::preview::objectBitmapTablesFromHam(fz::bytes(data, size));
    const std::string out = (fz::scratch() / "element.hmel").string();

    Engine engine;
    RasqState& state = *engine.state;
    state.BlockTypes = blockTypes();
    if (!LoadFile(state, fz::scratch().string(), name))
        return 0;
    const int files = state.FileCount;
    for (int f = 0; f < files; ++f) {
        state.CurrentFile = static_cast<std::int16_t>(f + 1);
        FileRecord& file = state.Files[static_cast<std::size_t>(f)];
        InitRasq(state, file);
        for (int b = 1; b <= state.NumBlocks; ++b) {
            const BlockRecord& block = state.Blocks[static_cast<std::size_t>(b - 1)];
            const std::string section = blockSection(state, b);
            for (std::int32_t e = 0; e < block.Count; ++e) {
                ElementOffset(state, block, e);
                RealElementNumber(state, block, e);
                Rasq_ExtractFile(state, file, b, e, out);
                // What selecting the element shows: the field lines under the list and, in the
                // field editor, its rows (the selection is a 16-bit number). Each reads its
                // structure from the data files anew, so only the first elements and the last,
                // which meets the end of the block, are taken.
                if (e > INT16_MAX || (e >= 4 && e != block.Count - 1))
                    continue;
                state.CurrentBlock = static_cast<std::int16_t>(b);
                state.CurrentElement = static_cast<std::int16_t>(e);
                previewFieldLines(state, b, e);
                if (sectionEditable(section)) {
                    auto rows = makeElementRows();
                    // Fields left out are fine here: only a crash or an overrun counts.
                    (void)loadElementRows(state, *rows, section, static_cast<std::int16_t>(e),
                                          block.Count, block.TableOffset, block.ElementSize);
                }
            }
        }
    }
    return 0;
}
