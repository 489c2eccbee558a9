#pragma once
// POL files: the element-file container ("HMEL", version 1, element number), the game's
// 734-byte polygon-model header, the byte code and the two trailing model numbers. The reader
// fills the model tables; the writer compiles them anew, checked before the disk is touched and
// written through a temporary file beside the target. Header values the tables do not edit
// (sizes, sort planes, the lower-detail link, the texture count) are written as read while what
// they depend on is unchanged.
#include "corvane/formats/PolHeader.h"
#include "corvane/model/ModelTables.h"
#include "corvane/platform/Status.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane::model {

inline constexpr std::size_t PolHeaderOffset = formats::PolContainerSize;
inline constexpr std::size_t PolHeaderSize = formats::PolModelHeaderSize;
inline constexpr std::size_t PolCodeOffset = formats::PolCodeOffset;
inline constexpr std::size_t MaxCodeSize = 32767;
// No model the tables can hold comes near this (512 polygons of byte code are well under a
// megabyte); a larger file is refused from its size, before it is read, by every program that
// opens POL files.
inline constexpr std::size_t MaxPolFileBytes = 16u << 20;

inline constexpr std::string_view GeneralReadError = "General read error.";
inline constexpr std::string_view GeneralWriteError = "General write error.";
inline constexpr std::string_view CheckFailedError = "Check/compress failed. Model not saved.";
inline constexpr std::string_view SizeMismatchError =
    "Internal save error: model_data_size incorrect";

// Reads a POL file into the tables; on failure the error text. A failed read
// leaves the empty model and no file name, so that a save cannot overwrite the unread file.
platform::Status ReadPolFile(ModelTables& m, const std::string& path);

// After a read that failed (or found no file): the empty model and no file name, so that a save
// cannot overwrite the unread file. The preview is not told; the caller shows what it wants.
void ForgetUnreadModel(ModelTables& m);

// The same from bytes already in memory (the path only names the file in messages).
platform::Status ReadPolBytes(ModelTables& m, std::span<const std::uint8_t> bytes,
                              const std::string& path);

// The silent submodel check before a save: groups the points of each submodel together
// (renumbering every reference to them) and compresses the submodel numbers; CheckResult 0 when
// a polygon spans submodels.
void CheckSubmodelsSilent(ModelTables& m);

// Compiles the tables into the bytes of a POL file (runs the check first). Nothing is written
// anywhere.
platform::Status CompilePol(ModelTables& m, std::string& bytes);

// Checks, compiles and writes the model to path. The previous file stays as it was on every
// failure.
platform::Status WritePolFile(ModelTables& m, const std::string& path);

// A save of the model over its own file (ModelFileName): what went wrong, and whether it was
// another program's doing (its change since the read, or its lock held past platform::LockWait),
// which the editor says in a box. Nothing is written then, and the model stays as it is.
struct ModelSave
{
    platform::Status status;
    bool anotherProgram = false;
};
enum class SaveOver
{
    Unchanged, // only the file as it was read or last saved here, or none at all (deleted since)
    Anything,  // whatever is there: the user chose the name (Save As)
};
// Checks, compiles and writes the model to ModelFileName; FileStamp becomes the written bytes'.
ModelSave SaveModelFile(ModelTables& m, SaveOver over);
// The refusal of a save over a file that another program changed since it was read.
std::string ChangedSinceReadText(const std::string& path);

// Writes the model from a copy of the tables, so that the live tables (marks, point order) do
// not change under the user: the preview's exchange file.
platform::Status WritePolFileFromCopy(const ModelTables& m, const std::string& path);

// The polygon whose plane best orders submodel s against its parent; sets Modified.
std::int16_t FindSortingPolygon(ModelTables& m, std::int16_t s);
void FindAllSortingPolygons(ModelTables& m);

// The byte code of a compiled POL file (the span after the header, model_data_size long), or an
// empty span when the file is too short.
std::span<const std::uint8_t> polByteCode(std::span<const std::uint8_t> file);

} // namespace corvane::model
