#pragma once
// The field lines under the explorer's element list: ham.prv names, per block kind, four lines
// of text with $offset,unused,TYPE[,ham.dsc section]$ field references that are replaced by the
// selected element's values. No windows: the explorer gives its labels and its preview link.
#include "corvane/rasq/FieldModel.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace corvane::rasq {

inline constexpr const char* PreviewFile = "ham.prv";

// One ham.prv line with every field reference replaced by the value of the field at base plus
// its offset.
std::string composePreviewLine(RasqState& state, const formats::ByteReader& file, std::int64_t base,
                               std::string_view line);

// Lines 1 to 4 of element (0-based) of block (1-based) of the current file; empty lines where
// ham.prv has fewer, or no section for the kind.
std::array<std::string, 4> previewFieldLines(RasqState& state, int block, int element);
// The same over the file's bytes already in memory.
std::array<std::string, 4> previewFieldLines(RasqState& state, const formats::ByteReader& file,
                                             int block, int element);

// Sends a preview command (command, four options) to the embedded model preview.
using PreviewCommandSink = std::function<void(int, int, int, int, int)>;

// The element preview of the explorer: labels[0] = description, labels[1..4] the field lines of
// the selected element (CurrentBlock, CurrentElement). A polygon model is written to modelFile
// and the preview told to reload it (127); anything else shrinks the preview away (501).
// Returns the new value of previewShown, which it sets; without a current block only labels[0]
// changes, nothing is sent and the result is false.
bool ShowElementPreview(RasqState& state, const std::string& description,
                        std::array<std::string, 5>& labels, bool& previewShown,
                        const std::string& modelFile, const PreviewCommandSink& command);

} // namespace corvane::rasq
