/*
 * Turns the bytes of a resource file, plain or held as an entry in a HOG archive, into the block
 * tables of RasqState. InitRasq obtains the bytes and their stamp and hands them to parseBytes, or
 * to parseChanged when an archive's entry is no longer where the table has it. parseBytes
 * identifies the file from its head, locates the blocks listed in ham.fmt in a separate plan, and
 * copies that plan into the state once every block was found. A file that fails before that point
 * leaves the block tables as they were. Replacement numbers are read next, because the robot and
 * model links built last depend on them.
 */
#include "corvane/rasq/Parser.h"
#include "corvane/platform/Checks.h"
#include "corvane/rasq/Hog.h"
#include "corvane/support/Procedures.h"

#include "FileAccess.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace corvane::rasq {

using platform::checkedAt;

using formats::ByteReader;
using formats::ReadError;

namespace {

constexpr const char* FormatFile = "ham.fmt";

// Position of one block. The offsets count from the start of the whole file, also for an archive's
// entry, because entryReader keeps position 0 at the file's start.
struct Located
{
    std::int32_t Count = 0;
    std::int32_t TableOffset = 0;
    std::int32_t EndOffset = 0;
    std::int32_t CountOffset = 0;
};

// A damaged file: the parse stops with the "Invalid HAM/HXM file" box.
struct Damaged
{
};

// Splits at commas into a fixed 16 fields, so callers can index a field without checking how many
// there were; absent ones are empty. "a,b,,7" gives "a", "b", "" and "7", followed by twelve empty
// fields.
std::array<std::string, 16> splitList(const std::string& s)
{
    std::array<std::string, 16> fields;
    if (s.empty())
        return fields;
    std::string rest = s;
    std::size_t taken = 0;
    while (taken < 15) {
        const auto comma = rest.find(',');
        if (comma == std::string::npos)
            break;
        fields[taken++] = rest.substr(0, comma);
        rest.erase(0, comma + 1);
    }
    // Takes what follows the last comma that was split. After 15 splits this is field 16, which
    // keeps its remaining commas.
    fields[taken] = rest;
    for (auto& f : fields)
        f = trimAll(f);
    return fields;
}

std::int32_t position(const ByteReader& r)
{
    return static_cast<std::int32_t>(r.pos());
}

// Throws on a negative length before it reaches the reader. The 64-bit count lets callers multiply
// two 32-bit values without overflow.
void skipChecked(ByteReader& r, std::int64_t count)
{
    if (count < 0)
        throw Damaged{};
    r.skip(count);
}

// Refuses a negative count here, so the products and loops that use it start from zero or more.
std::int32_t readCount(ByteReader& r)
{
    const auto count = r.i32();
    if (count < 0)
        throw Damaged{};
    return count;
}

// Working copy of the state's positions, indexed by kind. Blocks pass values to each other through
// it: a later block may need the count or the model sizes an earlier one left here, so the order
// in ham.fmt matters.
struct ParseWork
{
    std::array<Located, KindCount> loc;
    std::array<std::int32_t, MaxModels> dataSize{};
    std::array<std::int32_t, MaxModels> dataOffset{};
};

// Measures one block from where r stands and leaves r behind it, ready for the next block. It
// throws Damaged or ReadError when the block does not fit, and locateBlocks turns both into the
// same message.
void locate(BlockKind kind, std::int32_t elementSize, ByteReader& r, ParseWork& w)
{
    const auto& info = kindInfo(kind);
    auto& self = checkedAt(w.loc, kindIndex(kind));
    // ModelData has the VariableSize marker in place of a byte size and its case does not use
    // elementSize, so the sign test leaves it out.
    if (elementSize < 0 && info.locator != Locator::ModelData)
        throw Damaged{};
    switch (info.locator) {
    case Locator::OwnCount:
        // Taken before the count is read, while TableOffset is taken after it. A block at 100 with
        // 3 elements of 10 bytes gets CountOffset 100, TableOffset 104 and EndOffset 134.
        self.CountOffset = position(r);
        self.Count = readCount(r);
        self.TableOffset = position(r);
        skipChecked(r, static_cast<std::int64_t>(self.Count) * elementSize);
        self.EndOffset = position(r);
        break;
    case Locator::SharedCount: {
        // The file stores this count once, in front of the partner block, so the partner has to
        // come earlier in the list. CountOffset is copied too, and both blocks then refer to the
        // same stored number.
        const auto& partner = checkedAt(w.loc, kindIndex(info.partner));
        self.Count = partner.Count;
        self.CountOffset = partner.CountOffset;
        self.TableOffset = position(r);
        skipChecked(r, static_cast<std::int64_t>(self.Count) * elementSize);
        self.EndOffset = position(r);
        break;
    }
    case Locator::SingleElement:
        self.Count = 1;
        self.TableOffset = position(r);
        skipChecked(r, elementSize);
        // The file holds no count for a single element, so there is no offset to give; the end is
        // not recorded either.
        self.CountOffset = -1;
        self.EndOffset = -1;
        break;
    case Locator::PolygonModels: {
        self.CountOffset = position(r);
        self.Count = readCount(r);
        self.TableOffset = position(r);
        // Bounds i for dataSize and dataOffset, which have MaxModels entries.
        if (self.Count > MaxModels)
            throw Damaged{};
        // The model data block has no count of its own. It gets the number of models here and
        // relies on it when its turn comes.
        auto& data = checkedAt(w.loc, kindIndex(BlockKind::ModelData));
        data.Count = self.Count;
        data.TableOffset = self.TableOffset;
        for (std::int32_t i = 0; i < self.Count; ++i) {
            // An HXM record starts with the number of the model it replaces. It is passed over
            // here and read later through realNumber.
            if (elementSize == HxmPolygonRecordSize)
                r.i32();
            r.i32();
            const auto size = r.i32();
            if (size < 0)
                throw Damaged{};
            // Kept because the ModelData block is only a run of bytes; these sizes are what
            // divides it into models.
            checkedAt(w.dataSize, i) = size;
            // The two 32-bit values just read are the first 8 bytes of the header, so only the
            // rest is skipped.
            r.skip(PolygonHeaderSize - 8);
            // In this kind the data follows its own header directly, so the offset is known at
            // once and the reader must step over size plus 8 bytes to reach the next record. For
            // the other kinds the ModelData block supplies the offsets.
            if (kind == BlockKind::PolygonModelsPlus) {
                checkedAt(w.dataOffset, i) = position(r);
                skipChecked(r, static_cast<std::int64_t>(size) + 8);
            }
        }
        self.EndOffset = position(r);
        break;
    }
    case Locator::ModelData: {
        const auto& models = checkedAt(w.loc, kindIndex(BlockKind::PolygonModels));
        self.CountOffset = models.CountOffset;
        self.TableOffset = position(r);
        if (self.Count < 0 || self.Count > MaxModels)
            throw Damaged{};
        // The models lie back to back. With sizes 50 and 70 and the block at 1000, the offsets are
        // 1000 and 1050 and EndOffset is 1120.
        for (std::int32_t i = 0; i < self.Count; ++i) {
            checkedAt(w.dataOffset, i) = position(r);
            skipChecked(r, checkedAt(w.dataSize, i));
        }
        self.EndOffset = position(r);
        break;
    }
    }
}

// Offset of element n, throwing when it has none (so that a lenient step skips it).
std::int64_t elementAt(const RasqState& state, const BlockRecord& block, std::int32_t n)
{
    const auto offset = ElementOffset(state, block, n);
    if (offset < 0)
        throw ReadError("no such element");
    return offset;
}

// Converts a place in a block to the game's element number. Place 3 is 3 in a HAM, 123 in a V-HAM
// block whose VhamBase is 120, and whatever number the element itself carries in an HXM. The
// reader is null when no parse is running.
std::int16_t realNumber(std::int16_t fileKind, const RasqState& state, const BlockRecord& block,
                        std::int32_t n, const ByteReader* reader)
{
    switch (fileKind) {
    case KindHam:
        return static_cast<std::int16_t>(n);
    case KindVham:
        return static_cast<std::int16_t>(block.VhamBase + n);
    case KindHxm:
        // These come from the table that readReplacements fills, so that has to run before
        // anything asks for HXM numbers.
        if (n >= 0 && n < 256)
            return checkedAt(block.Replacement, n);
        if (n >= 256) {
            if (reader)
                return static_cast<std::int16_t>(reader->i32At(elementAt(state, block, n)));
            const auto* file = state.currentFile();
            // Without a reader the number is fetched from the current file on disk. No current
            // file, a failed open or a failed read all yield 0.
            if (!file)
                return 0;
            detail::FileBytes contents;
            if (!contents.open(state.hostPath(file->Path)))
                return 0;
            try {
                return static_cast<std::int16_t>(
                    ByteReader(contents.bytes()).i32At(elementAt(state, block, n)));
            } catch (const ReadError&) {
                return 0;
            }
        }
        return 0;
    default:
        return 0;
    }
}

// Derives the links between robots and models from the first and third block, so it depends on
// ham.fmt listing robots first and polygon models third. The robot pass must come first, because
// the model pass reads the ModelRobot entries it sets. An element that cannot be read is skipped
// and the rest still count.
void buildRelations(RasqState& s, std::int16_t fileKind, const ByteReader& r)
{
    // Set flags are stored as -1 and tested with == True, so a stored 1 would count as not set.
    constexpr std::int16_t True = -1;
    constexpr std::int16_t False = 0;
    // -999 stands for no link. It lies outside the ranges tested below, so an unset entry is not
    // taken for a robot or model number.
    s.RobotSimplerModel.fill(-999);
    s.ModelSimplerModel.fill(-999);
    s.ModelRobot.fill(-999);
    s.RobotAssigned.fill(False);
    s.RobotModelDefined.fill(False);
    s.RobotHasSimpler.fill(False);
    s.ModelUsed.fill(False);
    s.ModelDefined.fill(False);
    s.ModelIsSimpler.fill(False);

    if (s.NumBlocks >= 1) {
        const auto& first = s.Blocks[0];
        for (std::int32_t j = 0; j < first.Count; ++j) {
            try {
                // The 32-bit value at byte 4 of a robot element is used as its model number.
                const auto m = r.i32At(elementAt(s, first, j) + 4);
                const auto rn = realNumber(fileKind, s, first, j, &r);
                if (rn >= 0 && rn <= 128)
                    checkedAt(s.RobotElement, rn) = static_cast<std::int16_t>(j);
                if (m >= 0 && m <= 256 && rn >= 0 && rn <= 128) {
                    const auto ri = static_cast<std::size_t>(rn);
                    // Two robots with the same real number are logged as an error, yet the later
                    // one still overwrites the links of the earlier.
                    if (s.RobotAssigned[ri] == True)
                        AddError(s, 2, "ROBOT_TYPES");
                    checkedAt(s.ModelRobot, m) = rn;
                    s.RobotAssigned[ri] = True;
                    checkedAt(s.ModelUsed, m) = True;
                }
            } catch (const ReadError&) {
            }
        }
    }
    if (s.NumBlocks >= 3) {
        const auto& third = s.Blocks[2];
        for (std::int32_t j = 0; j < third.Count; ++j) {
            try {
                // The byte counts from one, with 0 for no simpler model: 5 means model 4, and 0
                // gives d = -1, which fails the range test below.
                const auto sb = r.u8At(elementAt(s, third, j) + 737);
                const int d = sb - 1;
                const auto rn = realNumber(fileKind, s, third, j, &r);
                if (rn < 0 || rn > 256)
                    continue;
                const auto ri = static_cast<std::size_t>(rn);
                // The robot the first pass linked to this model, or a negative value when there is
                // none or when an earlier model named this one as its simpler form.
                const auto k = s.ModelRobot[ri];
                if (s.ModelDefined[ri] == True)
                    AddError(s, 2, "POLYGON_MODELS");
                s.ModelDefined[ri] = True;
                if (k >= 0 && k <= 128)
                    checkedAt(s.RobotModelDefined, k) = True;
                if (d >= 0 && d <= 256) {
                    const auto di = static_cast<std::size_t>(d);
                    s.ModelSimplerModel[ri] = static_cast<std::int16_t>(d);
                    // The negated robot number marks a link held only through the detailed model.
                    // If model 10 belongs to robot 7 and names model 11, entry 11 becomes -7, and
                    // the 0 to 128 tests then keep model 11 from claiming the robot. Without a
                    // robot, -999 turns into 999, which those tests reject as well.
                    s.ModelRobot[di] = static_cast<std::int16_t>(-k);
                    s.ModelIsSimpler[di] = True;
                    if (k >= 0 && k <= 128) {
                        checkedAt(s.RobotSimplerModel, k) = static_cast<std::int16_t>(d);
                        checkedAt(s.RobotHasSimpler, k) = True;
                    }
                }
            } catch (const ReadError&) {
            }
        }
    }
    // Counted from the flags and not during the pass, so robots sharing a number count once.
    s.RobotCount = 0;
    for (int i = 0; i < RobotSlots; ++i)
        if (checkedAt(s.RobotAssigned, i) == True)
            ++s.RobotCount;
    // A model is an orphan when it is defined, no robot uses it and no other model names it as its
    // simpler form. This needs the finished flags of both passes.
    s.OrphanModelCount = 0;
    for (int m = 0; m < 256; ++m) {
        const auto i = static_cast<std::size_t>(m);
        if (s.ModelDefined[i] == True && s.ModelIsSimpler[i] != True && s.ModelUsed[i] != True)
            ++s.OrphanModelCount;
    }
}

// Shows the message and gives back the result, so a failing step can end with a single return.
ParseResult invalid(RasqState& state)
{
    state.reporter.showError(
        {"", "Invalid HAM/HXM file", "HAM/HXM file is invalid or not supported."});
    state.AssistScreen = 1;
    return ParseResult::Invalid;
}

// The bytes the file's parse may read: the entry of an archive, or the whole plain file.
std::optional<ByteReader> entryReader(const FileRecord& file, const ByteReader& whole)
{
    std::int64_t end = static_cast<std::int64_t>(whole.size());
    // Block offsets are stored as 32-bit values, so a larger file could not be described.
    if (end > std::numeric_limits<std::int32_t>::max() || file.HogOffset < 0)
        return std::nullopt;
    // A negative HogSize means a plain file, whose end is the end of the bytes.
    if (file.HogSize >= 0) {
        if (!whole.contains(file.HogOffset, file.HogSize))
            return std::nullopt;
        end = static_cast<std::int64_t>(file.HogOffset) + file.HogSize;
    }
    // Starts at 0 and not at the entry, so that positions remain offsets in the whole file. An
    // entry at 500 with 200 bytes gives a reader that ends at 700.
    return whole.sub(0, end);
}

// What ham.fmt says the file is, from its signature and version.
struct FileType
{
    std::string section; // HAMtype_ham, HAMtype_vhm, HAMtype_hxm
    std::string desc;
    std::int32_t version = 0;
    bool unsupported = false; // a HAM of another version than the one read
};

constexpr std::int32_t ReadHamVersion = 3;

// The demo's HAM is refused by choice; the box says what the file is and what is read instead.
ParseResult unsupportedVersion(RasqState& state, const FileRecord& file, const FileType& type)
{
    state.reporter.showError(
        {"", "HAM version not supported",
         file.Name + " is a HAM file of version " + std::to_string(type.version) +
             (type.version == 2 ? " (the shareware demo's)" : "") +
             ", which is not supported. Only HAM files of version " +
             std::to_string(ReadHamVersion) + ", that of the registered game, can be opened."});
    state.AssistScreen = 1;
    return ParseResult::Invalid;
}

// Reads the signature and version where r stands.
std::optional<FileType> readFileType(RasqState& state, ByteReader& r)
{
    FileType t;
    std::int32_t signature = 0;
    try {
        signature = r.i32();
    } catch (const ReadError&) {
        return std::nullopt;
    }
    // The signature, written as a decimal number, is the key under HAMtypes, and its value names
    // the section describing the type. A missing section or an unfilled Desc makes the file
    // unknown.
    t.section = state.ini.ReadIni(state.DataDir, FormatFile, "HAMtypes", std::to_string(signature));
    t.desc = t.section.empty() ? std::string()
                               : state.ini.ReadIni(state.DataDir, FormatFile, t.section, "Desc");
    if (!support::IsFilled(t.desc))
        return std::nullopt;
    try {
        t.version = r.i32();
    } catch (const ReadError&) {
        return std::nullopt;
    }
    // Version 2 (the demo's HAM) carries a sound offset and older weapon records that no block
    // list can describe; only the registered game's version 3 is read.
    // An earlier version is said to be one; any other number is a damaged head.
    if (t.section == "HAMtype_ham" && t.version != ReadHamVersion) {
        // Versions 1 and 2 get the message that names the version, while 0 or 4 ends as an invalid
        // file. Only the HAM section is tested; the other types pass with any version.
        if (t.version < 1 || t.version > ReadHamVersion)
            return std::nullopt;
        t.unsupported = true;
    }
    return t;
}

// The blocks of the file as ham.fmt lists them, located in the bytes but not yet in the tables.
struct BlockPlan
{
    // Indexed by place in the ham.fmt list, unlike work.loc, which is indexed by kind. Filling
    // this instead of the state is what lets a parse fail without touching the tables.
    int count = 0;
    ParseWork work;
    std::array<BlockKind, MaxBlocks> kinds{};
    // A snapshot for each place in the list. If a kind is listed twice, both positions survive
    // here, while work.loc has only the last.
    std::array<Located, MaxBlocks> located{};
    std::array<std::int16_t, MaxBlocks> vhamBase{};
};

// Locates every block of the type's list; Parsed when all were found, else what the parse ends
// with (the message is shown).
ParseResult locateBlocks(RasqState& state, ByteReader& r, const FileType& type, BlockPlan& plan)
{
    const auto numBlocks = support::leadingInteger(
        state.ini.ReadIni(state.DataDir, FormatFile, type.section, "NumBlocks"));
    // The plan's arrays hold MaxBlocks entries, so a longer list is refused before the loop writes
    // to them.
    if (numBlocks > MaxBlocks)
        return invalid(state);
    plan.count = numBlocks < 0 ? 0 : static_cast<int>(numBlocks);

    // Starts from the state's present values because takeBlocks writes every kind back; a kind
    // this file does not list thus keeps its former position.
    for (int k = 0; k < KindCount; ++k) {
        const auto& rec = checkedAt(state.BlockTypes, k);
        checkedAt(plan.work.loc, k) =
            Located{rec.Count, rec.TableOffset, rec.EndOffset, rec.CountOffset};
    }
    plan.work.dataSize = state.ModelDataSize;
    plan.work.dataOffset = state.ModelDataOffset;

    // ham.fmt numbers blocks from one, so Block1 goes to index 0. The blocks lie one behind
    // another and r runs through them, so a wrong element size would shift every block after it.
    for (int i = 0; i < plan.count; ++i) {
        const auto fields = splitList(state.ini.ReadIni(state.DataDir, FormatFile, type.section,
                                                        "Block" + std::to_string(i + 1)));
        const auto kind = kindByName(fields[0]);
        if (!kind) {
            // The unknown name stands in ham.fmt, not in the resource file, so this has its own
            // result and message.
            state.reporter.fatalError(
                {"", "Unknown block type",
                 "Unknown block type: " + fields[0] + ". Cannot continue..."});
            return ParseResult::UnknownBlock;
        }
        try {
            locate(*kind, checkedAt(state.BlockTypes, kindIndex(*kind)).ElementSize, r, plan.work);
        } catch (const ReadError&) {
            return invalid(state);
        } catch (const Damaged&) {
            return invalid(state);
        }
        const auto idx = static_cast<std::size_t>(i);
        plan.kinds[idx] = *kind;
        plan.located[idx] = checkedAt(plan.work.loc, kindIndex(*kind));
        const auto v = support::leadingInteger(fields[3]);
        // The fourth field is the first element number of the block in a V-HAM; left empty, it
        // means 0.
        plan.vhamBase[idx] = fields[3].empty() ? 0 : static_cast<std::int16_t>(v);
    }
    return ParseResult::Parsed;
}

// The file is sound: the tables take what was located.
void takeBlocks(RasqState& state, FileRecord& file, const FileType& type, const BlockPlan& plan)
{
    // Runs only after locateBlocks has returned Parsed, and is the first step that changes the
    // block tables.
    state.TypeSection = type.section;
    state.TypeDesc = type.desc;
    state.FileVersion = type.version;
    file.Description = type.desc + " Version " + std::to_string(type.version);
    state.NumBlocks = static_cast<std::int16_t>(plan.count);
    for (int k = 0; k < KindCount; ++k) {
        auto& rec = checkedAt(state.BlockTypes, k);
        const auto& l = checkedAt(plan.work.loc, k);
        rec.Count = l.Count;
        rec.TableOffset = l.TableOffset;
        rec.EndOffset = l.EndOffset;
        rec.CountOffset = l.CountOffset;
    }
    state.ModelDataSize = plan.work.dataSize;
    state.ModelDataOffset = plan.work.dataOffset;
    for (int i = 0; i < plan.count; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        auto& block = state.Blocks[idx];
        // Copies title, element size and names from the kind's record, then sets the positions
        // found for this place in the list. The copy also replaces the Replacement table, so
        // readReplacements must come later.
        block = checkedAt(state.BlockTypes, kindIndex(plan.kinds[idx]));
        block.Count = plan.located[idx].Count;
        block.TableOffset = plan.located[idx].TableOffset;
        block.EndOffset = plan.located[idx].EndOffset;
        block.CountOffset = plan.located[idx].CountOffset;
        block.VhamBase = plan.vhamBase[idx];
        state.BlockNames[idx] = kindInfo(plan.kinds[idx]).name;
    }
    // With no blocks, the file's Kind stays as it was.
    if (plan.count < 1)
        return;
    if (type.section == "HAMtype_ham")
        file.Kind = KindHam;
    else if (type.section == "HAMtype_vhm")
        file.Kind = KindVham;
    else if (type.section == "HAMtype_hxm")
        file.Kind = KindHxm;
}

// An HXM file's elements name the game's elements they replace; the first 256 of each block
// are kept in the block's table.
void readReplacements(RasqState& state, const ByteReader& r)
{
    for (int i = 0; i < state.NumBlocks; ++i) {
        auto& block = checkedAt(state.Blocks, i);
        // The Replacement table is used for places 0 to 255; realNumber reads higher ones from the
        // file.
        const auto n = std::min(block.Count, 256);
        for (std::int32_t j = 0; j < n; ++j) {
            try {
                checkedAt(block.Replacement, j) =
                    static_cast<std::int16_t>(r.i32At(elementAt(state, block, j)));
            } catch (const ReadError&) {
            }
        }
    }
}

} // namespace

// Parses one file or archive entry from bytes already in memory. A failing stage shows its message
// and returns at once. The error log is emptied first, so it holds only what buildRelations finds
// in this parse.
ParseResult parseBytes(RasqState& state, FileRecord& file, ByteReader whole)
{
    state.ErrorCount = 0;
    // Nothing is read past the entry of an archive, nor past the end of a plain file.
    auto r = entryReader(file, whole);
    if (!r)
        return invalid(state);
    try {
        r->seek(file.HogOffset);
    } catch (const ReadError&) {
        return invalid(state);
    }
    const auto type = readFileType(state, *r);
    if (!type)
        return invalid(state);
    if (type->unsupported)
        return unsupportedVersion(state, file, *type);
    BlockPlan plan;
    if (const auto located = locateBlocks(state, *r, *type, plan); located != ParseResult::Parsed)
        return located;
    takeBlocks(state, file, *type, plan);
    // Must precede buildRelations, which asks realNumber for numbers out of these tables.
    if (plan.count >= 1 && file.Kind == KindHxm)
        readReplacements(state, *r);
    buildRelations(state, file.Kind, *r);
    state.AssistScreen = 0;
    return ParseResult::Parsed;
}

// Forgets the listing, the selection and the bytes of the last parse together. The records in
// Files are left in place, but with FileCount 0 currentFile returns null.
void closeFiles(RasqState& state)
{
    state.FileCount = 0;
    state.CurrentFile = 0;
    state.FileListChanged = true;
    state.NumBlocks = 0;
    state.CurrentBlock = 0;
    state.CurrentElement = 0;
    state.ParsedPath.clear();
    state.ParsedStamp.reset();
    state.ParsedBytes.reset();
    state.JustWritten.reset();
    // The operation that found the change ends here; no assistant page follows it.
    state.AssistScreen = 0;
}

// Parses again after the file changed on disk. For an archive it first finds the entry by name,
// since its offset and size may be different now. Whatever fails, the files are closed, so no
// listing with outdated offsets stays behind.
ParseResult parseChanged(RasqState& state, FileRecord& file, ByteReader whole)
{
    ++state.ReadAgain;
    FileRecord* target = &file;
    if (file.HogSize >= 0) {
        std::vector<HogEntry> entries;
        // A failed walk gives an empty list. The entry is then missing in both cases, and sound
        // tells a removed entry from a broken archive.
        const bool sound = walkHog(whole, entries).ok();
        const auto listed = sound ? resourceEntries(entries) : std::vector<HogEntry>{};
        const auto same = std::find_if(listed.begin(), listed.end(),
                                       [&](const HogEntry& e) { return e.Name == file.Name; });
        if (same == listed.end() && sound) {
            // The archive is whole: the entry was taken out of it, not broken.
            state.reporter.showError({"", "Not in the archive",
                                      file.Name + " is no longer in the HOG archive " + file.Path +
                                          ". The archive is closed."});
            closeFiles(state);
            return ParseResult::Invalid;
        }
        if (same == listed.end() || listed.size() > static_cast<std::size_t>(MaxFiles)) {
            invalid(state);
            closeFiles(state);
            return ParseResult::Invalid;
        }
        // A record inside state.Files means the table must be rebuilt. A record held elsewhere
        // only gets its new offset and size.
        const auto* first = state.Files.data();
        if (&file >= first && &file < first + MaxFiles) {
            // The whole table is this archive's listing: every entry may have moved.
            const FileRecord was = file;
            // The copy in was is needed because file refers into the table this loop overwrites.
            state.FileCount = 0;
            for (const auto& e : listed) {
                checkedAt(state.Files, state.FileCount) =
                    FileRecord{was.Path, e.Name, 0, {}, was.Dir, e.DataOffset, e.Size};
                ++state.FileCount;
            }
            // The index in the new listing, which is also the index in Files. CurrentFile counts
            // from one, so the third entry has at = 2 and CurrentFile = 3.
            const auto at = static_cast<std::int16_t>(same - listed.begin());
            state.CurrentFile = static_cast<std::int16_t>(at + 1);
            state.FileListChanged = true;
            target = &checkedAt(state.Files, at);
        } else {
            file.HogOffset = same->DataOffset;
            file.HogSize = same->Size;
        }
    }
    const auto result = parseBytes(state, *target, whole);
    if (result != ParseResult::Parsed)
        closeFiles(state);
    return result;
}

// Picks the bytes to parse: those an element operation has just written, else the file on disk. It
// records their path and stamp for later comparison, then parses at the known offset or looks the
// archive's entry up again.
void InitRasq(RasqState& state, FileRecord& file)
{
    state.reporter.repaint();
    const auto host = state.hostPath(file.Path);
    // What no resource file can be is refused before it is read whole: a head that ham.fmt does
    // not know, or a size beyond the Int32 offsets (FileBytes refuses that from the size alone).
    platform::HeadCheck head;
    // The offset is unsigned, so a negative one becomes 0 here; accept refuses it by testing
    // HogOffset itself.
    head.offset = static_cast<std::uint64_t>(std::max<std::int32_t>(file.HogOffset, 0));
    // Enough for the signature and the version, the two 32-bit values readFileType reads.
    head.count = 8;
    head.accept = [&](std::string_view bytes) {
        ByteReader r(bytes);
        // A HAM of an unsupported version passes as well, so that parseBytes can show the message
        // that names the version.
        return file.HogOffset >= 0 && readFileType(state, r).has_value();
    };
    // After an element operation: the bytes it wrote, while the file is still the one written.
    const auto written = std::move(state.JustWritten);
    // Emptied at once, so the written bytes serve one parse only.
    state.JustWritten.reset();
    // Path, entry and the file's identity on disk must all match what the write left; otherwise
    // the file is read again.
    const bool fresh = written && written->path == file.Path &&
                       written->hogOffset == file.HogOffset && written->hogSize == file.HogSize &&
                       platform::fileIdentity(host) == written->replaced.identity;
    detail::FileBytes whole;
    // The whole file, also for an archive's entry: its stamp must be the whole file's, which
    // every later operation compares before it writes.
    platform::FileStamp stamp;
    std::shared_ptr<const platform::ByteBuffer> kept;
    if (fresh) {
        const auto& ours = written->bytes;
        // Both values are clamped to the buffer, so a short one gives a shorter head instead of a
        // range past its end.
        const auto from = std::min<std::size_t>(head.offset, ours.size());
        const auto count = std::min<std::size_t>(head.count, ours.size() - from);
        if (head.accept({reinterpret_cast<const char*>(ours.data()) + from, count})) {
            stamp = written->replaced.stamp;
            // Shares ownership of the whole written record while pointing at its bytes, so nothing
            // is copied.
            kept = std::shared_ptr<const platform::ByteBuffer>(written, &written->bytes);
        }
    } else if (whole.open(host, stamp, head)) {
        kept = whole.share();
    } else if (file.HogSize >= 0 && state.ParsedPath == file.Path && !whole.tooLarge() &&
               whole.open(host, stamp)) {
        // No resource file where the table has the entry: the archive may have changed since
        // its last parse, which is looked at below.
        kept = whole.share();
    }
    if (!kept && whole.missing() && state.ParsedStamp && state.ParsedPath == file.Path) {
        // Not a broken file: the one parsed last was deleted or moved away since.
        detail::sayGoneAndClose(state, file.Path, detail::Intent::Show);
        return;
    }
    if (!kept) {
        // parseBytes normally empties the log, but it is not reached on this path.
        state.ErrorCount = 0;
        invalid(state);
        return;
    }
    const ByteReader bytes(kept->data(), kept->size());
    // An archive that changed since its last parse may hold the entry elsewhere now.
    bool moved = false;
    if (!fresh && file.HogSize >= 0 && state.ParsedPath == file.Path && state.ParsedStamp &&
        *state.ParsedStamp != stamp) {
        std::vector<HogEntry> entries;
        // Moved means the archive cannot be walked, or no entry has the same name, offset and
        // size. An entry listed at 500 and now at 620 counts as moved; a change elsewhere in the
        // archive does not.
        moved = !walkHog(bytes, entries).ok() ||
                std::none_of(entries.begin(), entries.end(), [&](const HogEntry& e) {
                    return e.Name == file.Name && e.DataOffset == file.HogOffset &&
                           e.Size == file.HogSize;
                });
    }
    // Every element operation checks that the file is still these bytes.
    state.ParsedPath = file.Path;
    // Set before the parse, because parseChanged may call closeFiles, and its reset must not be
    // undone.
    state.ParsedStamp = stamp;
    state.ParsedBytes = kept;
    if (moved)
        parseChanged(state, file, bytes);
    else
        parseBytes(state, file, bytes);
}

// Gives the element's offset in the whole file, or -1 when there is none. Fixed-size elements are
// calculated: a table at 1000 with 20-byte elements puts element 3 at 1060. block.Count is not
// consulted.
std::int32_t ElementOffset(const RasqState& state, const BlockRecord& block, std::int32_t n)
{
    if (block.ElementSize == VariableSize || block.ElementSize == HxmPolygonRecordSize) {
        if (n < 0 || n >= MaxModels)
            return -1;
        const auto offset = checkedAt(state.ModelDataOffset, n);
        // ModelDataOffset points at the model's data. In an HXM the record lies directly before
        // it, so its start is one record size back.
        return block.ElementSize == VariableSize ? offset : offset - HxmPolygonRecordSize;
    }
    const auto offset = static_cast<std::int64_t>(block.TableOffset) +
                        static_cast<std::int64_t>(n) * block.ElementSize;
    if (offset < 0 || offset > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(offset);
}

// For use outside a parse. It passes no reader, so places from 256 up in an HXM cause the file to
// be opened and read on each call.
std::int16_t RealElementNumber(const RasqState& state, const BlockRecord& block, std::int32_t n)
{
    const auto* file = state.currentFile();
    return realNumber(file ? file->Kind : 0, state, block, n, nullptr);
}

} // namespace corvane::rasq
