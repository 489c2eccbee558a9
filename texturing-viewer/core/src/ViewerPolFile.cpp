/*
 * Reads a .POL model into the viewer and patches texture changes back into the same file. Reading
 * fills a separate ViewerGeometry and moves it into the model only when the whole file is
 * accepted; it also notes the file positions of each textured polygon's fields and their raw
 * values. Saving uses those positions to overwrite single fields through a PatchTarget, either the
 * file on disk or its bytes in memory, so a read must come first and the length must not change. A
 * save to disk runs inside a SaveSession, which holds the lock and checks the stamp.
 */
#include "corvane/glimra/ViewerPolFile.h"

#include "corvane/formats/ByteReader.h"
#include "corvane/formats/PolHeader.h"
#include "corvane/model/PolFile.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Paths.h"
#include "corvane/support/Procedures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::glimra {

namespace {

using formats::ByteReader;
using formats::ModelRecord;
namespace ModelOp = formats::ModelOp;

struct ReadFailure
{
    std::string text;
};

[[noreturn]] void generalError()
{
    throw ReadFailure{std::string(GeneralReadError)};
}

std::string tooManyCornersText(int n)
{
    return "Cannot handle more than 20 sided polygons (is " + std::to_string(n) + ")";
}

// The vertex list is filled up to an odd number of words: 3 corners take 3, 4 take 5. Together
// with the 30 bytes before it, this puts the coordinates at a multiple of four bytes from the
// start of the record, 36 and 40 in these cases.
std::size_t cornerWords(std::size_t n)
{
    return (n & ~std::size_t{1}) + 1;
}

struct SubmodelInfo
{
    double x = 0, y = 0, z = 0;
    std::uint8_t parent = 255;
};

// A polygon whose corner count is judged before the rest of its record is read: a count past the
// table or below zero fails with its own message even when the record would not fit.
void judgeCornerCount(const ByteReader& code, std::size_t offset)
{
    const auto at = static_cast<std::int64_t>(offset);
    // Operation and count fill the first four bytes. When even those are cut off, nothing is
    // thrown here and the caller reports its general error.
    if (!code.contains(at, 4))
        return;
    const std::uint16_t op = code.u16At(at);
    const auto n = static_cast<std::int16_t>(code.u16At(at + 2));
    if ((op == ModelOp::FlatPoly || op == ModelOp::TmapPoly) && n > MaxCorners)
        throw ReadFailure{tooManyCornersText(n)};
}

double boxExtent(std::int32_t lo, std::int32_t hi)
{
    // The subtraction is done in 64 bits because two 32-bit bounds can lie further apart than 32
    // bits hold; such a box is refused. Bounds of -65536 and 131072 give 196608, which is 3.0.
    const std::int64_t d = std::int64_t{hi} - std::int64_t{lo};
    if (d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max())
        generalError();
    return static_cast<double>(d) / 65536.0;
}

// Throws at the first problem and may leave g half filled, so the caller must hand in a geometry
// it can drop. Kind and version are judged before completeness, so a short file of another kind
// still gets its own message.
void readInto(ViewerGeometry& g, std::span<const std::uint8_t> bytes)
{
    const auto file = formats::readPolHeader(bytes);
    if (!file.hasSignature)
        generalError();
    if (!file.isHmel())
        throw ReadFailure{"Not a HMEL .POL file"};
    if (!file.hasVersion)
        generalError();
    if (file.version != 1)
        throw ReadFailure{"Unknown POL file version"};
    if (!file.complete)
        generalError();
    const auto& h = file.header;
    const std::int32_t nModels = h.nModels;
    // No submodel is read as the root alone: the point blocks then all belong to submodel 0,
    // and the in-place save touches no byte that depends on the count.
    if (nModels < 0 || nModels > MaxSubmodels)
        generalError();
    g.SubmodelCount = static_cast<std::int16_t>(nModels);

    std::array<std::int32_t, MaxSubmodels> ptrs{};
    std::array<SubmodelInfo, MaxSubmodels> sub{};
    for (std::size_t i = 0; i < MaxSubmodels; ++i) {
        ptrs[i] = static_cast<std::int32_t>(h.submodelPtrs[i]);
        sub[i].x = h.submodelOffsets[i].x / 65536.0;
        sub[i].y = h.submodelOffsets[i].y / 65536.0;
        sub[i].z = h.submodelOffsets[i].z / 65536.0;
        const std::uint8_t p = h.submodelParents[i];
        // Parents are judged just for submodels in use, as the table has room for more and the
        // rest may hold other values.
        if (static_cast<std::int32_t>(i) < nModels && p >= MaxSubmodels && p != 255)
            generalError();
        sub[i].parent = p;
    }
    g.ModelWidth = boxExtent(h.mins.x, h.maxs.x);
    g.ModelHeight = boxExtent(h.mins.y, h.maxs.y);
    g.ModelDepth = boxExtent(h.mins.z, h.maxs.z);

    g.TextureCountPos = static_cast<std::int32_t>(formats::PolTextureCountOffset);
    // A count of 0 is read as 1, so that texture 0 stays valid for saving.
    g.TextureCount = h.nTextures == 0 ? 1 : h.nTextures;
    g.FirstTexturePos = static_cast<std::int32_t>(formats::PolFirstTextureOffset);
    g.FirstTexture = static_cast<std::int16_t>(h.firstTexture);

    if (!file.codeFits)
        generalError();
    const ByteReader code(file.code);
    const auto codeStart = static_cast<std::int32_t>(formats::PolCodeOffset);

    // Code order of the submodels: equal pointers share a rank and the higher number keeps it.
    std::array<int, MaxSubmodels> order{};
    // The rank of a submodel is the number of pointers smaller than its own. Pointers 40, 10, 40
    // rank 1, 0, 1, so order becomes 1, 2, 0, where the last place keeps its initial 0.
    for (int i = 0; i < nModels; ++i) {
        int rank = 0;
        for (int j = 0; j < nModels; ++j)
            if (ptrs[static_cast<std::size_t>(j)] < ptrs[static_cast<std::size_t>(i)])
                ++rank;
        order[static_cast<std::size_t>(rank)] = i;
    }

    g.PointCount = 0;
    g.PolygonCount = 0;
    g.BadColorCount = 0;
    int blocks = 0;
    std::string failure;
    // The callback returns false to refuse a record. A refusal that has its own text leaves it in
    // failure, which is looked at first after the walk.
    const auto walk = formats::walkModelLinear(code.data(), [&](const ModelRecord& rec) {
        if (rec.isPolygon()) {
            // Read as signed, so a count word of 0x8000 or more is refused as negative below and
            // does not get the corner message.
            const auto n = static_cast<std::int16_t>(rec.count);
            if (n > MaxCorners) {
                failure = tooManyCornersText(n);
                return false;
            }
            if (n < 0 || g.PolygonCount >= MaxPolygons)
                return false;
            auto& poly = g.ViewerPolygons[static_cast<std::size_t>(g.PolygonCount)];
            for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
                const std::uint16_t v = rec.vertex(k);
                if (v >= MaxPoints)
                    return false;
                poly.Vertex[k] = static_cast<std::int16_t>(v);
            }
            poly.VertexCount = n;
            poly.Changed = false;
            // Record offsets count from the start of the code block; adding codeStart makes them
            // file positions, which the save needs.
            const auto at = codeStart + static_cast<std::int32_t>(rec.offset);
            if (rec.code == ModelOp::FlatPoly) {
                poly.Color = static_cast<std::int16_t>(rec.material);
                poly.Texture = -1;
                // Position 0 marks a polygon without texture fields: patchChanges writes nothing
                // for it and patchable refuses it.
                poly.TexturePos = 0;
                poly.UVLPos = 0;
                if (poly.Color < 0)
                    ++g.BadColorCount;
            } else {
                poly.NormalX = rec.normal.x;
                poly.NormalY = rec.normal.y;
                poly.NormalZ = rec.normal.z;
                poly.TexturePos = at + 28;
                poly.Texture = static_cast<std::int16_t>(rec.material);
                poly.Color = 0;
                poly.UVLPos =
                    at + 30 +
                    2 * static_cast<std::int32_t>(cornerWords(static_cast<std::size_t>(n)));
                for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
                    const auto uvl = rec.uvl(k);
                    // The raw values stay beside the floats because a float cannot hold all 32
                    // bits; encodeCorners writes them back when a value was not changed.
                    poly.RawUV[k] = uvl;
                    poly.UV[k] = {static_cast<float>(uvl.u / 65536.0),
                                  static_cast<float>(uvl.v / 65536.0),
                                  static_cast<float>(uvl.l / 65536.0)};
                }
            }
            ++g.PolygonCount;
            return true;
        }
        if (rec.code == ModelOp::DefPStart) {
            const auto n = static_cast<std::int16_t>(rec.count);
            // The first index and the word after it are one 32-bit value.
            const std::uint32_t first = rec.firstPoint | (std::uint32_t{rec.pad} << 16);
            // In 64 bits: a first point near 2^32 must not wrap round into the table.
            if (n < 0 || blocks >= MaxSubmodels ||
                std::uint64_t{first} + static_cast<std::uint64_t>(n) > MaxPoints)
                return false;
            // The submodel follows from the block's place in the code: the first block belongs to
            // the submodel with the lowest pointer, the next to the following one in order.
            const int s = order[static_cast<std::size_t>(blocks++)];
            double ox = sub[static_cast<std::size_t>(s)].x;
            double oy = sub[static_cast<std::size_t>(s)].y;
            double oz = sub[static_cast<std::size_t>(s)].z;
            int a = s;
            // A point's place is its submodel's offset plus those of its ancestors. The limit of
            // five steps ends the climb even when parents form a ring. When submodel 0 is reached
            // as a parent, its offset is added and the climb ends, whatever parent it names
            // itself.
            for (int step = 0; step < 5; ++step) {
                const std::uint8_t p = sub[static_cast<std::size_t>(a)].parent;
                if (p == 255)
                    break;
                // Needed although used parents were checked above: the climb can pass through a
                // submodel past the count, whose parent was not.
                if (p >= MaxSubmodels)
                    return false;
                ox += sub[p].x;
                oy += sub[p].y;
                oz += sub[p].z;
                if (p == 0)
                    break;
                a = p;
            }
            for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
                const auto pt = rec.pointAt(k);
                g.ViewerPoints[first + k] = {pt.x / 65536.0 + ox, pt.y / 65536.0 + oy,
                                             pt.z / 65536.0 + oz};
            }
            g.PointCount = static_cast<std::int16_t>(first + static_cast<std::uint32_t>(n));
            return true;
        }
        // End records, sort nodes, rods, calls, glows and plain point lists carry nothing the
        // viewer shows.
        return true;
    });
    // The order picks the most exact message: the callback's own text, then a corner count read
    // from a record that was cut short, then the general error.
    if (!failure.empty())
        throw ReadFailure{failure};
    if (walk.error == formats::ModelCodeError::Truncated)
        judgeCornerCount(code, walk.offset);
    if (!walk.ok())
        generalError();

    if (!file.hasModelNumbers)
        generalError();
}

} // namespace

std::string ViewerCaption(const std::string& fileName)
{
    return std::string(ViewerCaptionPrefix) + support::UpperLetters(fileName) + "]";
}

platform::Status ViewerReadPolBytes(ViewerModel& m, std::span<const std::uint8_t> bytes,
                                    const std::string& fileName)
{
    auto scratch = std::make_unique<ViewerGeometry>();
    try {
        readInto(*scratch, bytes);
    } catch (const ReadFailure& f) {
        return platform::Status::failure(f.text);
    } catch (const formats::ReadError&) {
        return platform::Status::failure(std::string(GeneralReadError));
    }
    scratch->ModelFileName = fileName;
    scratch->FileLength = bytes.size();
    scratch->FileLoaded = true;
    // Replaces the geometry part alone; the marks, the mark state and the current polygon refer to
    // the old polygons and are therefore reset next.
    static_cast<ViewerGeometry&>(m) = std::move(*scratch);
    m.PolygonMarks.fill(0);
    m.MarkAllState = 0;
    m.CurrentPolygon = 0;
    m.Caption = ViewerCaption(fileName);
    m.Modified = false;
    return {};
}

platform::Status ViewerReadPolFile(ViewerModel& m, const std::string& fileName)
{
    if (!platform::fileExists(fileName))
        return platform::Status::failure("File " + fileName + " not found.");
    const auto host = platform::toHostPath(fileName);
    platform::FileStamp stamp;
    const auto data =
        host ? platform::readWholeHostFile(host->string(), model::MaxPolFileBytes, stamp)
             : std::nullopt;
    if (!data)
        return platform::Status::failure(std::string(GeneralReadError));
    auto result = ViewerReadPolBytes(
        m, {reinterpret_cast<const std::uint8_t*>(data->data()), data->size()}, fileName);
    if (result.ok())
        m.FileStamp = stamp;
    return result;
}

bool EncodeFix(float value, std::int32_t& out)
{
    // Scales to 16.16 fixed point: 1.5 gives 98304, while 40000 gives 2621440000, too large for 32
    // bits, and fails. The finite test catches NaN, which neither comparison would stop. On
    // failure out is untouched.
    const double scaled = std::nearbyint(static_cast<double>(value) * 65536.0);
    if (!std::isfinite(scaled) || scaled < std::numeric_limits<std::int32_t>::min() ||
        scaled > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(scaled);
    return true;
}

namespace {

// Where a save's patches go: the file that was read, or its bytes in memory. Every write lies
// inside the length that was read, behind its first byte; the first step that fails says why and
// stops the rest.
class PatchTarget
{
public:
    virtual ~PatchTarget() = default;
    virtual bool write(std::int64_t pos, const std::string& bytes) = 0;
    // Ends the patching: false, with the error said, when any step failed.
    virtual bool close() = 0;
    const std::string& error() const { return error_; }

protected:
    static bool inside(std::int64_t pos, std::size_t size, std::uint64_t length)
    {
        // Position 0 is what a flat polygon holds, so it is refused. In a length of 100, four
        // bytes fit at 96 but not at 97.
        return pos > 0 && static_cast<std::uint64_t>(pos) + size <= length;
    }
    std::string writeErrorIn(const std::string& name) const
    {
        return "Write error in " + name + ". Changes not saved.";
    }

    std::string error_;
};

// The file opened for patching: never created, never extended, every step checked.
class PatchFile : public PatchTarget
{
public:
    PatchFile(const std::string& fileName, std::uint64_t expectedLength)
    {
        // A constructor cannot return a failure, so each step leaves its text in error_, and write
        // and close then report failure.
        const auto host = platform::toHostPath(fileName);
        if (!host) {
            error_ = "Cannot open " + fileName + " for writing.";
            return;
        }
        // "r+" never creates the file.
        file_ = std::fopen(host->c_str(), "r+b");
        if (!file_) {
            error_ = "Cannot open " + fileName + " for writing.";
            return;
        }
        if (std::fseek(file_, 0, SEEK_END) != 0) {
            error_ = "Cannot read " + fileName + ".";
            return;
        }
        const long length = std::ftell(file_);
        // Field positions hold just for the length that was read; another length could put the
        // patches in the wrong places.
        if (length < 0 || static_cast<std::uint64_t>(length) != expectedLength) {
            error_ =
                "The file " + fileName + " has been changed since it was read. Changes not saved.";
            return;
        }
        length_ = static_cast<std::uint64_t>(length);
        name_ = fileName;
    }
    ~PatchFile() override
    {
        if (file_)
            std::fclose(file_);
    }
    PatchFile(const PatchFile&) = delete;
    PatchFile& operator=(const PatchFile&) = delete;

    bool write(std::int64_t pos, const std::string& bytes) override
    {
        // Also keeps a null file_ away from fseek when opening failed.
        if (!error_.empty())
            return false;
        if (!inside(pos, bytes.size(), length_) ||
            std::fseek(file_, static_cast<long>(pos), SEEK_SET) != 0 ||
            std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
            error_ = writeErrorIn(name_);
            return false;
        }
        return true;
    }

    bool close() override
    {
        if (!file_)
            return false;
        // Writes are buffered, so a full disk may show up only at the flush or close. Both run
        // whatever the other returns, and file_ is cleared so the destructor does not close it
        // twice.
        const bool flushed = std::fflush(file_) == 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if ((!flushed || !closed) && error_.empty())
            error_ = writeErrorIn(name_);
        return error_.empty();
    }

private:
    std::FILE* file_ = nullptr;
    std::uint64_t length_ = 0;
    std::string name_;
};

// The bytes the model was read from, patched in memory.
class PatchBytes : public PatchTarget
{
public:
    // The span is borrowed: the caller's bytes must live as long as the target, and a write
    // changes them at once.
    PatchBytes(const std::string& fileName, std::span<std::uint8_t> bytes)
        : name_(fileName), bytes_(bytes)
    {
    }

    bool write(std::int64_t pos, const std::string& bytes) override
    {
        if (!error_.empty())
            return false;
        if (!inside(pos, bytes.size(), bytes_.size())) {
            error_ = writeErrorIn(name_);
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + pos);
        return true;
    }
    bool close() override { return error_.empty(); }

private:
    std::string name_;
    std::span<std::uint8_t> bytes_;
};

// Opens the target of one polygon's patch (or the header's).
using PatchOpener = std::function<std::unique_ptr<PatchTarget>()>;

// One save: the file is locked against the suite's other writers from the check to the last
// patch, and must be the file that was read (or last saved), byte for byte, and writable. Its new
// stamp is taken at the end, as every patch is the viewer's own. A lock another program keeps
// past platform::LockWait refuses the save.
class SaveSession
{
public:
    SaveSession(ViewerModel& m, const std::string& fileName) : m_(m)
    {
        const auto host = platform::toHostPath(fileName);
        if (host)
            lock_.emplace(host->string());
        if (lock_ && lock_->busy()) {
            status_ = platform::Status::failure(platform::busyFileText(fileName));
            return;
        }
        const auto attributes = platform::fileAttributes(fileName);
        // A missing host path leaves lock_ empty, so host must be tested before lock_->held().
        if (!host || !lock_->held() || !attributes || attributes->readOnly) {
            status_ = platform::Status::failure("Cannot open " + fileName + " for writing.");
            return;
        }
        host_ = host->string();
        if (m.FileStamp && !platform::hasStamp(host_, *m.FileStamp))
            status_ = platform::Status::failure(
                "The file " + fileName + " has been changed since it was read. Changes not saved.");
    }
    // status_ speaks of the opening checks alone, so the stamp is renewed even after patching
    // failed halfway; otherwise the viewer's own partial write would look like a foreign change at
    // the next save.
    ~SaveSession()
    {
        // No more than a model's file is read. When that cannot be (another file was put in its
        // place meanwhile), the last stamp stays, and the next save refuses that file.
        if (status_.ok())
            if (const auto now = platform::currentStamp(host_, model::MaxPolFileBytes))
                m_.FileStamp = now;
    }
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;
    const platform::Status& status() const { return status_; }

private:
    ViewerModel& m_;
    std::optional<platform::FileLock> lock_;
    std::string host_;
    platform::Status status_;
};

// The bytes of one polygon's coordinate block, with the raw values of what did not change.
bool encodeCorners(const ViewerPolygon& poly, std::string& out,
                   std::array<formats::FixUvl, MaxCorners>& written)
{
    // A raw value is kept when it still gives the same float. Raw 16777217 becomes 256.0, and
    // encoding that again would give 16777216 and alter a value nobody edited.
    const auto keepOrEncode = [](float value, std::int32_t raw, std::int32_t& result) {
        if (static_cast<float>(raw / 65536.0) == value) {
            result = raw;
            return true;
        }
        return EncodeFix(value, result);
    };
    // Appends three 32-bit values for each corner, 12 bytes in the order u, v, l. After a false
    // result out holds a partial block and must be dropped.
    for (std::size_t k = 0; k < static_cast<std::size_t>(poly.VertexCount); ++k) {
        formats::FixUvl f;
        if (!keepOrEncode(poly.UV[k].U, poly.RawUV[k].u, f.u) ||
            !keepOrEncode(poly.UV[k].V, poly.RawUV[k].v, f.v) ||
            !keepOrEncode(poly.UV[k].L, poly.RawUV[k].l, f.l))
            return false;
        formats::putI32(out, f.u);
        formats::putI32(out, f.v);
        formats::putI32(out, f.l);
        written[k] = f;
    }
    return true;
}

std::string invalidTextureText(const ViewerModel& m, int i)
{
    return "Polygon " + std::to_string(i) + " has texture " +
           std::to_string(m.ViewerPolygons[static_cast<std::size_t>(i)].Texture) +
           ", outside 0 to " + std::to_string(int{m.TextureCount} - 1) + "; it was not saved.";
}

bool validTexture(const ViewerModel& m, const ViewerPolygon& poly)
{
    return poly.Texture >= 0 && poly.Texture < m.TextureCount;
}

bool patchable(const ViewerModel& m, const ViewerPolygon& poly)
{
    // Each corner takes 12 bytes: a triangle with coordinates at 136 ends at 172, which must not
    // pass the length read.
    const auto end = static_cast<std::int64_t>(poly.UVLPos) + 12 * poly.VertexCount;
    return poly.TexturePos > 0 && poly.UVLPos > poly.TexturePos && poly.VertexCount >= 0 &&
           poly.VertexCount <= MaxCorners && static_cast<std::uint64_t>(end) <= m.FileLength;
}

} // namespace

namespace {

enum class PolygonWrite
{
    Written,
    Skipped, // the polygon cannot be written; the file is untouched
    Failed,  // the file could not be patched
};

// All checks and the encoding come before the target is opened, so a polygon that is skipped
// leaves no half-written fields. The Changed flag is left to the caller.
PolygonWrite writePolygon(ViewerModel& m, const PatchOpener& open, int polygonIndex,
                          std::string& text)
{
    if (polygonIndex < 0 || polygonIndex >= MaxPolygons) {
        text = "Polygon " + std::to_string(polygonIndex) + " does not exist.";
        return PolygonWrite::Skipped;
    }
    ViewerPolygon& poly = m.ViewerPolygons[static_cast<std::size_t>(polygonIndex)];
    if (!validTexture(m, poly)) {
        text = invalidTextureText(m, polygonIndex);
        return PolygonWrite::Skipped;
    }
    if (!patchable(m, poly)) {
        text = "Polygon " + std::to_string(polygonIndex) +
               " has no place in the file; it was not saved.";
        return PolygonWrite::Skipped;
    }
    std::string block;
    std::array<formats::FixUvl, MaxCorners> written = poly.RawUV;
    if (!encodeCorners(poly, block, written)) {
        text = "Polygon " + std::to_string(polygonIndex) +
               " has texture coordinates out of range; it was not saved.";
        return PolygonWrite::Skipped;
    }
    const auto file = open();
    std::string texture;
    formats::putI16(texture, poly.Texture);
    // Results are not tested here because the first failure stays in the target and close reports
    // it.
    file->write(poly.TexturePos, texture);
    file->write(poly.UVLPos, block);
    if (!file->close()) {
        text = file->error();
        return PolygonWrite::Failed;
    }
    // Later saves compare with these values, so they change only once the target has closed
    // without error.
    poly.RawUV = written;
    return PolygonWrite::Written;
}

// The header's texture count and first texture, then every changed textured polygon.
platform::Status patchChanges(ViewerModel& m, const PatchOpener& open)
{
    {
        // The inner scope destroys this target before the polygons open theirs. A failure here
        // stops the save before a polygon is touched.
        const auto file = open();
        std::string count, first;
        formats::putU8(count, m.TextureCount);
        formats::putI16(first, m.FirstTexture);
        file->write(m.TextureCountPos, count);
        file->write(m.FirstTexturePos, first);
        if (!file->close())
            return platform::Status::failure(file->error());
    }
    std::string report;
    for (int i = 0; i < m.PolygonCount && i < MaxPolygons; ++i) {
        ViewerPolygon& poly = m.ViewerPolygons[static_cast<std::size_t>(i)];
        if (poly.Changed && poly.TexturePos != 0) {
            std::string text;
            switch (writePolygon(m, open, i, text)) {
            case PolygonWrite::Written:
                break;
            case PolygonWrite::Skipped:
                if (report.empty())
                    report = text;
                // Leaves the Changed flag set, so the next save tries this polygon again.
                continue;
            case PolygonWrite::Failed:
                // Polygons written so far have lost their flag, so a later save goes on with the
                // rest; Modified stays as it was.
                return platform::Status::failure(std::move(text));
            }
        }
        // A flat polygon has no colour field to patch: its flag goes, as every written one's.
        poly.Changed = false;
    }
    if (!report.empty())
        return platform::Status::failure(std::move(report));
    // Reached when nothing was skipped or failed; a skipped polygon leaves Modified as it was.
    m.Modified = false;
    return {};
}

PatchOpener fileOpener(const ViewerModel& m, const std::string& fileName)
{
    // Both are captured by reference and must outlive the opener, which holds as the callers use
    // it within a single statement.
    return [&m, &fileName] { return std::make_unique<PatchFile>(fileName, m.FileLength); };
}

} // namespace

platform::Status WritePolygonTexture(ViewerModel& m, const std::string& fileName, int polygonIndex)
{
    // Lives until the return, so the patch target is closed before the session's destructor takes
    // the new stamp.
    const SaveSession session(m, fileName);
    if (!session.status().ok())
        return session.status();
    std::string text;
    if (writePolygon(m, fileOpener(m, fileName), polygonIndex, text) != PolygonWrite::Written)
        return platform::Status::failure(std::move(text));
    return {};
}

platform::Status SaveTextureChanges(ViewerModel& m, const std::string& fileName)
{
    // The stored positions belong to the file that was read, so saving under another name is
    // refused.
    if (!m.FileLoaded || fileName.empty() || fileName != m.ModelFileName)
        return platform::Status::failure("No file has been read; nothing saved.");
    const SaveSession session(m, fileName);
    if (!session.status().ok())
        return session.status();
    return patchChanges(m, fileOpener(m, fileName));
}

platform::Status SaveTextureChangesTo(ViewerModel& m, std::span<std::uint8_t> bytes)
{
    // Bytes in memory get no lock or stamp here; the length is what is compared with the read.
    if (!m.FileLoaded || bytes.size() != m.FileLength)
        return platform::Status::failure("No file has been read; nothing saved.");
    return patchChanges(
        m, [&m, bytes] { return std::make_unique<PatchBytes>(m.ModelFileName, bytes); });
}

} // namespace corvane::glimra
