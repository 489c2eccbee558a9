// The resource editor on a hostile file: listed (an archive is walked), every HAM and HXM entry
// parsed, and every element of every block located, cut out as its element file, previewed and
// read into the field editor's rows; and the preview's reader of the object-bitmap tables of a
// HAM file. Everything runs on the bytes in memory.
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

// The field descriptions, read once as the data files are.
const StructureText& structureText()
{
    static const StructureText text = [] {
        Engine engine;
        StructureText t;
        if (!StructureText::load(*engine.state, t))
            std::abort();
        return t;
    }();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fz = corvane::fuzz;
    const auto input = fz::bytes(data, size);
    const corvane::formats::ByteReader whole(input);
    // Archives by their head, so that both listings are reached from one corpus.
    const bool archive = fz::text(data, size).substr(0, 3) == "DHF";
    // The preview takes its object-bitmap tables from the same files.
    if (!archive)
        corvane::preview::objectBitmapTablesFromHam(input);

    Engine engine;
    RasqState& state = *engine.state;
    state.BlockTypes = blockTypes();
    // All of it in memory: no file per input nor per element (a plain file's listing reads
    // nothing).
    const bool listed = archive
                            ? listArchive(state, "C:\\FUZZ", "FUZZ.HOG", input) == Listing::Listed
                            : LoadFile(state, "C:\\FUZZ", "FUZZ.HAM");
    if (!listed)
        return 0;
    const StructureText& structure = structureText();
    // One table of rows for every element, as the field editor keeps one: it is large, and
    // making it anew for each element cost more than reading the element.
    static const auto rowsTable = makeElementRows();
    ElementRows& rows = *rowsTable;
    // One buffer for every element file, as its room is kept.
    std::string element;
    const int files = state.FileCount;
    for (int f = 0; f < files; ++f) {
        state.CurrentFile = static_cast<std::int16_t>(f + 1);
        FileRecord& file = state.Files[static_cast<std::size_t>(f)];
        if (parseBytes(state, file, whole) != ParseResult::Parsed)
            continue;
        for (int b = 1; b <= state.NumBlocks; ++b) {
            const BlockRecord& block = state.Blocks[static_cast<std::size_t>(b - 1)];
            const std::string section = blockSection(state, b);
            for (std::int32_t e = 0; e < block.Count; ++e) {
                ElementOffset(state, block, e);
                RealElementNumber(state, block, e);
                try {
                    cutElementFile(state, file, input, b, e, element);
                } catch (const corvane::formats::ReadError&) {
                    // What Extract reports as an element outside the file.
                }
                // What selecting the element shows: the field lines under the list and, in the
                // field editor, its rows (the selection is a 16-bit number). Only the first
                // element and the last, which meets the end of the block, are taken: those
                // between read the same fields at other places, and a registered game's HAM
                // holds thousands.
                if (e > INT16_MAX || (e >= 1 && e != block.Count - 1))
                    continue;
                state.CurrentBlock = static_cast<std::int16_t>(b);
                state.CurrentElement = static_cast<std::int16_t>(e);
                previewFieldLines(state, whole, b, e);
                if (sectionEditable(section)) {
                    // Fields left out are fine here: only a crash or an overrun counts.
                    (void)loadElementRows(state, rows, section, static_cast<std::int16_t>(e),
                                          block.Count, block.TableOffset, block.ElementSize,
                                          structure, whole);
                }
            }
        }
    }
    return 0;
}
