#pragma once
// The alignment window ("Alignment Display") of the polygon-model editor and the texturing
// viewer: the current polygon's texture three by three, a unit grid, the axes, the base square
// and the polygon's outline in texture coordinates, with corner picking and the two Shift-drags
// (AlignmentRules.h). One window; a program's AlignmentProgram says what differs: where its
// position is stored, its colours, where the tile picture comes from and what follows a pick, a
// drag step, a finished drag and the close.
//
//   auto* w = new DispForm(editorAlignment(form), &form);   // reads its position, RefreshDisplay
//   w->showAligned();                                      // modeless, in front, topmost
//   ...
//   if (w) w->RefreshDisplay();                            // after a tool changed the polygon
#include "corvane/model/ModelTables.h"
#include "corvane/modeldialogs/AlignmentRules.h"
#include "corvane/platform/DrawSurface.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <span>
#include <string>

namespace corvane::platform {
class PictureBox;
}

namespace corvane::modeldialogs {

// The current polygon as the window sees it.
struct AlignedPolygon
{
    int polygonCount = 0;
    std::span<model::TexCoord> corners; // VertexCount corners, empty without a polygon
    int texture = -1;                   // relative to the first texture; -1 flat
    int firstTexture = 0;
    int browserMode = 0; // 3: the browser lists the corners
    int browserRow = 0;  // 1-based row of the current corner in that list
};

struct AlignmentColors
{
    platform::Rgb grid;             // grid lines, axes, base square
    platform::Rgb closingEdge;      // last corner to corner 0, and corner 1's circle
    platform::Rgb edges;            // the other edges and circles
    platform::Rgb marker;           // current corner, browser not in the corner list
    platform::Rgb markerCornerList; // current corner, browser in the corner list
};

struct AlignmentProgram
{
    // The position: ini file in the module directory, section and key AlignPosition, and the
    // place used for parts that are missing or not whole numbers.
    std::string moduleDir;
    std::string iniFile;
    std::string iniSection;
    WindowPosition fallback;

    std::function<AlignedPolygon()> polygon;
    std::function<AlignmentColors()> colors;
    // The picture of an absolute texture number; a null picture counts as a failed load.
    std::function<QPixmap(int absoluteTexture)> picture;
    // AlignWindowOpen of the program.
    std::function<void(bool open)> setOpen;

    // A plain left click whose nearest corner lies close enough picks that corner; after every
    // plain left click the program refreshes what it shows of the current corner.
    std::function<void(int corner)> selectCorner;
    std::function<void()> afterClick;
    // Any mouse movement over the window, dragging or not.
    std::function<void()> mouseMoved;
    // A drag step changed coordinates: the model counts as changed at once.
    std::function<void()> cornersChanged;
    // The release that follows a drag movement.
    std::function<void()> dragEnded;
    // The window redraws itself at every release (the editor) or leaves that to the drag steps.
    bool redrawOnRelease = true;
    // After the position is stored and the window no longer counts as open.
    std::function<void()> closed;
};

class DispForm : public QWidget
{
    Q_OBJECT
public:
    // Client size: the nine 2040-twip tiles.
    static constexpr int ClientTwips = 3 * AlignTileTwips;

    explicit DispForm(AlignmentProgram program, QWidget* owner = nullptr);
    ~DispForm() override;

    // Shows the window without waiting, restored when minimized, in front and topmost.
    void showAligned();
    // Reloads the tiles when the current polygon's texture changed, then redraws.
    void RefreshDisplay();

    const AlignmentDrag& drag() const { return drag_; }
    int alignTextureShown() const { return AlignTextureShown; }
    platform::PictureBox* surface() const { return Surface; }
    // The stored position as it was read.
    WindowPosition storedPosition() const { return stored_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setScale();
    void paint();
    void mouseDown(AlignButton button, Qt::KeyboardModifiers modifiers, UvPoint at);
    void mouseMove(UvPoint at);
    void mouseUp();
    UvPoint eventPosition(const QPointF& pixel) const;

    AlignmentProgram program_;
    platform::PictureBox* Surface = nullptr;
    QPixmap tile_;
    int AlignTextureShown = -1;
    int firstShown_ = 0; // the first texture the tiles were loaded with
    AlignmentDrag drag_;
    WindowPosition stored_;
};

} // namespace corvane::modeldialogs
