#pragma once
// The resource editor's program-wide tables: the file table, the block table of the open file,
// the model-data tables, the relation tables, the error log and the selection. One object per
// program, passed by reference; tests make a fresh one.
#include "corvane/platform/Files.h"
#include "corvane/rasq/BlockTypes.h"
#include "corvane/rasq/Services.h"
#include "corvane/support/Numbers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace corvane::rasq {

namespace detail {
struct WrittenFile;
}

inline constexpr int MaxFiles = 64;
inline constexpr int MaxBlocks = 64;
inline constexpr int MaxModels = 256;
inline constexpr int MaxErrors = 128;
inline constexpr int RobotSlots = 129; // robot numbers 0..128
inline constexpr int ModelSlots = 257; // model numbers 0..256

enum FileKind : std::int16_t
{
    KindHam = 1,
    KindVham = 101,
    KindHxm = 201,
};

struct FileRecord
{
    std::string Path;
    std::string Name;
    std::int16_t Kind = 0;
    std::string Description;
    std::string Dir;
    std::int32_t HogOffset = 0;
    // The archive entry's data size, so that nothing is read past the entry; -1 for a plain file.
    std::int32_t HogSize = -1;
};

struct ErrorEntry
{
    std::int16_t Code = 0;
    std::string Text;
};

struct RasqState
{
    RasqState(Reporter& reporter, IniReader& ini, std::string dataDir,
              PathResolver resolver = plainHostPath);

    Reporter& reporter;
    IniReader& ini;
    std::string DataDir; // holds ham.fmt, ham.lst, ham.dsc
    PathResolver hostPath;

    // Block-type table, one record per kind (index = kindIndex).
    std::array<BlockRecord, KindCount> BlockTypes;

    // File table.
    std::array<FileRecord, MaxFiles> Files;
    std::int16_t FileCount = 0;
    std::int16_t CurrentFile = 0; // 1-based
    bool FileListChanged = false;

    // The file parsed last.
    std::string ParsedPath;                         // its Path
    std::optional<platform::FileStamp> ParsedStamp; // the bytes the block table was read from
    // Those bytes (the whole file or archive; after an element operation the written file up to
    // the entry's end): an element the window showed is found in them as it was read.
    std::shared_ptr<const platform::ByteBuffer> ParsedBytes;
    // What the last element operation wrote, for the parse that follows it (used once).
    std::shared_ptr<const detail::WrittenFile> JustWritten;
    // How often a file changed behind the editor was parsed again (the window then shows it anew).
    std::uint32_t ReadAgain = 0;
    // Said after the reason in every box that refuses a change of the open file, while the caller
    // holds work that the change was to keep: where that work waits meanwhile. Empty otherwise.
    std::string RefusalNote;
    std::string TypeSection;
    std::string TypeDesc;
    std::int32_t FileVersion = 0;
    std::int16_t NumBlocks = 0;
    std::array<BlockRecord, MaxBlocks> Blocks; // 0-based here; the user's block i is Blocks[i - 1]
    std::array<std::string, MaxBlocks> BlockNames;
    std::array<std::int32_t, MaxModels> ModelDataSize{};
    std::array<std::int32_t, MaxModels> ModelDataOffset{};

    // Relation tables (true = -1).
    std::array<std::int16_t, RobotSlots> RobotAssigned{};
    std::array<std::int16_t, RobotSlots> RobotElement{};
    std::array<std::int16_t, RobotSlots> RobotModelDefined{};
    std::array<std::int16_t, RobotSlots> RobotHasSimpler{};
    std::array<std::int16_t, RobotSlots> RobotSimplerModel{};
    std::array<std::int16_t, ModelSlots> ModelUsed{};
    std::array<std::int16_t, ModelSlots> ModelDefined{};
    std::array<std::int16_t, ModelSlots> ModelIsSimpler{};
    std::array<std::int16_t, ModelSlots> ModelSimplerModel{};
    std::array<std::int16_t, ModelSlots> ModelRobot{};
    std::int16_t RobotCount = 0;
    std::int16_t OrphanModelCount = 0;

    // Error log.
    std::array<ErrorEntry, MaxErrors> ErrorLog;
    std::int16_t ErrorCount = 0;

    // Selection.
    std::int16_t CurrentBlock = 0;
    std::int16_t CurrentElement = 0;
    std::int16_t InsertIndex = -1;
    std::string ElementFilePath;

    // The assistant's screen code.
    std::int16_t AssistScreen = 0;

    // The open entry of the file table, or nullptr.
    FileRecord* currentFile();
    const FileRecord* currentFile() const;
};

// A heap-allocated state (the tables are large).
std::unique_ptr<RasqState> makeRasqState(Reporter& reporter, IniReader& ini, std::string dataDir,
                                         PathResolver resolver = plainHostPath);

// Block-type table.
void InitBlockTypes(RasqState& state);
// Returns false when ham.lst lacks a size or holds a non-number (the start-up then fails).
bool initBlockTypesChecked(RasqState& state);
void InitBlockType(RasqState& state, BlockRecord& record, const std::string& section,
                   const std::string& title);

// Error log and the editor's error report.
void AddError(RasqState& state, std::int16_t code, const std::string& text);
void GetErrorText(std::int16_t code, std::string& header, std::string& message, std::string& hint);
void ShowEditorError(RasqState& state, const std::string& message, std::int16_t flag);

// TrimAll of the support library, as a value.
std::string trimAll(std::string_view s);

} // namespace corvane::rasq
