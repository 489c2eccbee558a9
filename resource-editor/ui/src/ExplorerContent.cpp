#include "corvane/rasq/ui/ExplorerContent.h"

#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/support/Procedures.h"

#include <algorithm>

namespace corvane::rasq::ui {

namespace {

const BlockRecord& blockAt(const RasqState& s, int b)
{
    return s.Blocks[static_cast<std::size_t>(std::clamp(b, 1, MaxBlocks) - 1)];
}

std::string bytesText(long long n)
{
    return std::to_string(n) + " bytes";
}

std::string spaced(std::string name)
{
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

} // namespace

std::vector<TreeNode> buildTreeNodes(RasqState& s, std::int16_t remembered)
{
    std::vector<TreeNode> nodes;
    if (s.FileCount <= 0)
        return nodes;
    const bool archive = s.FileCount > 1;
    if (archive)
        nodes.push_back({"HOG!", "", s.Files[0].Path, FilePicture, false});
    // A parse that finds the archive changed lists it anew: the count is read at every step.
    for (int i = 1; i <= std::min<int>(s.FileCount, MaxFiles); ++i) {
        s.CurrentFile = static_cast<std::int16_t>(i);
        auto& file = s.Files[static_cast<std::size_t>(i - 1)];
        InitRasq(s, file);
        const auto fileKey = MakeNodeKey(static_cast<std::int16_t>(i), CodeFile);
        nodes.push_back({fileKey, archive ? "HOG!" : "", file.Name, FilePicture, false});
        const int numBlocks = std::clamp<int>(s.NumBlocks, 0, MaxBlocks);
        auto blockNode = [&](int b, const std::string& parent) {
            const auto& block = s.Blocks[static_cast<std::size_t>(b - 1)];
            nodes.push_back(
                {MakeNodeKey(static_cast<std::int16_t>(i), static_cast<std::int16_t>(b)), parent,
                 s.BlockNames[static_cast<std::size_t>(b - 1)] + " (" +
                     std::to_string(block.Count) + ")",
                 block.Group, false});
        };
        if (file.Kind == KindHxm) {
            const int picture = s.Blocks[0].Group;
            const auto key = [i](std::int16_t code) {
                return MakeNodeKey(static_cast<std::int16_t>(i), code);
            };
            nodes.push_back({key(CodeRobots), fileKey,
                             "Robots (" + std::to_string(s.RobotCount) + ")", picture, false});
            nodes.push_back({key(CodeOthers), fileKey,
                             "Others (" + std::to_string(s.OrphanModelCount) + ")", picture,
                             false});
            nodes.push_back({key(CodeErrors), fileKey,
                             "Errors (" + std::to_string(s.ErrorCount) + ")", picture, false});
            nodes.push_back({key(CodeAdvanced), fileKey, "_Advanced", picture, true});
            for (int b = 1; b <= numBlocks; ++b)
                blockNode(b, key(CodeAdvanced));
            continue;
        }
        for (int b = 1; b <= numBlocks; ++b)
            blockNode(b, fileKey);
        nodes.back().scrollTo = true; // the last node of the tree, which opens its file
    }
    s.CurrentFile = remembered == 0 ? 1 : remembered;
    if (s.CurrentFile != s.FileCount && s.currentFile())
        InitRasq(s, *s.currentFile());
    return nodes;
}

std::vector<ListColumn> standardColumns()
{
    return {{"Item", 1440}, {"Description", 2800}, {"Offset", 1000}, {"Size", 1000}};
}

std::vector<ListColumn> robotsColumns()
{
    return {{"Replaced Item", 1440},
            {"Type", 2800},
            {"Primary Weapon", 1200},
            {"Secondary Weapon", 1200},
            {"Lores?", 500}};
}

std::vector<ListColumn> othersColumns()
{
    return {{"Replaced Item", 1440}, {"Type", 2800}, {"Lores?", 500}};
}

std::vector<ListColumn> errorsColumns()
{
    return {{"Error", 1440}, {"Block", 800}, {"Description", 2800}, {"What to do", 2800}};
}

std::vector<ListRow> archiveRows(const RasqState& s)
{
    std::vector<ListRow> rows;
    for (int i = 1; i <= std::min<int>(s.FileCount, MaxFiles); ++i) {
        const auto& f = s.Files[static_cast<std::size_t>(i - 1)];
        rows.push_back({support::UpperLetters(f.Name),
                        {f.Description, std::to_string(f.HogOffset), ""},
                        FilePicture});
    }
    return rows;
}

std::vector<ListRow> fileBlockRows(const RasqState& s)
{
    std::vector<ListRow> rows;
    for (int b = 1; b <= std::clamp<int>(s.NumBlocks, 0, MaxBlocks); ++b) {
        const auto& block = blockAt(s, b);
        std::string size;
        if (block.ElementSize == HxmPolygonRecordSize || block.ElementSize < 0)
            size = "Varies";
        else if (block.ElementSize > 0)
            size = bytesText(block.ElementSize);
        rows.push_back(
            {spaced(s.BlockNames[static_cast<std::size_t>(b - 1)]),
             {std::to_string(block.Count) + " Elements", std::to_string(block.TableOffset), size},
             block.Group});
    }
    return rows;
}

std::vector<std::int16_t> elementPictureNumbers(const RasqState& s, int b)
{
    std::vector<std::int16_t> numbers;
    const auto& block = blockAt(s, b);
    const int n = std::min(block.Count - 1, 255);
    for (int i = 0; i <= n; ++i)
        numbers.push_back(RealElementNumber(s, block, i));
    return numbers;
}

std::vector<ListRow> blockElementRows(const RasqState& s, int b)
{
    std::vector<ListRow> rows;
    const auto& block = blockAt(s, b);
    for (std::int32_t i = 0; i < block.Count; ++i) {
        const int g = RealElementNumber(s, block, i);
        const std::string description = elementName(block, g);
        const auto offset = ElementOffset(s, block, i);
        std::string size;
        if (block.ElementSize == HxmPolygonRecordSize) {
            if (i < MaxModels)
                size = std::to_string(s.ModelDataSize[static_cast<std::size_t>(i)] + 746LL);
        } else if (block.ElementSize > 0) {
            size = bytesText(block.ElementSize);
        } else if (block.ElementSize < 0 && i < MaxModels) {
            size = bytesText(s.ModelDataSize[static_cast<std::size_t>(i)]);
        }
        // The caption every view shows: the kind and number, as the lists name an unnamed
        // element, so a robot reads apart from a joint where only the captions show.
        rows.push_back({elementName(kindInfo(block.Kind).dscSection, std::string(), g),
                        {description, offset < 0 ? std::string() : std::to_string(offset), size},
                        static_cast<int>(std::min<std::int32_t>(i, 255)) + 1});
    }
    return rows;
}

namespace {

// Two bytes at offset of the open file, or nothing when they cannot be read.
bool readTwoBytes(const RasqState& s, std::int64_t offset, unsigned char (&out)[2])
{
    const auto* file = s.currentFile();
    if (!file || offset < 0)
        return false;
    support::BinaryFile in(s.hostPath(file->Path), support::BinaryFile::Mode::Read);
    in.seek(offset);
    const auto bytes = in.read(2);
    if (bytes.size() != 2)
        return false;
    out[0] = static_cast<unsigned char>(bytes[0]);
    out[1] = static_cast<unsigned char>(bytes[1]);
    return true;
}

} // namespace

std::vector<ListRow> replacedRobotRows(const RasqState& s)
{
    std::vector<ListRow> rows;
    const auto& robots = s.Blocks[0];
    for (int r = 0; r < RobotSlots; ++r) {
        const auto ri = static_cast<std::size_t>(r);
        if (!s.RobotAssigned[ri])
            continue;
        std::string type = "Modified behaviour";
        if (s.RobotModelDefined[ri] && s.RobotHasSimpler[ri])
            type = "Complete new robot w/ lores";
        else if (s.RobotModelDefined[ri])
            type = "Complete new robot";
        std::string primary, secondary;
        const auto offset = ElementOffset(s, robots, s.RobotElement[ri]);
        unsigned char weapons[2];
        if (offset >= 0 && readTwoBytes(s, offset + 120LL, weapons)) {
            auto& ini = s.ini;
            primary = ini.ReadIni(s.DataDir, "ham.dsc", "Weapon_Types", std::to_string(weapons[0]));
            secondary =
                ini.ReadIni(s.DataDir, "ham.dsc", "Weapon_Types", std::to_string(weapons[1]));
        }
        rows.push_back(
            {elementName(robots, r),
             {type, primary, secondary, s.RobotSimplerModel[ri] != -999 ? "Avail." : "None"},
             0});
    }
    return rows;
}

std::vector<ListRow> otherModelRows(const RasqState& s)
{
    std::vector<ListRow> rows;
    for (int m = 0; m <= 255; ++m) {
        const auto mi = static_cast<std::size_t>(m);
        if (!s.ModelDefined[mi] || s.ModelIsSimpler[mi] || s.ModelUsed[mi])
            continue;
        rows.push_back({elementName(s.Blocks[2], m),
                        {"", s.ModelSimplerModel[mi] != -999 ? "Avail." : "None"},
                        0});
    }
    return rows;
}

std::vector<ListRow> errorRows(RasqState& s)
{
    if (s.ErrorCount <= 0)
        return {{"No errors :)", {"", "", ""}, 0}};
    if (s.ErrorCount > MaxErrors)
        s.ErrorCount = MaxErrors;
    std::vector<ListRow> rows;
    for (int e = 0; e < s.ErrorCount; ++e) {
        const auto& entry = s.ErrorLog[static_cast<std::size_t>(e)];
        std::string header, message, hint;
        GetErrorText(entry.Code, header, message, hint);
        rows.push_back({header, {entry.Text, message, hint}, 0});
    }
    return rows;
}

namespace {

void commonRows(const RasqState& s, PropertySheet& sheet)
{
    std::string dir, name, internal;
    if (const auto* f = s.currentFile()) {
        support::SplitPath(f->Path, dir, name);
        internal = f->Name;
    }
    sheet.rows.push_back({"Path:", "LabelPath", dir});
    sheet.rows.push_back({"Filename:", "LabelFileName", name});
    sheet.rows.push_back({"Internal Filename:", "LabelIntFName", internal});
}

const SheetRow Gap{};

} // namespace

PropertySheet fileSheet(const RasqState& s)
{
    PropertySheet sheet{"File Details", "", false, {}};
    commonRows(s, sheet);
    long long elements = 0;
    const int numBlocks = std::clamp<int>(s.NumBlocks, 0, MaxBlocks);
    for (int b = 1; b <= numBlocks; ++b)
        elements += blockAt(s, b).Count;
    sheet.rows.push_back(Gap);
    sheet.rows.push_back({"Type:", "LabelType", s.TypeDesc});
    sheet.rows.push_back({"Version:", "LabelVersion", std::to_string(s.FileVersion)});
    sheet.rows.push_back(Gap);
    sheet.rows.push_back({"Blocks:", "LabelBlocks", std::to_string(s.NumBlocks)});
    sheet.rows.push_back({"Elements:", "LabelElements", std::to_string(elements)});
    sheet.header = sheet.rows[2].value + " ";
    return sheet;
}

PropertySheet blockSheet(const RasqState& s, int b)
{
    PropertySheet sheet{"Block Details", "", true, {}};
    commonRows(s, sheet);
    const auto& block = blockAt(s, b);
    const std::string type =
        b >= 1 && b <= MaxBlocks ? s.BlockNames[static_cast<std::size_t>(b - 1)] : std::string();
    sheet.rows.push_back(Gap);
    sheet.rows.push_back({"Block Type:", "LabelType", type});
    sheet.rows.push_back({"Elements:", "LabelElements", std::to_string(block.Count)});
    sheet.rows.push_back({"Element-size:", "LabelSize",
                          block.ElementSize < 1 ? "Varies" : bytesText(block.ElementSize)});
    sheet.rows.push_back(Gap);
    sheet.rows.push_back(
        {"Offset to counter:", "LabelOffsetC",
         block.CountOffset < 1 ? "Single Element" : std::to_string(block.CountOffset)});
    sheet.rows.push_back({"Offset to first:", "LabelOffsetP", std::to_string(block.TableOffset)});
    sheet.rows.push_back(
        {"Offset to end:", "LabelOffsetE",
         std::to_string(block.EndOffset < 1
                            ? static_cast<long long>(block.TableOffset) + block.ElementSize
                            : static_cast<long long>(block.EndOffset))});
    sheet.header = type + " ";
    return sheet;
}

PropertySheet elementSheet(const RasqState& s, int b, int e)
{
    PropertySheet sheet{"Element Details", "", true, {}};
    commonRows(s, sheet);
    const auto& block = blockAt(s, b);
    const int g = RealElementNumber(s, block, e);
    std::string description;
    if (e >= 0 && e < 256 && g >= 0 && g <= 255)
        description = block.ElementNames[static_cast<std::size_t>(g)];
    std::string size;
    if (block.ElementSize >= 1)
        size = bytesText(block.ElementSize);
    else if (e >= 0 && e < MaxModels)
        size = bytesText(s.ModelDataSize[static_cast<std::size_t>(e)]);
    const auto offset = ElementOffset(s, block, e);
    sheet.rows.push_back(Gap);
    sheet.rows.push_back(
        {"Block Type:", "LabelType",
         b >= 1 && b <= MaxBlocks ? s.BlockNames[static_cast<std::size_t>(b - 1)] : std::string()});
    sheet.rows.push_back(
        {"Element Nr.:", "LabelElement", std::to_string(e) + " of " + std::to_string(block.Count)});
    sheet.rows.push_back({"Descent Element:", "LabelDescElement", std::to_string(g)});
    sheet.rows.push_back({"Description:", "LabelDesc", description});
    sheet.rows.push_back({"Element-size:", "LabelSize", size});
    sheet.rows.push_back(
        {"Offset to element:", "LabelOffset", offset < 0 ? std::string() : std::to_string(offset)});
    sheet.header = description.empty() ? "Element #" + std::to_string(e) : description + " ";
    return sheet;
}

} // namespace corvane::rasq::ui
