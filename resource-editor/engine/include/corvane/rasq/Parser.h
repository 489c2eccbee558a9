#pragma once
// The resource-file parser: the file type from the first four bytes and ham.fmt, every block
// located by its kind's rule, the HXM replacement numbers and the robot/model relation tables.
#include "corvane/formats/ByteReader.h"
#include "corvane/rasq/RasqState.h"

#include <cstdint>

namespace corvane::rasq {

// Parses the file-table entry (callers pass the current one). On an unknown or damaged file the
// box "Invalid HAM/HXM file" is shown, AssistScreen becomes 1 and nothing else changes.
void InitRasq(RasqState& state, FileRecord& file);

enum class ParseResult
{
    Parsed,
    Invalid,      // the "Invalid HAM/HXM file" box was shown
    UnknownBlock, // the fatal "Unknown block type" box was shown
};

// InitRasq over bytes already in memory (the whole file or archive); used by replace.
ParseResult parseBytes(RasqState& state, FileRecord& file, formats::ByteReader whole);

// Parses a file that another program changed since its last parse, from the new bytes: an
// archive is listed again (the file table takes the new listing) and the entry of the same name
// is parsed where it lies now. When that fails the file is closed (the file table emptied, no
// block left), so that no operation runs on tables that describe other bytes. Counts ReadAgain.
ParseResult parseChanged(RasqState& state, FileRecord& file, formats::ByteReader whole);

// Empties the file table and the block table: nothing is left open for the tree and the
// operations to act on.
void closeFiles(RasqState& state);

// The offset of element n of a block; -1 when n lies outside the model tables.
std::int32_t ElementOffset(const RasqState& state, const BlockRecord& block, std::int32_t n);

// The number by which the game knows element n (by the current file's kind).
std::int16_t RealElementNumber(const RasqState& state, const BlockRecord& block, std::int32_t n);

} // namespace corvane::rasq
