#include "corvane/glimra/SceneContent.h"

#include "corvane/glimra/ViewerPolFile.h"
#include "corvane/support/Procedures.h"

#include <algorithm>

namespace corvane::glimra {

double ChannelIntensity(int channel)
{
    static constexpr int Weights[5] = {4, 7, 13, 26, 50}; // bit 0 to bit 4
    int sum = 0;
    for (int bit = 0; bit < 5; ++bit)
        if ((channel >> bit) & 1)
            sum += Weights[bit];
    return sum / 100.0;
}

Rgb FlatColorIntensities(std::int16_t color)
{
    const int c = color < 0 ? 0 : color;
    return {ChannelIntensity((c >> 10) & 31), ChannelIntensity((c >> 5) & 31),
            ChannelIntensity(c & 31)};
}

std::string BadColorReport(const ViewerModel& m)
{
    return m.BadColorCount > 0 ? std::string(BadColorMessage) : std::string();
}

FacePrimitive FacePrimitiveFor(int vertexCount)
{
    if (vertexCount == 3)
        return FacePrimitive::Triangles;
    if (vertexCount == 4)
        return FacePrimitive::Quads;
    if (vertexCount >= 5 && vertexCount <= MaxCorners)
        return FacePrimitive::Polygon;
    return FacePrimitive::None;
}

std::vector<std::pair<int, int>> OutlineSegments(const ViewerModel& m, int q)
{
    std::vector<std::pair<int, int>> segments;
    if (q < 0 || q >= MaxPolygons)
        return segments;
    const auto& p = m.ViewerPolygons[static_cast<std::size_t>(q)];
    const int n = std::min<int>(p.VertexCount, MaxCorners);
    for (int j = 0; j < n; ++j) {
        const int a = p.Vertex[static_cast<std::size_t>(j)];
        const int b = p.Vertex[static_cast<std::size_t>(j + 1 < n ? j + 1 : 0)];
        if (a >= 0 && a < MaxPoints && b >= 0 && b < MaxPoints)
            segments.emplace_back(a, b);
    }
    return segments;
}

std::vector<std::pair<int, int>> OutlineSegmentsOnce(const ViewerModel& m,
                                                     const std::vector<int>& polygons)
{
    std::vector<std::pair<int, int>> segments;
    std::vector<bool> given(static_cast<std::size_t>(MaxPoints) * MaxPoints);
    for (int q : polygons)
        for (const auto& [a, b] : OutlineSegments(m, q)) {
            const auto edge = static_cast<std::size_t>(std::min(a, b)) * MaxPoints +
                              static_cast<std::size_t>(std::max(a, b));
            if (given[edge])
                continue;
            given[edge] = true;
            segments.emplace_back(a, b);
        }
    return segments;
}

int TextureSlotFor(int texture, int uploadedCount)
{
    return texture >= 0 && texture < uploadedCount ? texture : -1;
}

std::vector<FaceBatch> FaceBatches(const ViewerModel& m, int uploadedCount)
{
    // Groups: each slot, then textured without an upload (uploadedCount), then flat (+1).
    const auto groups = static_cast<std::size_t>(std::max(uploadedCount, 0)) + 2;
    constexpr FacePrimitive Kinds[] = {FacePrimitive::Triangles, FacePrimitive::Quads,
                                       FacePrimitive::Polygon};
    std::vector<std::array<std::vector<int>, 3>> sorted(groups);
    const int count = std::clamp<int>(m.PolygonCount, 0, MaxPolygons);
    for (int q = 0; q < count; ++q) {
        const auto& p = m.ViewerPolygons[static_cast<std::size_t>(q)];
        const FacePrimitive primitive = FacePrimitiveFor(p.VertexCount);
        if (primitive == FacePrimitive::None)
            continue;
        const int slot = TextureSlotFor(p.Texture, uploadedCount);
        const std::size_t group = p.Texture == -1 ? groups - 1
                                  : slot >= 0     ? static_cast<std::size_t>(slot)
                                                  : groups - 2;
        const auto kind = static_cast<std::size_t>(primitive) - 1;
        sorted[group][kind].push_back(q);
    }
    std::vector<FaceBatch> batches;
    for (std::size_t g = 0; g < groups; ++g)
        for (std::size_t k = 0; k < 3; ++k) {
            if (sorted[g][k].empty())
                continue;
            FaceBatch b;
            b.textured = g != groups - 1;
            b.slot = g + 2 < groups ? static_cast<int>(g) : -1;
            b.primitive = Kinds[k];
            b.polygons = std::move(sorted[g][k]);
            batches.push_back(std::move(b));
        }
    return batches;
}

int BuiltinTextureFor(const ViewerModel& m, int slot)
{
    const int n = m.FirstTexture + slot;
    return n >= 0 && n < 599 ? n : -1;
}

std::vector<std::uint8_t> TextureImageBytes(const std::vector<std::uint8_t>& rgbTopDown, int width,
                                            int height)
{
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 ||
        rgbTopDown.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return out;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    out.reserve(rgbTopDown.size());
    for (int y = height - 1; y >= 0; --y) {
        const auto from =
            rgbTopDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
        out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(row));
    }
    return out;
}

std::array<InfoColumn, 5> InfoListColumns()
{
    return {{{"Details", 50}, {" ", 15}, {"Width", 25}, {"Height", 25}, {"Depth", 25}}};
}

std::vector<std::vector<std::string>> InfoListRows(const ViewerModel& m)
{
    return {
        {"Submodels", std::to_string(m.SubmodelCount)},
        {"Points", std::to_string(m.PointCount)},
        {"Polygons", std::to_string(m.PolygonCount)},
        {"Textures", std::to_string(m.TextureCount)},
        {"First Texture", std::to_string(m.FirstTexture)},
        {"Model Size", " ", support::FormatValue(m.ModelWidth), support::FormatValue(m.ModelHeight),
         support::FormatValue(m.ModelDepth)},
    };
}

} // namespace corvane::glimra
