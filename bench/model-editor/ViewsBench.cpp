// Painting the four views of a model at the editor's limits (512 points, 512 polygons, 10
// submodels) into an offscreen picture, beside the same number of lines and circles drawn with
// QPainter directly: the floor the views' own work is measured against.
#include "corvane/model/ModelViews.h"
#include "corvane/platform/PictureBox.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace corvane;
using namespace corvane::model;

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "views_bench";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

std::unique_ptr<ModelTables> fullModel()
{
    auto m = std::make_unique<ModelTables>();
    NewModel(*m);
    m->ViewColors = DefaultViewColors;
    m->SubmodelCount = 10;
    for (int p = 0; p < MaxPoints; ++p) {
        const int s = std::min(p / 51, 9);
        const double a = p * 0.37;
        m->ModelPoints[static_cast<std::size_t>(p)] = {std::cos(a) * 3 + s * 0.5, std::sin(a) * 3,
                                                       s * 0.5 + (p % 7) * 0.1};
        m->PointSubmodel[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(s);
        m->PointMarked[static_cast<std::size_t>(p)] = p % 5 == 0;
    }
    m->PointCount = MaxPoints;
    for (int q = 0; q < MaxPolygons; ++q) {
        auto& poly = m->ModelPolygons[static_cast<std::size_t>(q)];
        poly.VertexCount = 4;
        for (int k = 0; k < 4; ++k)
            poly.Vertex[static_cast<std::size_t>(k)] =
                static_cast<std::int16_t>((q + k * 3) % MaxPoints);
        m->PolygonMarked[static_cast<std::size_t>(q)] = q % 7 == 0;
    }
    m->PolygonCount = MaxPolygons;
    m->CurrentPolygon = 3;
    m->CurrentPoint = 5;
    return m;
}

struct Host : ViewHost
{
    std::array<platform::PictureBox*, 4> boxes{};
    int zoom = 0;
    double h = 160, v = 30;
    float zf = 1.2f, mf = 0.2f;
    platform::DrawSurface* viewSurface(int view) override
    {
        return boxes.at(static_cast<std::size_t>(view));
    }
    void Paintviews() override {}
    int& zoomLevel(int) override { return zoom; }
    double& isoAngleH() override { return h; }
    double& isoAngleV() override { return v; }
    float& viewZoomFactor() override { return zf; }
    float& viewMoveFactor() override { return mf; }
    bool pmoveMode() const override { return false; }
    float gridValue(int) const override { return 0.5f; }
    float snapValue(int) const override { return 0.1f; }
};

void BM_PaintFourViews(benchmark::State& state)
{
    app();
    auto m = fullModel();
    ViewEditState vs;
    Host host;
    std::array<std::unique_ptr<platform::PictureBox>, 4> boxes;
    for (std::size_t i = 0; i < 4; ++i) {
        boxes[i] = std::make_unique<platform::PictureBox>();
        boxes[i]->resize(600, 450);
        boxes[i]->setBackColor({0, 0, 0});
        boxes[i]->setScaleLeft(-6);
        boxes[i]->setScaleTop(-4.5);
        boxes[i]->setScaleWidth(12);
        boxes[i]->setScaleHeight(9);
        // The boxes are never shown; the drawing asks whether they are visible.
        boxes[i]->setAttribute(Qt::WA_DontShowOnScreen);
        boxes[i]->show();
        host.boxes[i] = boxes[i].get();
    }
    for (auto _ : state) {
        for (int view = 0; view < 3; ++view) {
            const auto a = flatViewAxes(view);
            PaintFlatView(*m, vs, host, *boxes[static_cast<std::size_t>(view)], a.h, a.v, 0.5f);
        }
        PaintIsoView(*m, *boxes[3], 160, 30);
        for (auto& b : boxes)
            benchmark::DoNotOptimize(b->picture().constBits());
    }
}
BENCHMARK(BM_PaintFourViews)->Unit(benchmark::kMillisecond);

// The same figures straight onto four images: per flat view 25 + 19 grid lines, two axes, 512
// point circles, 2048 outline edges, marks and the current polygon; the iso view 2048 edges.
void BM_QPainterFloor(benchmark::State& state)
{
    app();
    auto m = fullModel();
    std::array<QImage, 4> images;
    for (auto& i : images)
        i = QImage(600, 450, QImage::Format_RGB32);
    for (auto _ : state) {
        for (std::size_t view = 0; view < 4; ++view) {
            auto& img = images[view];
            img.fill(Qt::black);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(64, 64, 64));
            for (int i = 0; i < 46; ++i)
                p.drawLine(QPointF(i * 13.0, 0), QPointF(i * 13.0, 450));
            p.setPen(QColor(255, 255, 255));
            if (view < 3)
                for (int i = 0; i < MaxPoints + MaxPoints / 5 + 1; ++i) {
                    const auto& pt = m->ModelPoints[static_cast<std::size_t>(i % MaxPoints)];
                    p.drawEllipse(QPointF(300 + pt.X * 50, 225 - pt.Y * 50), 4.0, 4.0);
                }
            p.setPen(QColor(192, 192, 192));
            const int edges = view < 3 ? 4 * (MaxPolygons + MaxPolygons / 7 + 1) : 4 * MaxPolygons;
            for (int e = 0; e < edges; ++e) {
                const auto& a = m->ModelPoints[static_cast<std::size_t>(e % MaxPoints)];
                const auto& b = m->ModelPoints[static_cast<std::size_t>((e + 3) % MaxPoints)];
                p.drawLine(QPointF(300 + a.X * 50, 225 - a.Y * 50),
                           QPointF(300 + b.X * 50, 225 - b.Y * 50));
            }
        }
        benchmark::DoNotOptimize(images[0].constBits());
    }
}
BENCHMARK(BM_QPainterFloor)->Unit(benchmark::kMillisecond);

} // namespace
