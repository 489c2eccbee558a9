#include "ReadValues.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/formats/ModelByteCode.h"
#include "corvane/formats/PolHeader.h"
#include "corvane/model/PolFile.h"
#include "corvane/platform/Checks.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Paths.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <utility>

namespace corvane::model {

using platform::checkedAt;

namespace {

using formats::ByteReader;
namespace ModelOp = formats::ModelOp;
using formats::ModelRecord;

struct ReadFailure
{
    std::string text;
};

// Clears what a read replaces, before anything of the file is taken.
void resetForRead(ModelTables& m)
{
    for (int i = 0; i < MaxPoints; ++i) {
        m.ModelPoints[i] = {};
        m.PointHidden[i] = 0;
        // A point number that no block of the file defines belongs to the root, not to
        // whatever the previous model left there.
        m.PointSubmodel[i] = 0;
    }
    for (int i = 0; i < MaxPolygons; ++i) {
        m.ModelPolygons[i].VertexCount = 0;
        m.ModelPolygons[i].Glow = -1;
        m.PolygonHidden[i] = 0;
    }
}

// The code order of the submodels: rank r belongs to the submodel with the r-th smallest
// pointer; equal pointers keep their number order, so every rank has exactly one submodel.
std::array<int, MaxSubmodels> codeOrder(const std::array<std::uint32_t, MaxSubmodels>& ptrs,
                                        int count)
{
    std::array<int, MaxSubmodels> order{};
    std::iota(order.begin(), order.begin() + count, 0);
    std::stable_sort(order.begin(), order.begin() + count,
                     [&](int a, int b) { return checkedAt(ptrs, a) < checkedAt(ptrs, b); });
    return order;
}

// A polygon whose corner count is past the table fails with its own message even when the
// count also makes the record run past the data.
void tooManyCorners(const ByteReader& code, std::size_t offset)
{
    const auto at = static_cast<std::int64_t>(offset);
    if (!code.contains(at, 4))
        return;
    const std::uint16_t op = code.u16At(at);
    const std::uint16_t n = code.u16At(at + 2);
    if ((op == ModelOp::FlatPoly || op == ModelOp::TmapPoly) && n > MaxCorners)
        throw ReadFailure{"Cannot handle more than 20 sided polygons (is " + std::to_string(n) +
                          ")"};
}

void readModel(ModelTables& m, std::span<const std::uint8_t> bytes)
{
    const auto file = formats::readPolHeader(bytes);
    if (!file.isHmel())
        throw ReadFailure{"Not a HMEL .POL file"};
    if (!file.hasVersion)
        throw ReadFailure{std::string(GeneralReadError)};
    if (file.version != 1)
        throw ReadFailure{"Unknown POL file version"};
    if (!file.complete)
        throw ReadFailure{std::string(GeneralReadError)};
    m.ElementNumber = file.elementNumber;

    const auto& h = file.header;
    const std::int32_t nModels = h.nModels;
    // The tables and the writer need at least the root: a model without submodels cannot be
    // edited or written back.
    if (nModels < 1 || nModels > MaxSubmodels)
        throw ReadFailure{std::string(GeneralReadError)};
    m.SubmodelCount = static_cast<std::int16_t>(nModels);
    for (std::size_t i = 0; i < m.Submodels.size(); ++i) {
        auto& s = m.Submodels[i];
        s.OffsetX = h.submodelOffsets[i].x / 65536.0;
        s.OffsetY = h.submodelOffsets[i].y / 65536.0;
        s.OffsetZ = h.submodelOffsets[i].z / 65536.0;
        s.Parent = h.submodelParents[i];
    }
    m.TextureCount = h.nTextures == 0 ? 1 : h.nTextures;
    m.FirstTexture = h.firstTexture;
    m.SimplerModel = h.simplerModel;
    if (!file.codeFits)
        throw ReadFailure{std::string(GeneralReadError)};
    const ByteReader codeReader(file.code);
    const auto& ptrs = h.submodelPtrs;
    const auto order = codeOrder(ptrs, nModels);

    m.PointCount = 0;
    m.PolygonCount = 0;
    int blocks = 0;
    std::array<std::optional<std::array<double, 3>>, MaxSubmodels> positions{};
    std::string failure;
    // A glow record gives its light to the polygon that follows it.
    std::int32_t glow = -1;
    const auto walk = formats::walkModelLinear(codeReader.data(), [&](const ModelRecord& rec) {
        switch (rec.code) {
        case ModelOp::FlatPoly:
        case ModelOp::TmapPoly: {
            if (rec.count > MaxCorners) {
                failure = "Cannot handle more than 20 sided polygons (is " +
                          std::to_string(rec.count) + ")";
                return false;
            }
            if (m.PolygonCount >= MaxPolygons)
                return false;
            auto& poly = checkedAt(m.ModelPolygons, m.PolygonCount);
            for (std::size_t k = 0; k < rec.count; ++k) {
                const auto v = rec.vertex(k);
                if (v >= MaxPoints)
                    return false;
                poly.Vertex[k] = static_cast<std::int16_t>(v);
            }
            poly.VertexCount = static_cast<std::int16_t>(rec.count);
            poly.Glow = std::exchange(glow, -1);
            if (rec.code == ModelOp::FlatPoly) {
                poly.Color = rec.material;
                poly.Texture = -1;
            } else {
                poly.Texture = static_cast<std::int16_t>(rec.material);
                poly.Color = 0;
                for (std::size_t k = 0; k < rec.count; ++k) {
                    const auto uvl = rec.uvl(k);
                    poly.UV[k] = {static_cast<float>(uvl.u / 65536.0),
                                  static_cast<float>(uvl.v / 65536.0),
                                  static_cast<float>(uvl.l / 65536.0)};
                }
            }
            ++m.PolygonCount;
            return true;
        }
        case ModelOp::DefPStart: {
            // The word after the first point number must be zero: the two are one 32-bit value.
            const std::uint32_t first = rec.firstPoint | (std::uint32_t{rec.pad} << 16);
            // In 64 bits: a first point near 2^32 must not wrap round into the table.
            if (blocks >= nModels || std::uint64_t{first} + rec.count > MaxPoints)
                return false;
            const int s = checkedAt(order, blocks++);
            double ox = 0, oy = 0, oz = 0;
            // A parent may be any lower submodel, so the chain may run through all ten; a
            // parent loop in a damaged file ends there too.
            int sub = s;
            for (int step = 0; step < MaxSubmodels; ++step) {
                if (sub >= MaxSubmodels)
                    return false;
                const auto& rec2 = checkedAt(m.Submodels, sub);
                ox += rec2.OffsetX;
                oy += rec2.OffsetY;
                oz += rec2.OffsetZ;
                if (sub == 0 || rec2.Parent == 255)
                    break;
                sub = rec2.Parent;
            }
            positions[static_cast<std::size_t>(s)] = {ox, oy, oz};
            for (std::size_t k = 0; k < rec.count; ++k) {
                const auto p = rec.pointAt(k);
                const std::size_t i = first + k;
                m.ModelPoints[i] = {p.x / 65536.0 + ox, p.y / 65536.0 + oy, p.z / 65536.0 + oz};
                m.PointSubmodel[i] = static_cast<std::uint8_t>(s);
            }
            // The highest point defined so far: a block that comes later in the code but
            // numbers lower points must not cut off the points before it.
            m.PointCount =
                std::max<std::int16_t>(m.PointCount, static_cast<std::int16_t>(first + rec.count));
            return true;
        }
        case ModelOp::Glow:
            glow = rec.word;
            return true;
        default:
            // End records, sort planes, calls, rods and plain point lists are not kept: the
            // writer rebuilds the tree; the header's sort planes are kept apart.
            return true;
        }
    });
    if (!failure.empty())
        throw ReadFailure{failure};
    if (walk.error == formats::ModelCodeError::Truncated)
        tooManyCorners(codeReader, walk.offset); // a corner count is judged before its record
    if (!walk.ok())
        throw ReadFailure{std::string(GeneralReadError)};

    // The tables keep each submodel's place in model space, and its point count for the
    // browser before any check has run.
    for (std::size_t s = 0; s < MaxSubmodels; ++s) {
        auto& sub = m.Submodels[s];
        sub.PositionRead = s > 0 && positions[s].has_value();
        if (sub.PositionRead) {
            sub.OffsetX = (*positions[s])[0];
            sub.OffsetY = (*positions[s])[1];
            sub.OffsetZ = (*positions[s])[2];
        }
        sub.PointCount = 0;
    }
    for (int p = 0; p < m.PointCount; ++p) {
        const auto s = checkedAt(m.PointSubmodel, p);
        if (s < MaxSubmodels)
            ++m.Submodels[s].PointCount;
    }

    if (!file.hasModelNumbers)
        throw ReadFailure{std::string(GeneralReadError)};
    m.DyingModel = file.dyingModel;
    m.DeadModel = file.deadModel;
    noteReadValues(m, h);
}

// Nothing half-read stays, and no file name: Save must not overwrite the unread file.
platform::Status failedRead(ModelTables& m, std::string error)
{
    ForgetUnreadModel(m);
    m.ui().UpdatePreview();
    return platform::Status::failure(std::move(error));
}

} // namespace

void ForgetUnreadModel(ModelTables& m)
{
    const auto mode = m.PreviewLinkMode;
    m.PreviewLinkMode = 0;
    NewModel(m);
    m.PreviewLinkMode = mode;
    m.ModelFileName.clear();
    m.FileStamp.reset();
}

std::span<const std::uint8_t> polByteCode(std::span<const std::uint8_t> file)
{
    return formats::readPolHeader(file).code;
}

platform::Status ReadPolBytes(ModelTables& m, std::span<const std::uint8_t> bytes,
                              const std::string& path)
{
    resetForRead(m);
    // Bytes from memory: no file's stamp.
    m.FileStamp.reset();
    std::string error;
    try {
        readModel(m, bytes);
    } catch (const ReadFailure& f) {
        error = f.text;
    } catch (const formats::ReadError&) {
        error = std::string(GeneralReadError);
    }
    if (!error.empty())
        return failedRead(m, std::move(error));
    m.MarkedPointCount = 0;
    m.MarkedPolygonCount = 0;
    m.PointMarked.fill(0);
    m.PolygonMarked.fill(0);
    for (auto& s : m.Submodels)
        s.SortPolygon = 0;
    m.CurrentPolygon = 0;
    m.CurrentPoint = 0;
    if (m.PolygonCount > 0 && m.ModelPolygons[0].VertexCount > 0)
        m.CurrentPoint = m.ModelPolygons[0].Vertex[0];
    m.CurrentSubmodel = 0;
    m.PointStepCorner = 0;
    m.ModelFileName = path;
    m.Modified = false;
    return {};
}

platform::Status ReadPolFile(ModelTables& m, const std::string& path)
{
    if (!platform::fileExists(path))
        return platform::Status::failure("File " + path + " not found.");
    const auto host = platform::toHostPath(path);
    platform::FileStamp stamp;
    const auto data =
        host ? platform::readWholeHostFile(host->string(), MaxPolFileBytes, stamp) : std::nullopt;
    if (!data) {
        resetForRead(m);
        return failedRead(m, std::string(GeneralReadError));
    }
    auto read =
        ReadPolBytes(m, {reinterpret_cast<const std::uint8_t*>(data->data()), data->size()}, path);
    if (read.ok())
        m.FileStamp = stamp;
    return read;
}

} // namespace corvane::model
