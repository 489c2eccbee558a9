/*
 * Sets up the state the parser works on and serves the parts used around a parse: the block-type
 * table, the current file and the error log. The constructor fills in what is fixed for each kind,
 * and initBlockTypesChecked then adds the element sizes from ham.lst and the names from ham.dsc.
 * That second step has to come before a parse, which measures blocks with those sizes. AddError
 * collects numeric codes during the parse, and GetErrorText supplies their wording.
 */
#include "corvane/rasq/RasqState.h"
#include "corvane/platform/Checks.h"
#include "corvane/support/Procedures.h"

namespace corvane::rasq {

using platform::checkedAt;

RasqState::RasqState(Reporter& reporter_, IniReader& ini_, std::string dataDir,
                     PathResolver resolver)
    : reporter(reporter_), ini(ini_), DataDir(std::move(dataDir)), hostPath(std::move(resolver))
{
    // The kind's number is also its index in BlockTypes. No ini file is read here, so ElementSize
    // and the element names are still to be loaded.
    for (int i = 0; i < KindCount; ++i) {
        const auto& info = kindInfo(static_cast<BlockKind>(i));
        auto& r = checkedAt(BlockTypes, i);
        r.Kind = info.kind;
        r.Extension = info.extension;
        r.Group = info.group;
        r.FirstPicture = info.firstPicture;
        r.LastPicture = info.lastPicture;
        r.Title = info.title;
    }
}

std::unique_ptr<RasqState> makeRasqState(Reporter& reporter, IniReader& ini, std::string dataDir,
                                         PathResolver resolver)
{
    return std::make_unique<RasqState>(reporter, ini, std::move(dataDir), std::move(resolver));
}

// CurrentFile counts from one, so 1 means Files[0], and 0 means no file is selected. The result
// points into the table, so its contents change when the listing is rebuilt.
FileRecord* RasqState::currentFile()
{
    if (CurrentFile < 1 || CurrentFile > FileCount || CurrentFile > MaxFiles)
        return nullptr;
    return &checkedAt(Files, CurrentFile - 1);
}

const FileRecord* RasqState::currentFile() const
{
    // The other overload only reads, so casting const away changes nothing and the range test
    // stays in one place.
    return const_cast<RasqState*>(this)->currentFile();
}

// ---- text helpers ----

std::string trimAll(std::string_view s)
{
    // Works on a copy, because support::TrimAll changes its argument.
    std::string t(s);
    support::TrimAll(t);
    return t;
}

namespace {

// Limits the value instead of letting it wrap: 70000 becomes 32767, where a plain cast would give
// 4464.
std::int16_t toInt16(long long v)
{
    if (v < -32768)
        return -32768;
    if (v > 32767)
        return 32767;
    return static_cast<std::int16_t>(v);
}

} // namespace

// ---- block-type table ----

void InitBlockType(RasqState& state, BlockRecord& record, const std::string& section,
                   const std::string& title)
{
    // Without a title the section name is shown instead.
    record.Title = support::IsFilled(title) ? title : section;
    state.reporter.status("Initializing " + record.Title);
    record.ElementNames.clear();
    auto min = toInt16(
        support::leadingInteger(state.ini.ReadIni(state.DataDir, "ham.dsc", section, "Min")));
    auto max = toInt16(
        support::leadingInteger(state.ini.ReadIni(state.DataDir, "ham.dsc", section, "Max")));
    // A range with a negative Max, or with Min above Max, leaves the block without names; the old
    // ones were cleared above.
    if (max < 0 || min > max)
        return;
    // Limits the range to the 0 to 255 used as indices, so Min -5 with Max 300 reads names 0 to
    // 255. Min 300 with Max 400 passes the test above, but the loop then has nothing to do.
    if (min < 0)
        min = 0;
    if (max > 255)
        max = 255;
    ElementNameTable::Names names;
    for (int n = min; n <= max; ++n)
        checkedAt(names, n) =
            state.ini.ReadIni(state.DataDir, "ham.dsc", section, std::to_string(n));
    record.ElementNames.assign(std::move(names));
}

// Returns false when a struct size is missing or not a whole number. That kind keeps its former
// ElementSize, and the remaining sizes and all names are still loaded.
bool initBlockTypesChecked(RasqState& state)
{
    bool ok = true;
    for (int i = 0; i < KindCount; ++i) {
        const auto& info = kindInfo(static_cast<BlockKind>(i));
        auto& r = checkedAt(state.BlockTypes, i);
        // Models differ in length, so this kind gets the marker that makes ElementOffset use the
        // per-model offsets.
        if (info.kind == BlockKind::ModelData) {
            r.ElementSize = VariableSize;
            continue;
        }
        if (const auto size = support::wholeNumber(
                state.ini.ReadIni(state.DataDir, "ham.lst", "StructSizes", info.name)))
            r.ElementSize = *size;
        else
            ok = false;
    }

    // The order in which names are loaded and the status messages appear. A new kind has to be
    // added here too: an unfilled place would hold the kind with value 0, and the new one would
    // get no names.
    static constexpr BlockKind Order[KindCount] = {
        BlockKind::RobotTypes,
        BlockKind::RobotJoints,
        BlockKind::Textures1,
        BlockKind::Textures2,
        BlockKind::Sounds1,
        BlockKind::Sounds2,
        BlockKind::VClips,
        BlockKind::EClips,
        BlockKind::WClips,
        BlockKind::WeaponTypes,
        BlockKind::PowerupTypes,
        BlockKind::Gagues1,
        BlockKind::Gagues2,
        BlockKind::ObjectBitmaps1,
        BlockKind::ObjectBitmaps2,
        BlockKind::ObjectBitmapsVham,
        BlockKind::ObjectBitmapPtrsVham1,
        BlockKind::ObjectBitmapPtrsVham2,
        BlockKind::Cockpits,
        BlockKind::Reactors,
        BlockKind::PolygonModels,
        BlockKind::ModelData,
        BlockKind::DyingModelNums,
        BlockKind::DeadModelNums,
        BlockKind::SinglePlayerShip,
        BlockKind::Marker,
        BlockKind::PolygonModelsPlus,
        BlockKind::RobotTypesPlus,
        BlockKind::ObjectBitmapsPlus,
        BlockKind::RobotJointsPlus,
    };
    for (const auto kind : Order) {
        const auto& info = kindInfo(kind);
        // A title equal to its section is passed empty, as the start-up does.
        const std::string title = std::string(info.title) == info.dscSection ? "" : info.title;
        InitBlockType(state, checkedAt(state.BlockTypes, kindIndex(kind)), info.dscSection, title);
    }
    return ok;
}

void InitBlockTypes(RasqState& state)
{
    initBlockTypesChecked(state);
}

// ---- error log ----

void AddError(RasqState& state, std::int16_t code, const std::string& text)
{
    // When the log is full, its last entry gives way to code 1. The count drops by one, so the
    // nested call finds room, fills the table again and goes no deeper. Further errors repeat this
    // with the same outcome.
    if (state.ErrorCount >= MaxErrors && code != 1) {
        state.ErrorCount = MaxErrors - 1;
        AddError(state, 1, "");
        return;
    }
    if (state.ErrorCount >= MaxErrors)
        return; // never past the table
    checkedAt(state.ErrorLog, state.ErrorCount) = ErrorEntry{code, text};
    ++state.ErrorCount;
}

// Code 1 is the entry AddError writes into a full log, and code 2 comes from buildRelations. An
// unknown code still fills all three strings.
void GetErrorText(std::int16_t code, std::string& header, std::string& message, std::string& hint)
{
    switch (code) {
    case 1:
        header = "Errorlog full";
        message = "More than 128 errors occured. The rest is skipped.";
        hint = "Fix some of the above errors to get the rest.";
        break;
    case 2:
        header = "Assign error";
        message = "Two elements are assigned to the same replacement element nr.";
        hint = "Delete or reassign one of the elements in the Advanced list.";
        break;
    case 3:
        header = "Orphan model";
        message = "A polymodel was created, but no robot_type links to it.";
        hint = "Add a robot description in the robot_types section for the robot.";
        break;
    case 4:
        header = "V-HAM limits exceeded";
        message = "A V-HAM must not contain to have more than a special limit of each type. "
                  "Otherwise D2 crashes.";
        hint = "Delete some elements or move them to HXM files.";
        break;
    default:
        header = "??";
        message = "Internal error: Unknown errornumber " + std::to_string(code);
        hint = "Contact the author of ZIVERIVE32 with the error number.";
        break;
    }
}

// A flag of -1 shows the box and beeps, another negative flag only beeps, and 0 or more does
// nothing.
void ShowEditorError(RasqState& state, const std::string& message, std::int16_t flag)
{
    if (flag == -1)
        state.reporter.showError({"xxx", "Error ", message});
    if (flag < 0)
        state.reporter.beep();
}

} // namespace corvane::rasq
