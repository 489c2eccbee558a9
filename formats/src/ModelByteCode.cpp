/*
 * Decodes, walks, checks and writes the byte code of polygon models. decodeModelRecord turns the
 * bytes at one offset into a record, and both walks are built on it: the linear one steps by
 * record length, the tree one follows branch and call offsets. checkModelByteCode runs the linear
 * walk first and then the tree walk. The put functions append records to a string in the same
 * layout the decoder reads, so a change to a record's layout has to be made on both sides.
 */
#include "corvane/formats/ModelByteCode.h"

#include "corvane/formats/ByteReader.h"

namespace corvane::formats {

namespace {

FixVector vectorAt(const ByteReader& r, std::size_t offset)
{
    const auto o = static_cast<std::int64_t>(offset);
    return {r.i32At(o), r.i32At(o + 4), r.i32At(o + 8)};
}

// Rounds the corner count up to an odd number of 16-bit words: 3 stays 3, 4 becomes 5, 0 becomes
// 1. After the 30 fixed bytes, an odd number of words brings the record to a multiple of four
// bytes.
std::size_t cornerWords(std::size_t n)
{
    return (n & ~std::size_t{1}) + 1;
}

} // namespace

std::string_view modelCodeErrorText(ModelCodeError error)
{
    switch (error) {
    case ModelCodeError::None:
        return "no error";
    case ModelCodeError::Truncated:
        return "record runs past the end of the model data";
    case ModelCodeError::UnknownOpCode:
        return "unknown operation code";
    case ModelCodeError::OffsetOutside:
        return "branch or call offset outside the model data";
    case ModelCodeError::TooDeep:
        return "model code nested too deeply";
    case ModelCodeError::TooManyRecords:
        return "model code loops";
    case ModelCodeError::Stopped:
        return "walk stopped";
    }
    return "unknown error";
}

// For four corners a flat polygon takes 30 + 10 = 40 bytes; a textured one adds 12 bytes of u, v,
// l per corner, giving 88.
std::size_t polygonRecordLength(std::uint16_t op, std::size_t n)
{
    const std::size_t base = 30 + 2 * cornerWords(n);
    return op == ModelOp::TmapPoly ? base + 12 * n : base;
}

// Needs a successfully decoded polygon record, since bytes is filled in last, and k below count.
std::uint16_t ModelRecord::vertex(std::size_t k) const
{
    return ByteReader(bytes).u16At(static_cast<std::int64_t>(30 + 2 * k));
}

// The u, v, l triples start behind the padded corner list, so with count 4 the triple for k = 1 is
// at 30 + 10 + 12 = 52. Only TmapPoly records carry them.
FixUvl ModelRecord::uvl(std::size_t k) const
{
    const ByteReader r(bytes);
    const auto o = static_cast<std::int64_t>(30 + 2 * cornerWords(count) + 12 * k);
    return {r.i32At(o), r.i32At(o + 4), r.i32At(o + 8)};
}

FixVector ModelRecord::pointAt(std::size_t k) const
{
    // DefPStart has two more 16-bit words before its points, firstPoint and pad.
    const std::size_t first = code == ModelOp::DefPStart ? 8 : 4;
    return vectorAt(ByteReader(bytes), first + 12 * k);
}

// On an error the record is only partly filled and bytes is not set, but offset is, and so is code
// once its two bytes could be read. Callers must look at error before they use the length or the
// contents.
ModelDecodeResult decodeModelRecord(std::span<const std::uint8_t> code, std::size_t offset)
{
    ModelDecodeResult result;
    ModelRecord& rec = result.record;
    rec.offset = offset;
    const ByteReader all(code);
    const auto at = static_cast<std::int64_t>(offset);
    if (!all.contains(at, 2)) {
        result.error = ModelCodeError::Truncated;
        return result;
    }
    rec.code = all.u16At(at);

    // The fixed part first, so that a count can be read; then the full length.
    std::size_t fixed = 0;
    switch (rec.code) {
    case ModelOp::Eof:
        fixed = 2;
        break;
    case ModelOp::DefPoints:
        fixed = 4;
        break;
    case ModelOp::FlatPoly:
    case ModelOp::TmapPoly:
        fixed = 30;
        break;
    case ModelOp::SortNorm:
        fixed = 32;
        break;
    case ModelOp::RodBm:
        fixed = 36;
        break;
    case ModelOp::SubCall:
        fixed = 20;
        break;
    case ModelOp::DefPStart:
        fixed = 8;
        break;
    case ModelOp::Glow:
        fixed = 4;
        break;
    default:
        // The size of an unknown operation cannot be told, so the length covers only the code word
        // itself.
        rec.length = 2;
        result.error = ModelCodeError::UnknownOpCode;
        return result;
    }
    if (!all.contains(at, static_cast<std::int64_t>(fixed))) {
        result.error = ModelCodeError::Truncated;
        return result;
    }
    // Only Eof is shorter than four bytes; its record has no second word to read.
    if (fixed >= 4)
        rec.word = all.u16At(at + 2);

    std::size_t length = fixed;
    switch (rec.code) {
    case ModelOp::DefPoints:
        // The second word is a count here, so it moves to count and word is cleared. In SubCall,
        // RodBm and Glow it stays in word as an operand.
        rec.count = rec.word;
        rec.word = 0;
        length = 4 + 12 * std::size_t{rec.count};
        break;
    case ModelOp::DefPStart:
        rec.count = rec.word;
        rec.word = 0;
        rec.firstPoint = all.u16At(at + 4);
        rec.pad = all.u16At(at + 6);
        length = 8 + 12 * std::size_t{rec.count};
        break;
    case ModelOp::FlatPoly:
    case ModelOp::TmapPoly:
        rec.count = rec.word;
        rec.word = 0;
        rec.point = vectorAt(all, offset + 4);
        rec.normal = vectorAt(all, offset + 16);
        rec.material = all.u16At(at + 28);
        length = polygonRecordLength(rec.code, rec.count);
        break;
    case ModelOp::SortNorm:
        // The normal comes before the point here, the reverse of the polygon records.
        rec.normal = vectorAt(all, offset + 4);
        rec.point = vectorAt(all, offset + 16);
        rec.front = all.u16At(at + 28);
        rec.back = all.u16At(at + 30);
        break;
    case ModelOp::RodBm:
        rec.point = vectorAt(all, offset + 4);
        rec.bottomWidth = all.i32At(at + 16);
        rec.bottomPoint = vectorAt(all, offset + 20);
        rec.topWidth = all.i32At(at + 32);
        break;
    case ModelOp::SubCall:
        rec.callOffset = vectorAt(all, offset + 4);
        rec.target = all.u16At(at + 16);
        rec.pad = all.u16At(at + 18);
        break;
    default:
        break;
    }
    // Set before the bounds check, so a truncated record still reports the length it claims.
    rec.length = length;
    if (!all.contains(at, static_cast<std::int64_t>(length))) {
        result.error = ModelCodeError::Truncated;
        return result;
    }
    // An even corner count is followed by one filler word, at byte 38 for four corners. It lies
    // beyond the fixed part, so it can be read only after the full length is known to fit.
    if (rec.isPolygon() && (rec.count % 2) == 0)
        rec.pad = all.u16At(at + 30 + 2 * static_cast<std::int64_t>(rec.count));
    // A view into code, not a copy: the record's contents last only as long as the caller's
    // buffer.
    rec.bytes = code.subspan(offset, length);
    return result;
}

// Visits records in storage order and goes on past Eof, because further code can follow one. Each
// decoded record is at least two bytes long, so the loop always advances. Empty code gives None,
// and an empty visitor is allowed.
ModelWalkResult walkModelLinear(std::span<const std::uint8_t> code, const ModelLinearVisitor& visit)
{
    std::size_t offset = 0;
    while (offset < code.size()) {
        const auto decoded = decodeModelRecord(code, offset);
        if (decoded.error != ModelCodeError::None)
            return {decoded.error, offset, decoded.record.code};
        if (visit && !visit(decoded.record))
            return {ModelCodeError::Stopped, offset, decoded.record.code};
        offset += decoded.record.length;
    }
    return {ModelCodeError::None, offset, 0};
}

namespace {

// State shared by one whole recursive walk. The budget is counted down across all branches
// together, not per branch.
struct TreeWalk
{
    std::span<const std::uint8_t> code;
    const ModelTreeVisitor& visit;
    int maxDepth;
    std::size_t budget;

    // Runs records from offset until an Eof, which ends only this level: the caller then carries
    // on behind the record that branched.
    ModelWalkResult walk(std::size_t offset, std::uint16_t submodel, int depth)
    {
        if (depth > maxDepth)
            return {ModelCodeError::TooDeep, offset, 0};
        for (;;) {
            // Offsets may lead to code already walked, so neither the depth limit nor the end of
            // the data is enough to bound the work; the budget does that.
            if (budget == 0)
                return {ModelCodeError::TooManyRecords, offset, 0};
            --budget;
            const auto decoded = decodeModelRecord(code, offset);
            const ModelRecord& rec = decoded.record;
            if (decoded.error != ModelCodeError::None)
                return {decoded.error, offset, rec.code};
            // Eof is not passed to the visitor, unlike in the linear walk.
            if (rec.code == ModelOp::Eof)
                return {ModelCodeError::None, offset, 0};
            if (visit && !visit(rec, submodel, depth))
                return {ModelCodeError::Stopped, offset, rec.code};
            if (rec.code == ModelOp::SortNorm) {
                // Both offsets are checked before either branch is entered, so a bad back offset
                // is reported without visiting the front one.
                if (rec.frontAt() >= code.size() || rec.backAt() >= code.size())
                    return {ModelCodeError::OffsetOutside, offset, rec.code};
                // Front is walked before back in every case; no viewing direction is involved, and
                // both sides stay in the same submodel.
                if (auto r = walk(rec.frontAt(), submodel, depth + 1); !r.ok())
                    return r;
                if (auto r = walk(rec.backAt(), submodel, depth + 1); !r.ok())
                    return r;
            } else if (rec.code == ModelOp::SubCall) {
                if (rec.targetAt() >= code.size())
                    return {ModelCodeError::OffsetOutside, offset, rec.code};
                // The called code runs under the submodel number held in the call's second word.
                if (auto r = walk(rec.targetAt(), rec.word, depth + 1); !r.ok())
                    return r;
            }
            offset += rec.length;
        }
    }
};

} // namespace

ModelWalkResult walkModelTree(std::span<const std::uint8_t> code, std::size_t start,
                              std::uint16_t submodel, const ModelTreeVisitor& visit,
                              const ModelTreeLimits& limits)
{
    // A record takes at least two bytes, so size / 2 + 1 is more than the code can hold in
    // sequence; four times that leaves room for shared branches. For 100 bytes the default is 204
    // records.
    const std::size_t budget =
        limits.maxRecords != 0 ? limits.maxRecords : 4 * (code.size() / 2 + 1);
    TreeWalk walker{code, visit, limits.maxDepth, budget};
    return walker.walk(start, submodel, 0);
}

ModelWalkResult checkModelByteCode(std::span<const std::uint8_t> code)
{
    // The linear walk reports a visitor's refusal only as Stopped, so the real cause is kept here
    // and returned first.
    ModelWalkResult outside;
    // The linear pass also checks records that no branch or call reaches, which the tree walk
    // would miss.
    auto linear = walkModelLinear(code, [&](const ModelRecord& rec) {
        const bool bad = (rec.code == ModelOp::SortNorm &&
                          (rec.frontAt() >= code.size() || rec.backAt() >= code.size())) ||
                         (rec.code == ModelOp::SubCall && rec.targetAt() >= code.size());
        if (bad)
            outside = {ModelCodeError::OffsetOutside, rec.offset, rec.code};
        return !bad;
    });
    if (outside.error != ModelCodeError::None)
        return outside;
    if (!linear.ok())
        return linear;
    // Empty code passes the linear walk but has no Eof for the tree walk to end on.
    if (code.empty())
        return {ModelCodeError::Truncated, 0, 0};
    return walkModelTree(code, 0, 0, nullptr);
}

void putFixVector(std::string& out, const FixVector& v)
{
    putI32(out, v.x);
    putI32(out, v.y);
    putI32(out, v.z);
}

void putModelEof(std::string& out)
{
    putU16(out, ModelOp::Eof);
}

void putModelDefPoints(std::string& out, std::span<const FixVector> points)
{
    putU16(out, ModelOp::DefPoints);
    putU16(out, static_cast<std::uint16_t>(points.size()));
    for (const auto& p : points)
        putFixVector(out, p);
}

void putModelDefPStart(std::string& out, std::uint16_t firstPoint,
                       std::span<const FixVector> points)
{
    putU16(out, ModelOp::DefPStart);
    putU16(out, static_cast<std::uint16_t>(points.size()));
    putU16(out, firstPoint);
    // Filler that brings the part before the points to eight bytes; the decoder returns it as pad.
    putU16(out, 0);
    for (const auto& p : points)
        putFixVector(out, p);
}

namespace {

// Writes what both polygon kinds share, up to and including the corner list. The filler word after
// an even number of corners must agree with cornerWords, or the u, v, l triples and the next
// record would be read from the wrong place.
void putPolygonHead(std::string& out, std::uint16_t op, const FixVector& point,
                    const FixVector& normal, std::uint16_t material,
                    std::span<const std::uint16_t> vertices)
{
    putU16(out, op);
    putU16(out, static_cast<std::uint16_t>(vertices.size()));
    putFixVector(out, point);
    putFixVector(out, normal);
    putU16(out, material);
    for (auto v : vertices)
        putU16(out, v);
    if (vertices.size() % 2 == 0)
        putU16(out, 0);
}

} // namespace

void putModelFlatPoly(std::string& out, const FixVector& point, const FixVector& normal,
                      std::uint16_t colour, std::span<const std::uint16_t> vertices)
{
    putPolygonHead(out, ModelOp::FlatPoly, point, normal, colour, vertices);
}

void putModelTmapPoly(std::string& out, const FixVector& point, const FixVector& normal,
                      std::uint16_t texture, std::span<const std::uint16_t> vertices,
                      std::span<const FixUvl> uvls)
{
    putPolygonHead(out, ModelOp::TmapPoly, point, normal, texture, vertices);
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        // Missing triples are written as default values and surplus ones ignored, so the record
        // always has the length its corner count implies.
        const FixUvl uvl = k < uvls.size() ? uvls[k] : FixUvl{};
        putI32(out, uvl.u);
        putI32(out, uvl.v);
        putI32(out, uvl.l);
    }
}

void putModelSortNorm(std::string& out, const FixVector& normal, const FixVector& point,
                      std::uint16_t front, std::uint16_t back)
{
    putU16(out, ModelOp::SortNorm);
    // The decoder keeps this word but the walks do not use it for SortNorm.
    putU16(out, 0);
    putFixVector(out, normal);
    putFixVector(out, point);
    putU16(out, front);
    putU16(out, back);
}

void putModelSubCall(std::string& out, std::uint16_t submodel, const FixVector& offset,
                     std::uint16_t target)
{
    putU16(out, ModelOp::SubCall);
    putU16(out, submodel);
    putFixVector(out, offset);
    putU16(out, target);
    putU16(out, 0);
}

void putModelGlow(std::string& out, std::uint16_t glow)
{
    putU16(out, ModelOp::Glow);
    putU16(out, glow);
}

// The top comes first and is read back as point, the bottom as bottomPoint; each width follows the
// other end's position.
void putModelRodBm(std::string& out, std::uint16_t bitmap, const FixVector& top,
                   std::int32_t bottomWidth, const FixVector& bottom, std::int32_t topWidth)
{
    putU16(out, ModelOp::RodBm);
    putU16(out, bitmap);
    putFixVector(out, top);
    putI32(out, bottomWidth);
    putFixVector(out, bottom);
    putI32(out, topWidth);
}

} // namespace corvane::formats
