#pragma once
// The 30 block kinds of the game's resource files and the record that describes a kind and,
// copied, every block of the open file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace corvane::rasq {

enum class BlockKind : int
{
    RobotTypes,
    RobotTypesPlus,
    RobotJoints,
    RobotJointsPlus,
    Textures1,
    Textures2,
    Sounds1,
    Sounds2,
    VClips,
    EClips,
    WClips,
    WeaponTypes,
    PowerupTypes,
    Gagues1,
    Gagues2,
    ObjectBitmaps1,
    ObjectBitmaps2,
    ObjectBitmapsPlus,
    ObjectBitmapsVham,
    ObjectBitmapPtrsVham1,
    ObjectBitmapPtrsVham2,
    Cockpits,
    Reactors,
    SinglePlayerShip,
    Marker,
    PolygonModels,
    ModelData,
    DyingModelNums,
    DeadModelNums,
    PolygonModelsPlus,
};
inline constexpr int KindCount = 30;

enum class Locator
{
    OwnCount,
    SharedCount,
    SingleElement,
    PolygonModels,
    ModelData,
};

// What is fixed for a kind.
struct KindInfo
{
    BlockKind kind;
    const char* name; // as ham.fmt and ham.lst write it
    Locator locator;
    BlockKind partner; // the kind whose count a shared-count block takes
    const char* extension;
    std::int16_t group;
    const char* dscSection;
    const char* title;
    std::int16_t firstPicture;
    std::int16_t lastPicture;
};

const KindInfo& kindInfo(BlockKind kind);
std::optional<BlockKind> kindByName(std::string_view name);
inline int kindIndex(BlockKind kind)
{
    return static_cast<int>(kind);
}

inline constexpr std::int32_t VariableSize = -6; // MODEL_DATA
inline constexpr std::int32_t PolygonHeaderSize = 734;
inline constexpr std::int32_t HxmPolygonRecordSize = 738;
inline constexpr std::int16_t SmallPictureOffset = 536;

// The display names of a kind's 256 elements (empty = no name). Every copy of the kind's record
// shares one table, since the parse copies the records anew each time and the names are written
// only when the block types are read; assigning gives the record a table of its own.
class ElementNameTable
{
public:
    using Names = std::array<std::string, 256>;

    // Every table without names shares one: a state holds some ninety records, and an empty
    // table of its own for each cost more than the state's other tables together.
    ElementNameTable() : names_(noNames()) {}
    // Stops the program at an index outside 0..255, as every fixed table does.
    const std::string& operator[](std::size_t n) const;
    static constexpr std::size_t size() { return 256; }
    Names::const_iterator begin() const { return names_->cbegin(); }
    Names::const_iterator end() const { return names_->cend(); }
    void assign(Names names) { names_ = std::make_shared<const Names>(std::move(names)); }
    void clear() { names_ = noNames(); }

private:
    static const std::shared_ptr<const Names>& noNames();
    std::shared_ptr<const Names> names_;
};

struct BlockRecord
{
    std::int32_t Count = 0;
    std::int32_t TableOffset = 0;
    std::int32_t ElementSize = 0;
    std::int32_t EndOffset = 0;
    std::int32_t CountOffset = 0;
    std::int16_t Group = 0;
    std::string Extension;
    ElementNameTable ElementNames;
    std::int16_t VhamBase = 0;
    std::array<std::int16_t, 256> Replacement{};
    std::int16_t FirstPicture = 0;
    std::int16_t LastPicture = 0;
    std::string Title;
    BlockKind Kind = BlockKind::RobotTypes;
};

// The word for one element of the kind whose ham.dsc section is given ("Robot_Types" gives
// "Robot"); "Element" for a section of no block kind.
std::string elementKindWord(std::string_view dscSection);
// How every list, tree and chooser names the element the game numbers n: its ham.dsc name, or,
// where it has none, its kind and number ("Robot 25").
std::string elementName(std::string_view dscSection, const std::string& dscName, int n);
std::string elementName(const BlockRecord& record, int n);

// The 32 x 32 picture of the element whose game number is n, or 0 when it has none.
std::int16_t elementPicture(const BlockRecord& record, int n);
// Its 16 x 16 picture, or 0.
std::int16_t smallElementPicture(const BlockRecord& record, int n);

} // namespace corvane::rasq
