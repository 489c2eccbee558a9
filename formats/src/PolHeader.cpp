/*
 * Reads the header of a POL model file and locates the byte code behind it. readPolHeader works in
 * stages and returns at the first part the file is too short for, so the flags in the result tell
 * how far it got and which fields hold file data.
 */
#include "corvane/formats/PolHeader.h"

#include "corvane/formats/ByteReader.h"

#include <algorithm>

namespace corvane::formats {

namespace {

FixVector fixVector(ByteReader& r)
{
    FixVector v;
    v.x = r.i32();
    v.y = r.i32();
    v.z = r.i32();
    return v;
}

// The reads follow the file's field order and each moves r on, so swapping or dropping one shifts
// everything after it.
void readModelHeader(ByteReader& r, PolModelHeader& h)
{
    h.nModels = r.i32();
    h.modelDataSize = r.u32();
    h.modelData = r.i32();
    for (auto& p : h.submodelPtrs)
        p = r.u32();
    for (auto& v : h.submodelOffsets)
        v = fixVector(r);
    for (auto& v : h.submodelNorms)
        v = fixVector(r);
    for (auto& v : h.submodelPnts)
        v = fixVector(r);
    for (auto& v : h.submodelRads)
        v = r.i32();
    for (auto& p : h.submodelParents)
        p = r.u8();
    for (auto& v : h.submodelMins)
        v = fixVector(r);
    for (auto& v : h.submodelMaxs)
        v = fixVector(r);
    h.mins = fixVector(r);
    h.maxs = fixVector(r);
    h.rad = r.i32();
    h.nTextures = r.u8();
    h.firstTexture = r.u16();
    h.simplerModel = r.u8();
}

} // namespace

PolHeaderRead readPolHeader(std::span<const std::uint8_t> file)
{
    PolHeaderRead read;
    ByteReader r(file);
    read.hasSignature = r.contains(0, 4);
    read.hasVersion = r.contains(0, 8);
    read.complete = r.contains(0, PolCodeOffset);
    if (read.hasSignature)
        read.signature = r.u32At(0);
    if (read.hasVersion)
        read.version = r.i32At(4);
    if (!read.complete)
        return read;
    read.elementNumber = r.i32At(8);
    r.seek(PolContainerSize);
    readModelHeader(r, read.header);
    // The header is also kept as raw bytes beside the parsed fields.
    std::copy_n(file.begin() + PolContainerSize, PolModelHeaderSize, read.header.raw.begin());

    // Added in 64 bits, so a huge modelDataSize cannot wrap round and pass the size check.
    const std::uint64_t codeEnd = PolCodeOffset + std::uint64_t{read.header.modelDataSize};
    if (codeEnd > file.size())
        return read;
    read.codeFits = true;
    read.code = file.subspan(PolCodeOffset, read.header.modelDataSize);
    // The two model numbers after the code are optional; without them the code is still returned.
    if (codeEnd + 8 > file.size())
        return read;
    read.hasModelNumbers = true;
    read.dyingModel = r.i32At(static_cast<std::int64_t>(codeEnd));
    read.deadModel = r.i32At(static_cast<std::int64_t>(codeEnd + 4));
    return read;
}

} // namespace corvane::formats
