/*
 * Turns a model file into the preview's model: the header is unpacked first, then a walk over the
 * byte code collects polygons, points and submodel offsets in tables of limited size. ReadPol
 * fetches the bytes named by the state and hands them to readPolBytes, which works on a plain
 * buffer and does the parsing. Failures travel back as a ReadOutcome with a message and an exit
 * code, and the flags that announce a loaded model are set only after the whole walk has
 * succeeded.
 */
#include "corvane/preview/PolReader.h"

#include "corvane/formats/ModelByteCode.h"
#include "corvane/formats/PolHeader.h"
#include "corvane/platform/Checks.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Paths.h"

#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include <unistd.h>

namespace corvane::preview {

using platform::checkedAt;

namespace {

// Shared by the failures that have no message of their own; they go with exit code 1, while the
// table limits below use codes 2, 3, 6 and 7.
const char* const BadData = "Bad Polymodel Data";

ReadOutcome fatal(const std::string& message, int code)
{
    return {ReadOutcome::Fatal, message, code};
}

// The sum of two of the file's 32-bit vectors, added in 64 bits: a hostile file may carry values
// whose sum leaves 32 bits. Nothing when it does.
std::optional<vpnt> added(const vpnt& a, std::int32_t x, std::int32_t y, std::int32_t z)
{
    const auto fits = [](std::int64_t v) {
        return v >= std::numeric_limits<std::int32_t>::min() &&
               v <= std::numeric_limits<std::int32_t>::max();
    };
    // Widening one operand first keeps the sum exact: 2147483647 + 1 gives 2147483648, which
    // fits() then refuses, where a 32-bit addition would be undefined.
    const std::int64_t sx = std::int64_t{a.x} + x;
    const std::int64_t sy = std::int64_t{a.y} + y;
    const std::int64_t sz = std::int64_t{a.z} + z;
    if (!fits(sx) || !fits(sy) || !fits(sz))
        return std::nullopt;
    return vpnt{static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy),
                static_cast<std::int32_t>(sz)};
}

} // namespace

// On failure bytes keeps its former content, since it is assigned only after a complete read.
bool readWindowsFile(const std::string& windowsPath, std::string& bytes)
{
    auto read = platform::readWholeFile(windowsPath, MaxPreviewFileBytes);
    if (!read)
        return false;
    bytes = std::move(*read);
    return true;
}

bool windowsFileOpens(const std::string& windowsPath)
{
    const auto host = platform::toHostPath(windowsPath);
    return host && platform::fileExists(windowsPath) && ::access(host->c_str(), R_OK) == 0;
}

ReadOutcome readPolBytes(QuibState& state, std::span<const std::uint8_t> file)
{
    // The container's signature, version and number are not tested.
    const auto read = formats::readPolHeader(file);
    // A header cut short leaves the state untouched.
    if (!read.complete)
        return fatal(BadData, 1);
    POLYMODEL header;
    header.raw = read.header.raw;
    header.n_models = read.header.nModels;
    header.model_data_size = static_cast<std::int32_t>(read.header.modelDataSize);
    header.n_textures = read.header.nTextures;
    header.first_texture = read.header.firstTexture;
    header.simpler_model = read.header.simplerModel;
    // The header is stored before the byte code's extent is tested, so a file failing the next
    // check has already replaced PolyModel, but not Model.
    state.PolyModel = header;

    if (!read.codeFits)
        return fatal(BadData, 1);
    const auto code = read.code;

    // The counters below only grow and offsets build on earlier ones, so each file starts on a new
    // model.
    state.Model = std::make_unique<model>();
    model& m = *state.Model;
    // The visitor can return only a bool, so it leaves the reason for stopping here.
    ReadOutcome failure;

    const auto visit = [&](const formats::ModelRecord& r, std::uint16_t submodel, int) -> bool {
        const int c = submodel;
        // The submodel number indexes Soffset in the cases below, so its range is settled before
        // any of them runs.
        if (c >= MaxSubmodels) {
            failure = fatal(BadData, 1);
            return false;
        }
        switch (r.code) {
        case formats::ModelOp::FlatPoly:
        case formats::ModelOp::TmapPoly: {
            const bool textured = r.code == formats::ModelOp::TmapPoly;
            const int exitCode = textured ? 3 : 2;
            // Pointindex and Bitmap are filled by plain index further down; this test keeps k
            // inside them.
            if (r.count > MaxCorners) {
                failure = fatal("points > 20... ouch", exitCode);
                return false;
            }
            if (m.Pcount + 1 > MaxPolygons) {
                failure =
                    fatal("Polycount > " + std::to_string(MaxPolygons) + "... ouch", exitCode);
                return false;
            }
            // Only textured polygons are limited here: for a flat one the same field is a packed
            // colour, not a texture number.
            if (textured && r.material > 19) {
                failure = fatal("Textures > 20... ouch", 3);
                return false;
            }
            pinfo p;
            p.Polytype = textured ? 3 : 2;
            p.Corners = static_cast<std::int16_t>(r.count);
            p.Normal = {r.normal.x, r.normal.y, r.normal.z};
            // A colour above 32767 turns negative here, for example 40000 becomes -25536; the
            // renderer's cast to 16 unsigned bits brings it back.
            p.Colors = static_cast<std::int16_t>(r.material);
            p.Segment = static_cast<std::int16_t>(c);
            for (std::size_t k = 0; k < r.count; ++k) {
                const auto v = r.vertex(k);
                // Only the range is tested. Corners are resolved when drawing, so a polygon may
                // name a point whose record comes later in the walk.
                if (v >= MaxPoints) {
                    failure = fatal(BadData, 1);
                    return false;
                }
                p.Pointindex[k] = static_cast<std::int16_t>(v);
                if (textured) {
                    const auto uvl = r.uvl(k);
                    p.Bitmap[k] = {uvl.u, uvl.v, uvl.l};
                }
            }
            // Polygons occupy slots 1 to Pcount, so loops over them start at 1. The count rises
            // only after every corner has passed.
            checkedAt(m.Poly, ++m.Pcount) = p;
            return true;
        }
        case formats::ModelOp::SubCall: {
            // This counts calls, not distinct submodels: calling the same one twice uses up two.
            if (m.Scount + 1 > MaxSubmodels - 1) {
                failure = fatal("Segmentcount > 10... ouch", 6);
                return false;
            }
            ++m.Scount;
            const int s = r.word;
            if (s >= MaxSubmodels) {
                failure = fatal(BadData, 1);
                return false;
            }
            // Offsets add up along the call chain: a parent at (10, 0, 0) calling with (5, 2, 0)
            // puts the child at (15, 2, 0). The child's points rely on this slot, so the call has
            // to be visited before them.
            const auto offset =
                added(checkedAt(m.Soffset, c), r.callOffset.x, r.callOffset.y, r.callOffset.z);
            if (!offset) {
                failure = fatal(BadData, 1);
                return false;
            }
            checkedAt(m.Soffset, s) = *offset;
            return true;
        }
        case formats::ModelOp::DefPStart: {
            if (m.Vcount + r.count > MaxPoints) {
                failure = fatal("Vcount > 800... ouch", 7);
                return false;
            }
            m.Vcount += r.count;
            // The total alone does not bound the position: with a limit of 800, 20 points starting
            // at 790 pass the first test but would end at slot 809.
            if (r.firstPoint + static_cast<std::size_t>(r.count) > MaxPoints) {
                failure = fatal(BadData, 1);
                return false;
            }
            const vpnt& off = checkedAt(m.Soffset, c);
            for (std::size_t i = 0; i < r.count; ++i) {
                const auto pt = r.pointAt(i);
                const auto point = added(off, pt.x, pt.y, pt.z);
                if (!point) {
                    failure = fatal(BadData, 1);
                    return false;
                }
                // Points are stored with their submodel's offset already added, so the renderer
                // can draw all polygons in one coordinate system.
                m.Vpoint[r.firstPoint + i] = *point;
            }
            return true;
        }
        default: // points without start, rods and glows give the preview nothing
            return true;
        }
    };

    formats::ModelTreeLimits limits;
    // Calls that lead back to a submodel already being walked would nest without end; the depth
    // limit stops them.
    limits.maxDepth = 64;
    const auto walked = formats::walkModelTree(code, 0, 0, visit, limits);
    // The visitor's own failure is reported first because its message and code are more specific
    // than the general one for a failed walk.
    if (failure.kind == ReadOutcome::Fatal)
        return failure;
    if (!walked.ok())
        return fatal(BadData, 1);
    state.ModelLoaded = 1;
    state.ham_info_loaded = 1;
    return {};
}

ReadOutcome ReadPol(QuibState& state)
{
    std::string bytes;
    const auto host = platform::toHostPath(state.PolName);
    // A path with no host equivalent is treated like a missing file, which is reported without a
    // message and with code 0.
    const auto read = host ? platform::readWholeHostFile(host->string(), MaxPreviewFileBytes, bytes)
                           : platform::FileRead::Missing;
    // No model comes near the limit: a file beyond it is bad model data, told from its size
    // before a byte is read, not a missing file that leaves an empty window without a word.
    if (read == platform::FileRead::TooLarge)
        return fatal(BadData, 1);
    if (read != platform::FileRead::Ok)
        return {ReadOutcome::FileMissing, {}, 0};
    // The span only views bytes, which stays alive until the call returns.
    return readPolBytes(
        state, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace corvane::preview
