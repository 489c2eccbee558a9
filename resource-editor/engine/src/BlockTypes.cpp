/*
 * Keeps one constant row per block kind, with its names, the way its block is located, its
 * extension and its picture range, and answers lookups from it. A kind is found by index through
 * kindInfo or by its ham.fmt style name through kindByName. The row's description section then
 * gives the word from which a display name is built when an element has no name of its own. Names
 * and picture ranges of a given block come from the BlockRecord passed in. Nothing here changes a
 * table, so the lookups may run in any order.
 */
#include "corvane/rasq/BlockTypes.h"
#include "corvane/platform/Checks.h"

namespace corvane::rasq {

using platform::checkedAt;

// The empty list is built on the first call and then shared, so a table that uses it needs no list
// of its own. It is const because a change would show in each table that holds it. The reference
// stays valid until the program ends.
const std::shared_ptr<const ElementNameTable::Names>& ElementNameTable::noNames()
{
    static const auto none = std::make_shared<const Names>();
    return none;
}

// Goes through checkedAt, so n is tested against the length of the list. A caller that is not sure
// of n compares it with size() first, as elementName does.
const std::string& ElementNameTable::operator[](std::size_t n) const
{
    return checkedAt(*names_, n);
}

namespace {

using K = BlockKind;
using L = Locator;

// Picture ranges: WEAPON_TYPES ends at 636, the last 32 x 32 picture (637 is the first 16 x 16).
constexpr std::array<KindInfo, KindCount> Kinds{{
    {K::RobotTypes, "ROBOT_TYPES", L::OwnCount, K::RobotTypes, "ROB", 6, "Robot_Types",
     "Robot_Types", 336, 413},
    {K::RobotTypesPlus, "ROBOT_TYPES+", L::OwnCount, K::RobotTypesPlus, "ROB", 6, "Robot_Types",
     "Robot_Types+", 336, 413},
    {K::RobotJoints, "ROBOT_JOINTS", L::OwnCount, K::RobotJoints, "JOI", 7, "Robot_Joints",
     "Robot_Joints", 0, 0},
    {K::RobotJointsPlus, "ROBOT_JOINTS+", L::OwnCount, K::RobotJointsPlus, "JOI", 7, "Robot_Joints",
     "Robot_Joints+", 0, 0},
    {K::Textures1, "TEXTURES_1", L::OwnCount, K::Textures1, "TXE", 1, "Textures", "Textures_1", 0,
     0},
    {K::Textures2, "TEXTURES_2", L::SharedCount, K::Textures1, "TXE", 1, "Textures", "Textures_2",
     0, 0},
    {K::Sounds1, "SOUNDS_1", L::OwnCount, K::Sounds1, "SOU", 2, "Sounds", "Sounds_1", 0, 0},
    {K::Sounds2, "SOUNDS_2", L::SharedCount, K::Sounds1, "SOU", 2, "Sounds", "Sounds_2", 0, 0},
    {K::VClips, "VCLIPS", L::OwnCount, K::VClips, "VCL", 3, "VClips", "VClips", 414, 520},
    {K::EClips, "ECLIPS", L::OwnCount, K::EClips, "ECL", 4, "EClips", "EClips", 0, 0},
    {K::WClips, "WCLIPS", L::OwnCount, K::WClips, "WCL", 5, "WClips", "WClips", 521, 571},
    {K::WeaponTypes, "WEAPON_TYPES", L::OwnCount, K::WeaponTypes, "WEA", 8, "Weapon_Types",
     "Weapon_Types", 572, 636},
    {K::PowerupTypes, "POWERUP_TYPES", L::OwnCount, K::PowerupTypes, "POW", 9, "Powerup_Types",
     "Powerup_Types", 280, 327},
    {K::Gagues1, "GAGUES_1", L::OwnCount, K::Gagues1, "GAG", 11, "Gagues", "Gagues_1", 0, 0},
    {K::Gagues2, "GAGUES_2", L::SharedCount, K::Gagues1, "GAG", 11, "Gagues", "Gagues_2", 0, 0},
    {K::ObjectBitmaps1, "OBJECT_BITMAPS_1", L::OwnCount, K::ObjectBitmaps1, "OBM", 12,
     "Object_Bitmaps", "Object_Bitmaps_1", 0, 0},
    {K::ObjectBitmaps2, "OBJECT_BITMAPS_2", L::SharedCount, K::ObjectBitmaps1, "OBM", 12,
     "Object_Bitmaps", "Object_Bitmaps_2", 0, 0},
    {K::ObjectBitmapsPlus, "OBJECT_BITMAPS+", L::OwnCount, K::ObjectBitmapsPlus, "OBM", 12,
     "Object_Bitmaps_HXM", "Object_Bitmaps_HXM", 0, 0},
    {K::ObjectBitmapsVham, "OBJECT_BITMAPS_VHAM", L::OwnCount, K::ObjectBitmapsVham, "OBV", 12,
     "Object_Bitmaps_VHAM", "Object_Bitmaps_VHAM0", 0, 0},
    {K::ObjectBitmapPtrsVham1, "OBJECT_BITMAP_PTRS_VHAM_1", L::OwnCount, K::ObjectBitmapPtrsVham1,
     "OBV", 12, "Object_Bitmaps_VHAM", "Object_Bitmaps_VHAM1", 0, 0},
    {K::ObjectBitmapPtrsVham2, "OBJECT_BITMAP_PTRS_VHAM_2", L::SharedCount,
     K::ObjectBitmapPtrsVham1, "OBV", 12, "Object_Bitmaps_VHAM", "Object_Bitmaps_VHAM2", 0, 0},
    {K::Cockpits, "COCKPITS", L::OwnCount, K::Cockpits, "COC", 14, "Cockpits", "Cockpits", 0, 0},
    {K::Reactors, "REACTORS", L::OwnCount, K::Reactors, "REA", 16, "Reactors", "Reactors", 329,
     335},
    {K::SinglePlayerShip, "SINGLE_PLAYER_SHIP", L::SingleElement, K::SinglePlayerShip, "SPS", 13,
     "Single_Player_Ship", "Single_Player_Ship", 0, 0},
    {K::Marker, "MARKER", L::SingleElement, K::Marker, "MAR", 15, "Marker", "Marker", 0, 0},
    {K::PolygonModels, "POLYGON_MODELS", L::PolygonModels, K::PolygonModels, "POL", 10,
     "PolyModels", "Polygon_Models", 101, 279},
    {K::ModelData, "MODEL_DATA", L::ModelData, K::PolygonModels, "POL", 10, "PolyModels",
     "Model_Data", 101, 279},
    {K::DyingModelNums, "DYING_MODELNUMS", L::SharedCount, K::PolygonModels, "POL", 10,
     "PolyModels", "Dying_ModelNums", 101, 279},
    {K::DeadModelNums, "DEAD_MODELNUMS", L::SharedCount, K::PolygonModels, "POL", 10, "PolyModels",
     "Dead_ModelNums", 101, 279},
    {K::PolygonModelsPlus, "POLYGON_MODELS+", L::PolygonModels, K::PolygonModelsPlus, "POL", 10,
     "PolyModels", "Polygon_Models+", 101, 279},
}};

} // namespace

// The lookup goes by description section, not by kind, so kinds that share a section share a word:
// TEXTURES_1 and TEXTURES_2 both carry "Textures" and give "Texture". The comparison is exact,
// case included.
std::string elementKindWord(std::string_view dscSection)
{
    struct Word
    {
        std::string_view section;
        const char* word;
    };
    static constexpr Word Words[] = {
        {"Robot_Types", "Robot"},
        {"Robot_Joints", "Joint"},
        {"Textures", "Texture"},
        {"Sounds", "Sound"},
        {"VClips", "Video clip"},
        {"EClips", "Effect clip"},
        {"WClips", "Wall clip"},
        {"Weapon_Types", "Weapon"},
        {"Powerup_Types", "Power-up"},
        {"Gagues", "Gauge"},
        {"Object_Bitmaps", "Object bitmap"},
        {"Object_Bitmaps_HXM", "Object bitmap"},
        {"Object_Bitmaps_VHAM", "Object bitmap"},
        {"Cockpits", "Cockpit"},
        {"Reactors", "Reactor"},
        {"Single_Player_Ship", "Player ship"},
        {"Marker", "Marker"},
        {"PolyModels", "Model"},
    };
    for (const auto& w : Words)
        if (w.section == dscSection)
            return w.word;
    // A section without a row in Words still yields a usable name such as "Element 4"; a new
    // section needs a row there to get a word of its own.
    return "Element";
}

// An empty name, "$" and "n/a" all count as no name. The result is then the kind's word and the
// number, so section "PolyModels" with n = 5 gives "Model 5".
std::string elementName(std::string_view dscSection, const std::string& dscName, int n)
{
    if (!dscName.empty() && dscName != "$" && dscName != "n/a")
        return dscName;
    return elementKindWord(dscSection) + " " + std::to_string(n);
}

// The list of names may be shorter than the block's element count. A number outside it, negative
// ones included, is treated as an empty name, so the other form builds the numbered one.
std::string elementName(const BlockRecord& record, int n)
{
    const std::string name = n >= 0 && n < static_cast<int>(record.ElementNames.size())
                                 ? record.ElementNames[static_cast<std::size_t>(n)]
                                 : std::string();
    return elementName(kindInfo(record.Kind).dscSection, name, n);
}

// Indexes Kinds directly instead of searching it, so the rows must stay in the order of kindIndex.
// A row put in the wrong place would give its neighbours' data without any error.
const KindInfo& kindInfo(BlockKind kind)
{
    return checkedAt(Kinds, kindIndex(kind));
}

// Compares the whole name, so "ROBOT_TYPES" and "ROBOT_TYPES+" stay two kinds. An unknown name
// gives nullopt, which the caller must test before it uses the kind.
std::optional<BlockKind> kindByName(std::string_view name)
{
    for (const auto& k : Kinds)
        if (name == k.name)
            return k.kind;
    return std::nullopt;
}

// Returns 0 for "no picture". With the range 572 to 636, element 64 gets picture 636, while
// element 65 would need 637, which is past the range, and gets 0. The lower bound 101 is the
// smallest first picture in Kinds.
std::int16_t elementPicture(const BlockRecord& record, int n)
{
    const int picture = record.FirstPicture + n;
    // A negative number (a damaged HXM record) must not borrow another kind's picture.
    if (n < 0 || record.FirstPicture == 0 || picture < 101 || picture > record.LastPicture)
        return 0;
    return static_cast<std::int16_t>(picture);
}

// The offset is added only to a real picture; otherwise "no picture" would turn from 0 into the
// number SmallPictureOffset.
std::int16_t smallElementPicture(const BlockRecord& record, int n)
{
    const auto big = elementPicture(record, n);
    return big == 0 ? 0 : static_cast<std::int16_t>(big + SmallPictureOffset);
}

} // namespace corvane::rasq
