#pragma once
// Element files ("HMEL") and the element operations on a resource file: extract, delete,
// insert, and replace as one step. Every rewrite goes to a uniquely named temporary file beside
// the resource file (or archive) and replaces it in one rename; on failure it stays as it was.
#include "corvane/rasq/RasqState.h"

#include <cstdint>
#include <string>

namespace corvane::rasq {

inline constexpr std::uint32_t ElementMagic = 1279610184; // "HMEL"

// block is 1-based, element 0-based. Each returns whether the file was written.
bool Rasq_ExtractFile(RasqState& state, const FileRecord& file, int block, int element,
                      const std::string& outPath);
bool Rasq_Delete(RasqState& state, FileRecord& file, int block, int element);
bool Rasq_Insert(RasqState& state, FileRecord& file, const std::string& path, int block,
                 int insertAt);
// Delete element, then insert the element file at its place (at the end when it was the last;
// HXM records are appended): the same bytes as the two steps, validated first and written once.
// Afterwards the tables describe the file without the element; the caller parses again.
bool Rasq_Replace(RasqState& state, FileRecord& file, const std::string& path, int block,
                  int element);

// The blocks (1-based) that an element operation on block takes: those sharing its count.
std::vector<int> elementGroup(const RasqState& state, int block);

} // namespace corvane::rasq
