#pragma once
// The editor's four views as plain code on a DrawSurface: the flat XY, XZ and ZY views and the
// wireframe isometric view, their drawing, the mouse (picks, point drag with snap, rubber bands)
// and the keys (zoom, pan, grid and snap, marking and building, corner stepping, keypad moves).
// The window hands each view's surface and its own variables through ViewHost; the tests hand
// recording surfaces.
//
//   PaintFlatView(m, vs, host, surface, 1, 2, m.XYGridValue);   // the XY view
//   FlatViewKeyDown(m, vs, host, VbKeyPageUp, 0, 1, 2, 3);       // zoom the current view in
#include "corvane/model/ModelTables.h"
#include "corvane/platform/DrawSurface.h"

#include <array>

namespace corvane::model {

// Drawing sizes in model units.
inline constexpr double PointRadius = 0.08;
inline constexpr double CurrentRadius = 0.1;
// A pick takes an item nearer than the square root of this; the current point is grabbed for a
// drag nearer than DragGrabDistance.
inline constexpr double PickDistance2 = 3.0;
inline constexpr double DragGrabDistance = 0.5;

// State of the views that is neither model nor window: the painting guard, the drag corners and
// the one saved coordinate system.
struct ViewEditState
{
    bool FlatViewPainting = false;
    float DragStartX = 0, DragStartY = 0, DragLastX = 0, DragLastY = 0;
    bool ScaleSaved = false;
    platform::ScaleMode SavedScaleMode = platform::ScaleMode::Twips;
    double SavedScaleLeft = 0, SavedScaleTop = 0, SavedScaleWidth = 0, SavedScaleHeight = 0;
};

// What the views ask of the main window besides the model services.
class ViewHost
{
public:
    virtual ~ViewHost() = default;
    // The surface of view 0 XY, 1 XZ, 2 ZY, 3 ISO; null for any other number.
    virtual platform::DrawSurface* viewSurface(int view) = 0;
    virtual void Paintviews() = 0;
    virtual void InitPolygonToolbar() {}
    // The texture-alignment window's RefreshDisplay, when that window is open.
    virtual void RefreshAlignment() {}
    virtual void ResetIconHighlights() {}
    virtual void UpdateItsStatusBar(float /*grid*/, float /*snap*/) {}
    virtual void UpdateItsStatusBar2(int /*zoomLevel*/, float /*moveFactor*/) {}
    virtual void UpdateItsStatusBar3(double /*angleH*/, double /*angleV*/) {}
    virtual void setBusyPointer(bool /*busy*/) {}
    // The centre boxes of the point rotate and scale buttons.
    virtual void setCentreBoxes(double /*x*/, double /*y*/, double /*z*/) {}

    // The window's view variables the keys change.
    virtual int& zoomLevel(int view) = 0; // 0..3
    virtual double& isoAngleH() = 0;
    virtual double& isoAngleV() = 0;
    virtual float& viewZoomFactor() = 0;
    virtual float& viewMoveFactor() = 0;
    virtual bool pmoveMode() const = 0;
    virtual float gridValue(int index) const = 0; // index 0..9
    virtual float snapValue(int index) const = 0;
};

// Axes 1 X, 2 Y, 3 Z of a flat view (0 XY, 1 XZ, 2 ZY).
struct FlatAxes
{
    int h, v, depth;
};
FlatAxes flatViewAxes(int view);
// Coordinate 1..3 of a point (other numbers read X).
double axisValue(const ModelPoint& p, int axis);
double& axisRef(ModelPoint& p, int axis);
// The grid and snap index and step fields of flat view 0..2.
struct FlatGridRefs
{
    std::int16_t& grid;
    std::int16_t& snap;
    float& gridValue;
    float& snapValue;
};
FlatGridRefs flatGrid(ModelTables& m, int view);

// ---- flat views
void PaintFlatView(ModelTables& m, ViewEditState& vs, ViewHost& host, platform::DrawSurface& box,
                   int horizontalAxis, int verticalAxis, float gridStep);
void SetFlatViewScale(ViewHost& host, platform::DrawSurface& box, int zoomLevel, float moveFactor,
                      float gridStep, float snapStep);
void SaveScale(ViewEditState& vs, platform::DrawSurface& surface);
void RestoreScale(ViewEditState& vs, platform::DrawSurface& surface);

// The nearest multiple of step, halves going up; a step of 0 leaves the value.
double SnapToGrid(float value, float step);
void FlatViewMouseDown(ModelTables& m, ViewEditState& vs, ViewHost& host, int button, int shift,
                       float x, float y, platform::DrawSurface& box, int horizontalAxis,
                       int verticalAxis);
// Returns the turned y (model coordinates grow upwards).
float ViewMouseMove(ModelTables& m, ViewEditState& vs, ViewHost& host, int button, int shift,
                    float x, float y, platform::DrawSurface& box, int horizontalAxis,
                    int verticalAxis, float gridStep, float snapStep);
void FlatViewMouseUp(ModelTables& m, ViewEditState& vs, int button, int shift, float x, float y,
                     int horizontalAxis, int verticalAxis);
void ShowMarkedCentre(ModelTables& m, ViewHost& host);

// ---- keys of the flat views and the main window; the source axes steer the keypad.
void FlatViewKeyDown(ModelTables& m, ViewEditState& vs, ViewHost& host, int keyCode, int shift,
                     int horizontalAxis, int verticalAxis, int depthAxis);
void MovePoints(ModelTables& m, int axis, int step);

// ---- isometric view
struct IsoPoint
{
    double x, y; // y grows upward; drawn at (x, -y)
};
IsoPoint IsoProject(const ModelPoint& p, double angleH, double angleV);
void PaintIsoView(ModelTables& m, platform::DrawSurface& box, double angleH, double angleV);
void IsoViewKeyDown(ModelTables& m, ViewHost& host, int keyCode, int shift);
void IsoViewMouseDown(ModelTables& m, ViewEditState& vs, ViewHost& host, int button, int shift,
                      float x, float y, double angleH, double angleV);
void IsoViewMouseUp(ModelTables& m, ViewEditState& vs, int button, int shift, float x, float y,
                    double angleH, double angleV);
void SetIsoViewScale(ViewHost& host, platform::DrawSurface& box, int zoomLevel, float moveFactor);

} // namespace corvane::model
