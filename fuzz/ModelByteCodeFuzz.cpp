// The model byte-code walker on hostile code: the decoder at every even offset with every
// accessor of what it decodes, the linear walk, the tree walk from every record start and the
// check a written model must pass.
#include "FuzzSupport.h"

#include "corvane/formats/ModelByteCode.h"

using namespace corvane::formats;

namespace {

// Every decoded record lies inside the code, and so do all of its items.
void touch(std::span<const std::uint8_t> code, const ModelRecord& r)
{
    if (r.offset + r.length > code.size() || r.bytes.size() != r.length)
        std::abort();
    volatile std::int64_t sink = 0;
    for (std::size_t k = 0; k < r.count; ++k) {
        switch (r.code) {
        case ModelOp::FlatPoly:
            sink = sink + r.vertex(k);
            break;
        case ModelOp::TmapPoly:
            sink = sink + r.vertex(k) + r.uvl(k).u;
            break;
        case ModelOp::DefPoints:
        case ModelOp::DefPStart:
            sink = sink + r.pointAt(k).x;
            break;
        default:
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto code = corvane::fuzz::bytes(data, size);
    for (std::size_t at = 0; at < size; at += 2) {
        const auto d = decodeModelRecord(code, at);
        if (d.error == ModelCodeError::None)
            touch(code, d.record);
    }
    std::vector<std::size_t> starts;
    walkModelLinear(code, [&](const ModelRecord& r) {
        touch(code, r);
        starts.push_back(r.offset);
        return true;
    });
    for (const std::size_t start : starts)
        walkModelTree(code, start, 0, [&](const ModelRecord& r, std::uint16_t, int) {
            touch(code, r);
            return true;
        });
    checkModelByteCode(code);
    return 0;
}
