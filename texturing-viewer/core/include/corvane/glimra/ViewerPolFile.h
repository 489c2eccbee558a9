#pragma once
// Reading a POL file into the viewer's tables with the file position of every byte the viewer
// may change, and the save that patches exactly those bytes in place: the file keeps its length
// and every other byte.
#include "corvane/glimra/ViewerModel.h"
#include "corvane/platform/Status.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane::glimra {

inline constexpr std::string_view GeneralReadError = "General read error.";
inline constexpr std::string_view BadColorMessage = "Bad color, resetting to 0.";
inline constexpr std::string_view ViewerCaptionPrefix = "Corvane GLIMRA32 - [";

// Reads the POL file at fileName (used exactly as passed) into the tables. The file is read into
// scratch tables first: a failed read leaves the model, its file name and its patch positions as
// they were, so a later save still patches the file they belong to.
platform::Status ViewerReadPolFile(ViewerModel& m, const std::string& fileName);

// The same from bytes already in memory; fileName names the file in the tables and messages.
platform::Status ViewerReadPolBytes(ViewerModel& m, std::span<const std::uint8_t> bytes,
                                    const std::string& fileName);

// The file name in capitals inside the caption's brackets.
std::string ViewerCaption(const std::string& fileName);

// A 16.16 value of the file for a Single: times 65536, to the nearest integer, halves to the even
// neighbour. False when it does not fit 32 bits.
bool EncodeFix(float value, std::int32_t& out);

// Patches the header's texture count and first texture and every changed textured polygon into
// fileName. On failure Modified stays set, and so does the Changed flag of every polygon that was
// not written. Never creates a file and never writes past the end of the file that was read; a
// file whose length is no longer the one read is refused. A textured polygon whose texture lies
// outside 0 to TextureCount - 1 is skipped (and named in the failure): its record cannot take a
// flat polygon's -1 or a missing texture.
platform::Status SaveTextureChanges(ViewerModel& m, const std::string& fileName);
// The same patches into the bytes the model was read from (ViewerReadPolBytes), in memory: no
// lock, no stamp, the same rules for what is written where.
platform::Status SaveTextureChangesTo(ViewerModel& m, std::span<std::uint8_t> bytes);
// The header of the box that shows a refused save.
inline constexpr std::string_view SaveRefusedHeader = "Changes not saved";

// Writes one polygon's texture number and coordinates. Coordinates the tools did not change are
// written with their raw values as read.
platform::Status WritePolygonTexture(ViewerModel& m, const std::string& fileName, int polygonIndex);

} // namespace corvane::glimra
