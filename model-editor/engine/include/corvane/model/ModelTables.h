#pragma once
// The editor's one model in fixed tables, with the scalar editing state beside them. One object
// per running editor, passed by reference to every tool; nothing past a table is ever written.
// The windows' own flags (controls being filled, a splitter drag, which dialogs are open) are
// members of the windows, not of the model.
#include "corvane/formats/ModelByteCode.h"
#include "corvane/model/ModelServices.h"
#include "corvane/platform/Files.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::model {

inline constexpr int MaxPoints = 512;
inline constexpr int MaxPolygons = 512;
inline constexpr int MaxCorners = 20;
inline constexpr int MaxSubmodels = 10;
inline constexpr int MaxTextureNames = 600;
inline constexpr std::uint16_t DefaultPolygonColor = 16912; // 0x4210, a middle grey

struct ModelPoint
{
    double X = 0;
    double Y = 0;
    double Z = 0;
};

struct TexCoord
{
    float U = 0;
    float V = 0;
    float L = 0;
};

struct ModelPolygon
{
    std::array<std::int16_t, MaxCorners> Vertex{};
    std::int16_t VertexCount = 0;
    std::int16_t Texture = 0; // -1 = flat colour
    std::uint16_t Color = 0;  // 15-bit RGB
    std::array<TexCoord, MaxCorners> UV{};
    // The object's glow light this polygon takes (the record before it in the file); -1 none.
    std::int32_t Glow = -1;
};

// What a file says of a submodel beyond its points and polygons. A save writes it back as long
// as what it depends on is as read: the game takes sizes from these values, and an editor that
// recomputes them by its own rule changes what nobody edited. Shape fingerprints the joint and
// points (the sizes' ground), SortShape those and the polygons.
struct ReadSubmodelValues
{
    bool Kept = false;
    // The sort plane also needs the sorting polygon left alone (the user may have chosen one).
    bool SortKept = false;
    std::uint64_t Shape = 0;
    std::uint64_t SortShape = 0;
    std::int32_t Radius = 0;
    formats::FixVector Mins, Maxs;
    formats::FixVector Normal, Point;
};

// The same for the whole model, whose sizes depend on its points alone.
struct ReadModelValues
{
    bool Kept = false;
    std::uint64_t Shape = 0;
    std::int32_t Radius = 0;
    formats::FixVector Mins, Maxs;
    std::uint8_t TextureCount = 0; // as stored: a 0 is shown as 1
};

struct ModelSubmodel
{
    // The submodel's place in model space: the joint the game turns it about.
    double OffsetX = 0;
    double OffsetY = 0;
    double OffsetZ = 0;
    // Read from a file: a save keeps the place; a submodel made here is placed at its points'
    // mean.
    bool PositionRead = false;
    std::int32_t FirstPoint = 0;
    std::int16_t PointCount = 0;
    std::uint8_t Parent = 0; // 255 = none
    std::int16_t SortPolygon = 0;
    ReadSubmodelValues Read;
};

struct ModelTables
{
    std::array<ModelPoint, MaxPoints> ModelPoints{};
    std::array<ModelPolygon, MaxPolygons> ModelPolygons{};
    std::array<ModelSubmodel, MaxSubmodels> Submodels{};
    std::array<std::uint8_t, MaxPoints> PointMarked{};
    std::array<std::uint8_t, MaxPoints> PointHidden{};
    std::array<std::uint8_t, MaxPoints> PointSubmodel{};
    std::array<std::uint8_t, MaxPolygons> PolygonMarked{};
    std::array<std::uint8_t, MaxPolygons> PolygonHidden{};
    std::array<ModelPoint, MaxPoints> PastePoints{};
    std::array<ModelPolygon, MaxPolygons> PastePolygons{};
    std::int16_t PastePointCount = 0;
    std::int16_t PastePolygonCount = 0;
    std::array<std::int16_t, MaxPoints> PointRemap{};
    std::array<std::string, MaxTextureNames> TextureNames{};

    // Model and file.
    std::int16_t PointCount = 0;
    std::int16_t PolygonCount = 0;
    std::int16_t SubmodelCount = 0;
    std::uint8_t TextureCount = 0;
    std::uint16_t FirstTexture = 0;
    std::uint8_t SimplerModel = 0;
    ReadModelValues Read;
    std::int32_t ElementNumber = 0;
    std::int32_t DyingModel = 0;
    std::int32_t DeadModel = 0;
    bool Modified = false;
    std::string ModelFileName;
    // The bytes of ModelFileName as read or last saved here: a save over a file another program
    // changed since would undo that program's work.
    std::optional<platform::FileStamp> FileStamp;
    std::int16_t CheckResult = 0;

    // Selection and editing.
    std::int16_t CurrentPoint = 0;
    std::int16_t CurrentPolygon = 0;
    std::int16_t CurrentVertex = 0;
    std::int16_t CurrentSubmodel = 0;
    std::int16_t MarkedPointCount = 0;
    std::int16_t MarkedPolygonCount = 0;
    std::int16_t PointStepCorner = 0;
    std::int16_t CurrentVertexCount = 0;
    double PasteOffsetX = 0;
    double PasteOffsetY = 0;
    double PasteOffsetZ = 0;
    std::int16_t BrowserSelection = 0;
    double MoveRate = 0;

    // Views.
    std::int16_t CurrentView = 0; // 0 XY, 1 XZ, 2 ZY, 3 isometric
    std::int16_t DragMode = 0;    // 0 none, 1 point drag, 3 point band, 4 polygon band
    std::int16_t XYGrid = 0, XZGrid = 0, ZYGrid = 0;
    std::int16_t XYSnap = 0, XZSnap = 0, ZYSnap = 0;
    float XYGridValue = 0, XZGridValue = 0, ZYGridValue = 0;
    float XYSnapValue = 0, XZSnapValue = 0, ZYSnapValue = 0;
    bool ViewOrient = false;
    bool CrossMarked = false;
    // How closely the embedded preview follows edits: 0, 1 manual, 2 automatic.
    std::int16_t PreviewLinkMode = 0;
    std::array<std::uint32_t, 8> ViewColors{};

    // The program's command line (a POL file to open).
    std::string CommandLine;

    // The window's services; the default does nothing.
    ModelServices* services = nullptr;
    ModelServices& ui();
};

// The view colours the start-up sets, as Windows colour values (red in the low byte).
inline constexpr std::array<std::uint32_t, 8> DefaultViewColors = {
    0xC0C0C0, 0xFFFFFF, 0xA0FFA0, 0x8080FF, 0x404040, 0x80A0FF, 0xFF8080, 0xFFFF80};

// Texts of the missing texture list (the caller shows them with FatalError and ends).
inline constexpr std::string_view TextureListErrorCode = "xxx";
inline constexpr std::string_view TextureListErrorHeader = "Fatal error";
inline constexpr std::string_view TextureListErrorMessage =
    "Data files not found. Reinstall the module.";

// The empty model: one point at the origin, one submodel, five textures from texture 0.
void NewModel(ModelTables& m);

// Fills TextureNames from DATA\textures.lst in the program's directory; the caller passes
// AddBackslashOld(ModuleDir) of the support library (the separator rule this editor uses).
// False when the file is missing: the caller then ends the program with the texts above.
bool LoadTextureList(ModelTables& m, std::string_view moduleDirWithSeparator);

// The same loader for any texture-name file (the game's list in the texture cache, or a
// program's DATA\textures.lst): entries 1, 2, ... of names, each cut or padded to 8 characters;
// false when the file is missing.
bool LoadTextureNames(std::array<std::string, MaxTextureNames>& names, std::string_view path);

// The preview push rule: UpdatePreview when kind + PreviewLinkMode is 2 or more.
void NotifyPreview(ModelTables& m, int kind);

void ShowNoMarkedPoints(ModelTables& m);
void ShowZeroScale(ModelTables& m);

// The leading number of a text box's text (blanks skipped wherever they stand, "." as the
// separator, optional exponent); 0 when the text has none. Not one of support/Numbers.h by
// design: a box holds a fraction and may hold blanks inside the number, as typed.
double LeadingNumber(std::string_view text);

// True when index names a point or polygon in use.
inline bool isPoint(const ModelTables& m, int p)
{
    return p >= 0 && p < m.PointCount;
}
inline bool isPolygon(const ModelTables& m, int q)
{
    return q >= 0 && q < m.PolygonCount;
}

} // namespace corvane::model
