/*
 * Gives each test its own model, wired to services that only write down what they are told. The
 * fixture connects the services, resets the model and then empties the record, so a test sees just
 * the calls it caused. The builders append to the tables and hand back the new index, which later
 * serves as a corner number or a mark.
 */
#pragma once
// Helpers of the model engine tests: a services stand-in that records what the tools report,
// and short ways to build a model in the tables.
#include "corvane/model/ModelTables.h"
#include "corvane/testing/Bytes.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace corvane::model::test {

struct RecordingServices : ModelServices
{
    std::vector<std::pair<std::string, int>> statuses;
    std::vector<int> refreshes;
    int previewUpdates = 0;
    std::vector<std::string> boxes;
    std::vector<std::string> pausedErrors;

    void ShowStatus(const std::string& text, int kind) override
    {
        statuses.emplace_back(text, kind);
    }
    void ModelChanged(int kind) override { refreshes.push_back(kind); }
    void UpdatePreview() override { ++previewUpdates; }
    void MessageBox(const platform::UserMessage& box) override
    {
        boxes.push_back(box.header + "|" + box.message);
    }
    void ShowErrorPaused(const platform::UserMessage& error) override
    {
        pausedErrors.push_back(error.code + "|" + error.header + "|" + error.message);
    }
    // With nothing recorded the text is empty and the kind is 99, so a check on the last status
    // can run before any status was shown.
    std::string lastStatus() const { return statuses.empty() ? "" : statuses.back().first; }
    int lastKind() const { return statuses.empty() ? 99 : statuses.back().second; }
};

// A fresh editor state: empty model, services recorded. Heap-held: the tables are large.
struct Fixture
{
    // Must stay declared above m: members are initialised in this order, and m binds to the tables
    // held here.
    std::unique_ptr<ModelTables> tables = std::make_unique<ModelTables>();
    RecordingServices services;
    ModelTables& m = *tables;
    Fixture()
    {
        m.services = &services;
        NewModel(m);
        // NewModel leaves one point at the origin. Dropping the count to 0 makes the first call of
        // point() return index 0.
        m.PointCount = 0;
        // Assigned in place, so the address stored in m.services stays valid.
        services = RecordingServices{};
    }

    int point(double x, double y, double z, int submodel = 0)
    {
        const int p = m.PointCount++;
        m.ModelPoints[static_cast<std::size_t>(p)] = {x, y, z};
        m.PointSubmodel[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(submodel);
        return p;
    }

    // Fills only as many corner slots as are given; the slots behind them keep their old content
    // and VertexCount marks the end.
    int polygon(std::initializer_list<int> corners, int texture = -1, std::uint16_t color = 0x7fff)
    {
        const int q = m.PolygonCount++;
        auto& poly = m.ModelPolygons[static_cast<std::size_t>(q)];
        poly.VertexCount = static_cast<std::int16_t>(corners.size());
        std::size_t k = 0;
        for (int c : corners)
            poly.Vertex[k++] = static_cast<std::int16_t>(c);
        poly.Texture = static_cast<std::int16_t>(texture);
        poly.Color = color;
        return q;
    }

    // The count grows by the length of the list, so each point should be named once and be
    // unmarked before; otherwise the count and the flags part ways.
    void mark(std::initializer_list<int> points)
    {
        for (int p : points)
            m.PointMarked[static_cast<std::size_t>(p)] = 1;
        m.MarkedPointCount = static_cast<std::int16_t>(m.MarkedPointCount + points.size());
    }

    void markPolygons(std::initializer_list<int> polygons)
    {
        for (int q : polygons)
            m.PolygonMarked[static_cast<std::size_t>(q)] = 1;
        m.MarkedPolygonCount = static_cast<std::int16_t>(m.MarkedPolygonCount + polygons.size());
    }

    // Parents are given from submodel 1 on, since submodel 0 gets 255: submodels(3, {0, 1}) hangs
    // 1 under 0 and 2 under 1.
    void submodels(int count, std::initializer_list<int> parents = {})
    {
        m.SubmodelCount = static_cast<std::int16_t>(count);
        m.Submodels[0].Parent = 255;
        int i = 1;
        for (int p : parents)
            m.Submodels[static_cast<std::size_t>(i++)].Parent = static_cast<std::uint8_t>(p);
    }
};

using ::corvane::testing::bytesOf;

} // namespace corvane::model::test
