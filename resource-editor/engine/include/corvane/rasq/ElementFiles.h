#pragma once
// Element files ("HMEL") and the element operations on a resource file: extract, delete,
// insert, replace as one step, and assign. Every rewrite goes to a temporary file beside the
// resource file (or archive) and replaces it in one rename; on failure it stays as it was. Each
// operation first checks that the file holds the bytes that were parsed last: when another
// program changed it, nothing is written, a box says so and the file is parsed again. Writers hold
// the file lock from that check to the rename.
#include "corvane/rasq/RasqState.h"

#include <cstdint>
#include <span>
#include <string>

namespace corvane::rasq {

inline constexpr std::uint32_t ElementMagic = 1279610184; // "HMEL"

// The element file of element (0-based) of block (1-based) cut from the bytes of the file, the
// whole archive for an archive's entry, into out (its room is kept for the next): the head, then
// the element's record of each block of its group; nothing for a block that does not exist.
// Throws formats::ReadError when a record lies outside.
void cutElementFile(const RasqState& state, const FileRecord& file,
                    std::span<const std::uint8_t> whole, int block, int element, std::string& out);

// What an element is extracted for: an element file asked for (extract, hand-over), or the
// model preview of the selected element, which writes nothing the user asked for.
enum class ExtractFor
{
    ElementFile,
    Preview,
};

// The element file of element (0-based) of block (1-based) of the current file as the last parse
// read it (from ParsedBytes, not the file as it is now); empty when there is no such element.
std::string parsedElementFile(const RasqState& state, int block, int element);

// block is 1-based, element 0-based. Each returns whether the file was written.
bool Rasq_ExtractFile(RasqState& state, FileRecord& file, int block, int element,
                      const std::string& outPath, ExtractFor purpose = ExtractFor::ElementFile);
bool Rasq_Delete(RasqState& state, FileRecord& file, int block, int element);
bool Rasq_Insert(RasqState& state, FileRecord& file, const std::string& path, int block,
                 int insertAt);
// Delete element, then insert the element file at its place (at the end when it was the last;
// HXM records are appended): the same bytes as the two steps, validated first and written once.
// Afterwards the tables describe the file without the element; the caller parses again.
bool Rasq_Replace(RasqState& state, FileRecord& file, const std::string& path, int block,
                  int element);

// Writes number as the Int32 at the start of element's record (the game element an HXM record
// replaces).
bool Rasq_Assign(RasqState& state, FileRecord& file, int block, int element, std::int32_t number);

// The blocks (1-based) that an element operation on block takes: those sharing its count.
std::vector<int> elementGroup(const RasqState& state, int block);

} // namespace corvane::rasq
