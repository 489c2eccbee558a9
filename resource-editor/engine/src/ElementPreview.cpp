/*
 * Fills short template texts with values read from one element of a resource block, and hands them
 * to the caller as labels. ShowElementPreview takes the block and element selected in the state
 * and asks previewFieldLines for four lines. That function finds the element's place in the file
 * and passes its templates to composePreviewLine, which replaces the $...$ references through
 * ReadTypedValue. Blocks count from 1 here, with 0 or less meaning no selection.
 */
#include "corvane/rasq/ElementPreview.h"
#include "corvane/platform/Checks.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Parser.h"
#include "corvane/support/Procedures.h"

#include "FileAccess.h"

#include <cmath>

namespace corvane::rasq {

using platform::checkedAt;

using formats::ByteReader;

// In "Size: $4,x,INT16$" the reference splits into offset 4, an unused part and the type INT16.
// The two bytes at base + 4 replace it, so the bytes 10 00 give "Size: 16".
std::string composePreviewLine(RasqState& state, const ByteReader& file, std::int64_t base,
                               std::string_view line)
{
    std::string label;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '$') {
            label += line[i++];
            continue;
        }
        // The closing "$" is looked for from the second character on, so "$$" opens a
        // field reference that begins with "$".
        const auto close = i + 2 <= line.size() ? line.find('$', i + 2) : std::string_view::npos;
        // Without a closing "$" the rest of the line is the reference. For a "$" at the very end
        // this is substr(size), which is valid and empty.
        const auto reference = close == std::string_view::npos ? line.substr(i + 1)
                                                               : line.substr(i + 1, close - i - 1);
        i = close == std::string_view::npos ? line.size() : close + 1;

        support::FieldList items;
        support::SplitList(reference, items);
        double offset = 0;
        if (!parseNumber(items[1], offset))
            offset = 0;
        // Halves round to the even neighbour: an offset of 2.5 reads at base + 2.
        FieldFile field{file, base + static_cast<std::int64_t>(std::nearbyint(offset))};
        // The "file,section" pair is the form that ReadTypedValue splits again to look up a name
        // for the value.
        const std::string setting =
            support::IsFilled(items[4]) ? "ham.dsc," + items[4] : std::string();
        std::string description;
        std::int32_t size = 0;
        auto value = ReadTypedValue(state, field, items[3], setting, description, size);
        if (support::IsFilled(description))
            value = description + " (" + value + ")";
        label += value;
    }
    return label;
}

std::array<std::string, 4> previewFieldLines(RasqState& state, int block, int element)
{
    const auto* current = state.currentFile();
    if (!current || block < 1 || block > state.NumBlocks)
        return {};
    detail::FileBytes contents;
    const bool opened = contents.open(state.hostPath(current->Path));
    // The reader is a view into contents, so contents has to live until the lines are composed.
    return previewFieldLines(state, opened ? ByteReader(contents.bytes()) : ByteReader(), block,
                             element);
}

std::array<std::string, 4> previewFieldLines(RasqState& state, const ByteReader& file, int block,
                                             int element)
{
    std::array<std::string, 4> lines;
    if (!state.currentFile() || block < 1 || block > state.NumBlocks)
        return lines;
    const auto& b = checkedAt(state.Blocks, block - 1);
    const auto base = ElementOffset(state, b, element);
    for (int i = 1; i <= 4; ++i) {
        const auto line = state.ini.SectionEntry(state.DataDir, PreviewFile, b.Title, i);
        // An element without a place in the file shows the lines' texts without values.
        checkedAt(lines, i - 1) =
            composePreviewLine(state, base < 0 ? ByteReader() : file, base < 0 ? 0 : base, line);
    }
    return lines;
}

bool ShowElementPreview(RasqState& state, const std::string& description,
                        std::array<std::string, 5>& labels, bool& previewShown,
                        const std::string& modelFile, const PreviewCommandSink& command)
{
    labels[0] = description;
    if (state.CurrentBlock < 1 || state.CurrentBlock > state.NumBlocks)
        return false;
    const auto lines = previewFieldLines(state, state.CurrentBlock, state.CurrentElement);
    // Label 0 holds the description, so line i goes to label i + 1.
    for (std::size_t i = 0; i < lines.size(); ++i)
        labels[i + 1] = lines[i];
    const auto& b = checkedAt(state.Blocks, state.CurrentBlock - 1);
    previewShown = b.Extension == "POL";
    auto* current = state.currentFile();
    if (previewShown) {
        // The extraction runs before command 127 goes out, so a receiver that reacts at once comes
        // after it.
        if (current)
            Rasq_ExtractFile(state, *current, state.CurrentBlock, state.CurrentElement, modelFile,
                             ExtractFor::Preview);
        if (command)
            command(127, 0, 0, 0, 0);
    } else if (command) {
        command(501, 0, 0, 0, 0);
    }
    return previewShown;
}

} // namespace corvane::rasq
