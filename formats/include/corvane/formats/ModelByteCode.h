#pragma once
// The game's polygon-model byte code (the data after the 734-byte model header): one
// bounds-checked decoder of its records, a linear walk (record after record to the end) and a
// tree walk (following sort branches and submodel calls), plus writers for the records. The
// readers built on it keep their own limits and messages; this layer only guarantees that no
// record is read past the data and no walk runs away on hostile offsets.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::formats {

namespace ModelOp {
inline constexpr std::uint16_t Eof = 0;       // d_eof
inline constexpr std::uint16_t DefPoints = 1; // d_defpoints
inline constexpr std::uint16_t FlatPoly = 2;  // d_flatpoly
inline constexpr std::uint16_t TmapPoly = 3;  // d_tmappoly
inline constexpr std::uint16_t SortNorm = 4;  // d_sortnorm
inline constexpr std::uint16_t RodBm = 5;     // d_rodbm
inline constexpr std::uint16_t SubCall = 6;   // d_subcall
inline constexpr std::uint16_t DefPStart = 7; // d_defp_start
inline constexpr std::uint16_t Glow = 8;      // d_glow
inline constexpr std::uint16_t Last = 8;
} // namespace ModelOp

// A 16.16 vector as stored.
struct FixVector
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    friend bool operator==(const FixVector&, const FixVector&) = default;
};

// A corner's texture coordinates and light as stored.
struct FixUvl
{
    std::int32_t u = 0;
    std::int32_t v = 0;
    std::int32_t l = 0;
    friend bool operator==(const FixUvl&, const FixUvl&) = default;
};

enum class ModelCodeError
{
    None,
    Truncated,      // a record runs past the end of the data
    UnknownOpCode,  // an operation code above 8
    OffsetOutside,  // a sort branch or submodel call leads outside the data
    TooDeep,        // the tree walk nested deeper than its limit
    TooManyRecords, // the tree walk visited more records than its budget (looping offsets)
    Stopped,        // the visitor asked to stop
};

// Short English description of an error, for logs and test output; readers show their own text.
std::string_view modelCodeErrorText(ModelCodeError error);

// One decoded record. Fields not used by the record's code are zero. The record's bytes lie
// wholly inside the data it was decoded from, so the indexed accessors are safe for k < count.
struct ModelRecord
{
    std::size_t offset = 0; // of the operation code, from the start of the byte code
    std::uint16_t code = 0;
    std::size_t length = 0; // of the whole record

    std::uint16_t count = 0;      // 1, 2, 3, 7: number of points or corners
    std::uint16_t word = 0;       // 4: the unused word at +2; 5: bitmap; 6: submodel; 8: glow
    std::uint16_t firstPoint = 0; // 7: first point number (+4)
    std::uint16_t pad = 0;        // 7: word at +6; 6: word at +18; 2, 3: the zero after the corners
    FixVector point;              // 2, 3: point on the plane; 4: point (+16); 5: top point
    FixVector normal;             // 2, 3: normal (+16); 4: normal (+4)
    std::uint16_t material = 0;   // 2: flat colour; 3: texture number (both at +28)
    std::uint16_t front = 0;      // 4: front branch, relative to this record
    std::uint16_t back = 0;       // 4: back branch, relative to this record
    FixVector callOffset;         // 6: the submodel's offset (+4)
    std::uint16_t target = 0;     // 6: the submodel's code, relative to this record (+16)
    FixVector bottomPoint;        // 5: bottom point (+20)
    std::int32_t topWidth = 0;    // 5: (+32)
    std::int32_t bottomWidth = 0; // 5: (+16)

    std::span<const std::uint8_t> bytes; // the whole record

    // Corner k's point number (2, 3).
    std::uint16_t vertex(std::size_t k) const;
    // Corner k's u, v, l (3).
    FixUvl uvl(std::size_t k) const;
    // Point k of the record (1, 7).
    FixVector pointAt(std::size_t k) const;

    std::size_t frontAt() const { return offset + front; }
    std::size_t backAt() const { return offset + back; }
    std::size_t targetAt() const { return offset + target; }
    bool isPolygon() const { return code == ModelOp::FlatPoly || code == ModelOp::TmapPoly; }
};

struct ModelDecodeResult
{
    ModelCodeError error = ModelCodeError::None;
    ModelRecord record;
};

// Decodes the record at offset. Unknown codes give UnknownOpCode (with record.code set and
// record.length 2); a record that does not fit gives Truncated.
ModelDecodeResult decodeModelRecord(std::span<const std::uint8_t> code, std::size_t offset);

// Length of a polygon record with n corners (with the zero word when n is even).
std::size_t polygonRecordLength(std::uint16_t op, std::size_t n);

struct ModelWalkResult
{
    ModelCodeError error = ModelCodeError::None;
    std::size_t offset = 0; // where the walk stopped or failed
    std::uint16_t code = 0; // the code met there (UnknownOpCode)
    bool ok() const { return error == ModelCodeError::None; }
};

// Returns false to stop the walk (the result is then Stopped at that record).
using ModelLinearVisitor = std::function<bool(const ModelRecord&)>;

// Visits every record from offset 0 in order; d_eof records are visited too. Succeeds when the
// last record ends exactly at the end of the data.
ModelWalkResult walkModelLinear(std::span<const std::uint8_t> code,
                                const ModelLinearVisitor& visit);

struct ModelTreeLimits
{
    int maxDepth = 200;         // nested sort branches and calls
    std::size_t maxRecords = 0; // visits in all; 0 = 4 × (data size / 2 + 1)
};

// Record visited by the tree walk, with the submodel whose code it belongs to (the calling
// submodel's number for the root stream, then the number each d_subcall names) and the
// nesting depth.
using ModelTreeVisitor = std::function<bool(const ModelRecord&, std::uint16_t submodel, int depth)>;

// Walks as the game draws: from start until d_eof; at d_sortnorm the front stream, then the back
// stream (the order of the file, not of a view); at d_subcall the called stream as that
// submodel; each branch ends at its own d_eof. d_eof records are not visited. Every branch
// offset is checked before it is followed.
ModelWalkResult walkModelTree(std::span<const std::uint8_t> code, std::size_t start,
                              std::uint16_t submodel, const ModelTreeVisitor& visit,
                              const ModelTreeLimits& limits = {});

// The check a written model must pass: the linear walk ends exactly at the end of the data,
// every sort branch and call target lies inside it, and the tree walk from offset 0 ends cleanly.
ModelWalkResult checkModelByteCode(std::span<const std::uint8_t> code);

// Writers: append one record each, little-endian, with the layout of the game.
void putFixVector(std::string& out, const FixVector& v);
void putModelEof(std::string& out);
void putModelDefPoints(std::string& out, std::span<const FixVector> points);
void putModelDefPStart(std::string& out, std::uint16_t firstPoint,
                       std::span<const FixVector> points);
void putModelFlatPoly(std::string& out, const FixVector& point, const FixVector& normal,
                      std::uint16_t colour, std::span<const std::uint16_t> vertices);
void putModelTmapPoly(std::string& out, const FixVector& point, const FixVector& normal,
                      std::uint16_t texture, std::span<const std::uint16_t> vertices,
                      std::span<const FixUvl> uvls);
void putModelSortNorm(std::string& out, const FixVector& normal, const FixVector& point,
                      std::uint16_t front, std::uint16_t back);
void putModelSubCall(std::string& out, std::uint16_t submodel, const FixVector& offset,
                     std::uint16_t target);
void putModelGlow(std::string& out, std::uint16_t glow);
void putModelRodBm(std::string& out, std::uint16_t bitmap, const FixVector& top,
                   std::int32_t bottomWidth, const FixVector& bottom, std::int32_t topWidth);

} // namespace corvane::formats
