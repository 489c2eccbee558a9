#include "corvane/rasq/ElementFiles.h"
#include "corvane/support/Procedures.h"

#include "FileAccess.h"
#include "corvane/platform/Checks.h"
#include "corvane/platform/Files.h"
#include "corvane/rasq/Parser.h"

namespace corvane::rasq {

using platform::checkedAt;

using detail::Plan;
using formats::ByteReader;
using formats::ReadError;

namespace {

// Element files are small; anything larger than this is not one.
constexpr std::size_t MaxElementFile = 16 * 1024 * 1024;

bool validBlock(const RasqState& state, int block)
{
    return block >= 1 && block <= state.NumBlocks;
}

const BlockRecord& blockAt(const RasqState& state, int block)
{
    return checkedAt(state.Blocks, block - 1);
}

// The blocks of one group, which every element operation takes together, share a count.
std::int32_t groupOf(const RasqState& state, int block)
{
    return blockAt(state, block).CountOffset;
}

bool editableKind(std::int16_t kind)
{
    return kind == KindHam || kind == KindVham || kind == KindHxm;
}

// Where element e's record of one block lies and how long it is.
struct Span
{
    std::int64_t offset;
    std::int64_t size;
};

Span recordOf(const RasqState& state, const BlockRecord& b, int e)
{
    if (e < 0 || e >= b.Count)
        throw ReadError("no such element");
    if (b.ElementSize == VariableSize || b.ElementSize == HxmPolygonRecordSize) {
        if (e >= MaxModels)
            throw ReadError("no such model");
        const auto size = checkedAt(state.ModelDataSize, e);
        const auto data = checkedAt(state.ModelDataOffset, e);
        if (b.ElementSize == VariableSize)
            return {data, size};
        return {static_cast<std::int64_t>(data) - HxmPolygonRecordSize,
                static_cast<std::int64_t>(size) + 746};
    }
    return {static_cast<std::int64_t>(b.TableOffset) + static_cast<std::int64_t>(e) * b.ElementSize,
            b.ElementSize};
}

// The limit of the resource file inside what is read (the archive entry's end).
ByteReader resourceBytes(const FileRecord& file, std::span<const std::uint8_t> whole)
{
    ByteReader all(whole);
    if (file.HogSize >= 0)
        return all.sub(0, static_cast<std::int64_t>(file.HogOffset) + file.HogSize);
    return all;
}

void moveEntriesBehind(RasqState& state, FileRecord& file, std::int64_t delta)
{
    const auto offset = file.HogOffset;
    const auto path = file.Path;
    if (file.HogSize >= 0)
        file.HogSize = static_cast<std::int32_t>(file.HogSize + delta);
    for (int i = 0; i < state.FileCount && i < MaxFiles; ++i) {
        auto& other = checkedAt(state.Files, i);
        if (&other == &file)
            continue;
        if (other.Path == path && other.HogOffset > offset) {
            other.HogOffset = static_cast<std::int32_t>(other.HogOffset + delta);
        } else if (other.Path == path && other.HogOffset == offset && other.HogSize >= 0) {
            // The caller passed a copy of this entry: the table's own entry follows too.
            other.HogSize = static_cast<std::int32_t>(other.HogSize + delta);
        }
    }
}

// Count and archive-entry size patches, both before the first changed byte.
void patchCounts(Plan& plan, const ByteReader& whole, const FileRecord& file,
                 const BlockRecord& chosen, std::int32_t newCount, std::int64_t delta)
{
    plan.patch32(chosen.CountOffset, static_cast<std::uint32_t>(newCount));
    if (file.HogOffset > 0) {
        const auto sizeAt = static_cast<std::int64_t>(file.HogOffset) - 4;
        const auto size = static_cast<std::int64_t>(whole.i32At(sizeAt)) + delta;
        plan.patch32(sizeAt, static_cast<std::uint32_t>(static_cast<std::int32_t>(size)));
    }
}

bool refuseOperation(RasqState& state, const FileRecord& file, int block, bool insert)
{
    if (!editableKind(file.Kind)) {
        ShowEditorError(state, "Only HAM, V-HAM and HXM files hold elements.", -1);
        return true;
    }
    if (!validBlock(state, block)) {
        ShowEditorError(state, "There is no such block.", -1);
        return true;
    }
    if (blockAt(state, block).CountOffset < 0) {
        ShowEditorError(state,
                        std::string("A block of one element has no count; its element cannot be ") +
                            (insert ? "inserted." : "deleted."),
                        -1);
        return true;
    }
    return false;
}

// The blocks of one group, as the description file lists them, lie out of the file's order: the
// fault is the description's, not the user's file's.
struct GroupOutOfOrder
{
};

void sayGroupOutOfOrder(RasqState& state, const FileRecord& file)
{
    detail::sayRefused(state, "Data file error: the blocks that " +
                                  support::AddBackslash(state.DataDir) +
                                  "ham.fmt describes lie out of order in " + file.Path + ".");
}

// ---- delete ----

Plan planDelete(const RasqState& state, const FileRecord& file, std::span<const std::uint8_t> bytes,
                int block, int element, std::int64_t& removed)
{
    const ByteReader whole(bytes);
    const auto& chosen = blockAt(state, block);
    Plan plan(bytes);
    removed = 0;
    std::vector<Span> cut;
    if (file.Kind == KindHxm) {
        cut.push_back(recordOf(state, chosen, element));
    } else {
        for (const int i : elementGroup(state, block))
            cut.push_back(recordOf(state, blockAt(state, i), element));
    }
    for (const auto& c : cut)
        removed += c.size;
    patchCounts(plan, whole, file, chosen, chosen.Count - 1, -removed);
    std::int64_t pos = 0;
    for (const auto& c : cut) {
        if (c.offset < pos)
            throw GroupOutOfOrder{};
        plan.copy(pos, c.offset);
        pos = c.offset + c.size;
    }
    plan.copy(pos, static_cast<std::int64_t>(bytes.size()));
    return plan;
}

// ---- insert ----

struct ElementFile
{
    std::string bytes;
    std::int32_t modelSize = -1; // polygon models: the header's model data size
};

// The element kind an element file's name gives (its extension), or empty when the name gives
// none of the kinds' codes (the callers' own exchange files may carry any extension).
std::string kindCodeOf(const std::string& path)
{
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos)
        return {};
    const auto ext = support::UpperLetters(path.substr(dot + 1));
    for (int k = 0; k < KindCount; ++k)
        if (ext == kindInfo(static_cast<BlockKind>(k)).extension)
            return ext;
    return {};
}

// Checks the element file against the target group before anything is touched. Shows the box
// and returns false when it does not fit.
bool validateElement(RasqState& state, const FileRecord& file, int block, const std::string& path,
                     ElementFile& el, bool replacing)
{
    const auto corrupt = [&] {
        ShowEditorError(state, "HMEL file is corrupt!", -1);
        return false;
    };
    const ByteReader r(el.bytes);
    if (el.bytes.size() < 8 || r.u32At(0) != ElementMagic)
        return corrupt();
    if (r.i32At(4) != 1) {
        ShowEditorError(state, "Unknown HMEL version!", -1);
        return false;
    }
    const auto& chosen = blockAt(state, block);
    // Two kinds can have records of one length (gauges and object bitmaps): a named kind must be
    // the block's.
    const auto code = kindCodeOf(path);
    if (!code.empty() && code != chosen.Extension)
        return corrupt();
    const bool pol = chosen.Extension == "POL";
    if (pol) {
        if (!r.contains(16, 4) || r.i32At(16) < 0)
            return corrupt();
        el.modelSize = r.i32At(16);
    }
    std::int64_t expected = 0;
    if (file.Kind == KindHxm) {
        expected = 8 + (chosen.ElementSize == HxmPolygonRecordSize
                            ? static_cast<std::int64_t>(HxmPolygonRecordSize) + el.modelSize + 8
                            : chosen.ElementSize);
    } else {
        expected = 12;
        bool first = true;
        for (const int i : elementGroup(state, block)) {
            const auto& b = blockAt(state, i);
            // The first block of a model's group takes the header's size and pointer fields; one
            // that cannot hold them (the model data, or a model-number block that a description
            // file put first) is a broken description.
            if (pol && first && b.ElementSize < PolygonHeaderSize) {
                ShowEditorError(state,
                                "Data file error: Tried to copy MODEL_DATA without a "
                                "POLYGON_MODELS block!",
                                -1);
                return false;
            }
            expected += b.ElementSize == VariableSize ? el.modelSize : b.ElementSize;
            first = false;
        }
    }
    if (static_cast<std::int64_t>(el.bytes.size()) != expected)
        return corrupt();
    // A replace takes one model out before it puts one in: the table does not grow.
    if (pol && !replacing && chosen.Count + 1 > MaxModels) {
        ShowEditorError(state, "A file holds at most 256 polygon models.", -1);
        return false;
    }
    return true;
}

bool loadElement(RasqState& state, const std::string& path, ElementFile& el)
{
    if (!detail::readSmallFile(state.hostPath(path), el.bytes, MaxElementFile)) {
        ShowEditorError(state, "Cannot read " + path + ".", -1);
        return false;
    }
    return true;
}

Plan planInsert(const RasqState& state, const FileRecord& file, std::span<const std::uint8_t> bytes,
                const ElementFile& el, int block, int insertAt, std::int64_t& added)
{
    const ByteReader whole(bytes);
    const auto& chosen = blockAt(state, block);
    const auto* elBytes = reinterpret_cast<const std::uint8_t*>(el.bytes.data());
    Plan plan(bytes);
    added = static_cast<std::int64_t>(el.bytes.size()) - (file.Kind == KindHxm ? 8 : 12);
    patchCounts(plan, whole, file, chosen, chosen.Count + 1, added);
    if (insertAt >= chosen.Count || insertAt < 0)
        insertAt = -1;

    if (file.Kind == KindHxm) {
        plan.copy(0, chosen.EndOffset);
        plan.add({elBytes + 8, el.bytes.size() - 8});
        plan.copy(chosen.EndOffset, static_cast<std::int64_t>(bytes.size()));
        return plan;
    }

    std::size_t cursor = 12; // behind "HMEL", the version and the dropped element number
    std::int64_t pos = 0;
    bool first = true;
    for (const int i : elementGroup(state, block)) {
        const auto& b = blockAt(state, i);
        const std::int64_t target =
            insertAt == -1 ? b.EndOffset : ElementOffset(state, b, insertAt);
        if (target < pos)
            throw GroupOutOfOrder{};
        plan.copy(pos, target);
        pos = target;
        std::size_t size = b.ElementSize == VariableSize ? static_cast<std::size_t>(el.modelSize)
                                                         : static_cast<std::size_t>(b.ElementSize);
        if (chosen.Extension == "POL" && first) {
            // The header's model-data pointer means nothing in a file: it is written as 0.
            plan.add({elBytes + cursor, 8});
            plan.addOwned(std::string(4, '\0'));
            cursor += 12;
            size -= 12;
        }
        if (cursor + size > el.bytes.size())
            throw ReadError("element file shorter than its group");
        plan.add({elBytes + cursor, size});
        cursor += size;
        first = false;
    }
    plan.copy(pos, static_cast<std::int64_t>(bytes.size()));
    return plan;
}

// A new file that could not be written, and why; said once the file's lock is let go.
struct WriteFailed
{
    platform::WriteFailure why;
};

// Writes the new file over the user's, and keeps what was written for the parse that follows, so
// that it need not read the file again. delta: how much the resource file (the entry) grew.
// Throws WriteFailed.
bool writePlan(RasqState& state, const FileRecord& file, const Plan& plan, std::int64_t delta)
{
    state.JustWritten.reset();
    auto kept = std::make_shared<detail::WrittenFile>();
    if (const auto written = plan.writeTo(state.hostPath(file.Path), kept->replaced); !written)
        throw WriteFailed{written.failure()};
    kept->path = file.Path;
    kept->hogOffset = file.HogOffset;
    kept->hogSize = file.HogSize >= 0 ? static_cast<std::int32_t>(file.HogSize + delta) : -1;
    plan.materialize(kept->bytes, kept->hogSize >= 0
                                      ? static_cast<std::int64_t>(kept->hogOffset) + kept->hogSize
                                      : plan.size());
    state.JustWritten = std::move(kept);
    return true;
}

// Runs `use` on the bytes of the user's resource file, once they are checked to be the bytes
// that were parsed; a writer's `use` runs under the file lock. What cannot be read, has changed
// or gone, is held by another program, lies outside the file or cannot be written is said in a
// box and gives false, as does `use` itself after saying why. Every box comes after the lock is
// let go. intent: what the operation was to do, for the boxes of a changed or gone file.
template <typename Use>
bool withFileBytes(RasqState& state, FileRecord& file, detail::CheckedFile::Use access, Use use,
                   detail::Intent intent = detail::Intent::Write)
{
    detail::CheckedFile contents(state, file, access);
    std::string refusal;
    bool outOfOrder = false;
    bool done = false;
    switch (contents.state()) {
    case detail::CheckedFile::State::Busy:
        refusal = platform::busyFileText(file.Path);
        break;
    case detail::CheckedFile::State::Unreadable:
        refusal = "Cannot read " + file.Path + ".";
        break;
    case detail::CheckedFile::State::Changed:
        contents.sayChangedAndParse(state, file, intent);
        return false;
    case detail::CheckedFile::State::Gone:
        contents.sayGoneAndClose(state, file, intent);
        return false;
    case detail::CheckedFile::State::Ok:
        try {
            done = use(contents.bytes());
        } catch (const GroupOutOfOrder&) {
            outOfOrder = true;
        } catch (const WriteFailed& failed) {
            refusal = detail::couldNotWrite(file.Path, failed.why) + " The file is unchanged.";
        } catch (const ReadError&) {
            refusal = "The element lies outside " + file.Path + ".";
        }
        break;
    }
    contents.release();
    if (outOfOrder)
        sayGroupOutOfOrder(state, file);
    else if (!refusal.empty())
        detail::sayRefused(state, refusal);
    return done;
}

} // namespace

std::vector<int> elementGroup(const RasqState& state, int block)
{
    std::vector<int> blocks;
    if (!validBlock(state, block))
        return blocks;
    const auto group = groupOf(state, block);
    for (int i = 1; i <= state.NumBlocks; ++i)
        if (groupOf(state, i) == group)
            blocks.push_back(i);
    return blocks;
}

void cutElementFile(const RasqState& state, const FileRecord& file,
                    std::span<const std::uint8_t> whole, int block, int element, std::string& out)
{
    out.clear();
    if (!validBlock(state, block))
        return;
    auto reader = resourceBytes(file, whole);
    // An HXM block has a count of its own, so its element is the one record. The group is
    // gathered without the heap: this runs for every element of a file.
    std::array<Span, MaxBlocks> records;
    std::size_t count = 0;
    std::int64_t size = 12;
    const auto group = groupOf(state, block);
    for (int i = 1; i <= state.NumBlocks; ++i) {
        if (file.Kind == KindHxm ? i != block : groupOf(state, i) != group)
            continue;
        const auto rec = recordOf(state, blockAt(state, i), element);
        checkedAt(records, count++) = rec;
        size += std::max<std::int64_t>(rec.size, 0);
    }
    // One allocation for the whole file: a model's records grew it a few times over.
    if (reader.contains(0, size))
        out.reserve(static_cast<std::size_t>(size));
    formats::putU32(out, ElementMagic);
    formats::putI32(out, 1);
    if (file.Kind != KindHxm)
        formats::putI32(out, element);
    for (std::size_t r = 0; r < count; ++r) {
        reader.seek(records[r].offset);
        const auto bytes = reader.bytes(records[r].size);
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
}

std::string parsedElementFile(const RasqState& state, int block, int element)
{
    std::string out;
    const auto* file = state.currentFile();
    if (!file || !state.ParsedBytes || state.ParsedPath != file->Path)
        return out;
    try {
        cutElementFile(state, *file, {state.ParsedBytes->data(), state.ParsedBytes->size()}, block,
                       element, out);
    } catch (const ReadError&) {
        out.clear();
    }
    return out;
}

bool Rasq_ExtractFile(RasqState& state, FileRecord& file, int block, int element,
                      const std::string& outPath, ExtractFor purpose)
{
    if (!validBlock(state, block) || element < 0 || element >= blockAt(state, block).Count) {
        ShowEditorError(state, "There is no such element.", -1);
        return false;
    }
    std::string out;
    using Access = detail::CheckedFile::Use;
    const bool read = withFileBytes(
        state, file, Access::Read,
        [&](std::span<const std::uint8_t> contents) {
            cutElementFile(state, file, contents, block, element, out);
            return true;
        },
        purpose == ExtractFor::Preview ? detail::Intent::Show : detail::Intent::Write);
    if (!read)
        return false;
    if (const auto written = platform::replaceHostFileAtomically(state.hostPath(outPath), out);
        !written) {
        ShowEditorError(state, detail::couldNotWrite(outPath, written.failure()), -1);
        return false;
    }
    return true;
}

bool Rasq_Delete(RasqState& state, FileRecord& file, int block, int element)
{
    state.reporter.breathe();
    state.AssistScreen = 0;
    if (refuseOperation(state, file, block, false))
        return false;
    if (element < 0 || element >= blockAt(state, block).Count) {
        ShowEditorError(state, "There is no such element.", -1);
        return false;
    }
    std::int64_t removed = 0;
    const bool written = withFileBytes(
        state, file, detail::CheckedFile::Use::Write, [&](std::span<const std::uint8_t> contents) {
            const auto plan = planDelete(state, file, contents, block, element, removed);
            return writePlan(state, file, plan, -removed);
        });
    if (!written)
        return false;
    moveEntriesBehind(state, file, -removed);
    return true;
}

bool Rasq_Insert(RasqState& state, FileRecord& file, const std::string& path, int block,
                 int insertAt)
{
    if (refuseOperation(state, file, block, true))
        return false;
    ElementFile el;
    if (!loadElement(state, path, el) || !validateElement(state, file, block, path, el, false))
        return false;
    // -1 and Count both append; a place beyond would land in the next block.
    if (insertAt < -1 || insertAt > blockAt(state, block).Count) {
        ShowEditorError(state, "There is no such element.", -1);
        return false;
    }
    std::int64_t added = 0;
    const bool written = withFileBytes(
        state, file, detail::CheckedFile::Use::Write, [&](std::span<const std::uint8_t> contents) {
            const auto plan = planInsert(state, file, contents, el, block, insertAt, added);
            return writePlan(state, file, plan, added);
        });
    if (!written)
        return false;
    moveEntriesBehind(state, file, added);
    return true;
}

bool Rasq_Replace(RasqState& state, FileRecord& file, const std::string& path, int block,
                  int element)
{
    state.reporter.breathe();
    state.AssistScreen = 0;
    if (refuseOperation(state, file, block, true))
        return false;
    if (element < 0 || element >= blockAt(state, block).Count) {
        ShowEditorError(state, "There is no such element.", -1);
        return false;
    }
    ElementFile el;
    if (!loadElement(state, path, el) || !validateElement(state, file, block, path, el, true))
        return false;
    std::int64_t removed = 0;
    std::int64_t added = 0;
    FileRecord after = file;
    const bool written = withFileBytes(
        state, file, detail::CheckedFile::Use::Write, [&](std::span<const std::uint8_t> contents) {
            // The file without the element, parsed in memory, then the element put back in.
            std::string deleted;
            planDelete(state, file, contents, block, element, removed).materialize(deleted);
            if (after.HogSize >= 0)
                after.HogSize = static_cast<std::int32_t>(after.HogSize - removed);
            const std::span<const std::uint8_t> middle(
                reinterpret_cast<const std::uint8_t*>(deleted.data()), deleted.size());
            if (parseBytes(state, after, ByteReader(middle)) != ParseResult::Parsed)
                return false;
            const auto plan = planInsert(state, after, middle, el, block, element, added);
            return writePlan(state, after, plan, added);
        });
    if (!written)
        return false;
    moveEntriesBehind(state, file, added - removed);
    return true;
}

bool Rasq_Assign(RasqState& state, FileRecord& file, int block, int element, std::int32_t number)
{
    if (!validBlock(state, block) || element < 0 || element >= blockAt(state, block).Count) {
        ShowEditorError(state, "There is no such element.", -1);
        return false;
    }
    const std::int64_t offset = ElementOffset(state, blockAt(state, block), element);
    return withFileBytes(state, file, detail::CheckedFile::Use::Write,
                         [&](std::span<const std::uint8_t> contents) {
                             // Inside the resource file (or its archive entry) only.
                             if (offset < 0 || !resourceBytes(file, contents).contains(offset, 4))
                                 throw ReadError("number outside the file");
                             Plan plan(contents);
                             plan.patch32(offset, static_cast<std::uint32_t>(number));
                             plan.copy(0, static_cast<std::int64_t>(contents.size()));
                             return writePlan(state, file, plan, 0);
                         });
}

} // namespace corvane::rasq
