/*
 * Provides groundwork for the other model commands: resetting the tables to a new model, reading
 * the texture names, deciding when the preview is updated, showing shared error messages and
 * parsing typed numbers. Calls to the user interface go through ui(), which always has an object
 * to return. NewModel ends by notifying the preview, so the tables must be fully reset by then.
 */
#include "corvane/model/ModelTables.h"
#include "corvane/model/UvOps.h"

#include "corvane/platform/Checks.h"
#include "corvane/platform/Files.h"

#include <cctype>
#include <charconv>
#include <string>

namespace corvane::model {

using platform::checkedAt;

ModelServices& ModelTables::ui()
{
    // One shared default object answers while services is null, so callers need no null test.
    static ModelServices none;
    return services != nullptr ? *services : none;
}

// Leaves ModelFileName and FileStamp alone; ForgetUnreadModel clears them itself after this call.
void NewModel(ModelTables& m)
{
    for (int i = 0; i < MaxPoints; ++i) {
        m.ModelPoints[i] = {};
        m.PointHidden[i] = 0;
        m.PointSubmodel[i] = 0;
        m.PointMarked[i] = 0;
    }
    for (int i = 0; i < MaxPolygons; ++i) {
        // With VertexCount 0 the old corners are out of use, so the rest of the record is not
        // cleared. Glow -1 means none: the writer puts a glow record only for 0 and above.
        m.ModelPolygons[i].VertexCount = 0;
        m.ModelPolygons[i].Glow = -1;
        m.PolygonHidden[i] = 0;
        m.PolygonMarked[i] = 0;
    }
    m.SubmodelCount = 1;
    m.PolygonCount = 0;
    // One point and one submodel exist from the start, so the current numbers of 0 set below name
    // entries in use.
    m.PointCount = 1;
    m.TextureCount = 5;
    m.FirstTexture = 0;
    m.SimplerModel = 0;
    m.Read = {};
    m.CurrentPolygon = 0;
    m.CurrentPoint = 0;
    m.CurrentSubmodel = 0;
    for (auto& s : m.Submodels) {
        s.SortPolygon = 0;
        s.PositionRead = false; // a submodel made in the new model is placed at its points
        s.Read = {};
    }
    m.MarkedPointCount = 0;
    m.MarkedPolygonCount = 0;
    m.DyingModel = -1;
    m.DeadModel = -1;
    NotifyPreview(m, 1);
    m.Modified = false;
}

bool LoadTextureNames(std::array<std::string, MaxTextureNames>& names, std::string_view path)
{
    if (!platform::fileExists(path))
        return false;
    const auto text = platform::readWholeFile(path);
    if (!text)
        return false;
    int n = 0;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == ';')
            continue;
        // Numbering starts at 1, so slot 0 is not filled here. Skipped lines take no number, and
        // names past the table are dropped.
        ++n;
        if (n < MaxTextureNames) {
            // Pads or cuts to eight characters: "ROCK" gains four blanks, "LONGTEXTURE" becomes
            // "LONGTEXT".
            line.resize(8, ' ');
            checkedAt(names, n) = line;
        }
    }
    return true;
}

bool LoadTextureList(ModelTables& m, std::string_view moduleDirWithSeparator)
{
    return LoadTextureNames(m.TextureNames,
                            std::string(moduleDirWithSeparator) + "DATA\\textures.lst");
}

void NotifyPreview(ModelTables& m, int kind)
{
    // Kind 2 updates even at link mode 0, while kind 1 needs mode 1 or higher. ForgetUnreadModel
    // relies on this when it sets the mode to 0 around NewModel.
    if (kind + m.PreviewLinkMode >= 2)
        m.ui().UpdatePreview();
}

void ShowNoMarkedPoints(ModelTables& m)
{
    m.ui().ShowStatus("Mark at least 1 point first.", StatusError);
}

void ShowZeroScale(ModelTables& m)
{
    m.ui().ShowStatus(std::string(ZeroScaleText), StatusError);
}

// Takes the number at the front and ignores what follows: "12abc" gives 12, "1 2" also gives 12,
// and text without digits in front gives 0.
double LeadingNumber(std::string_view raw)
{
    // Blanks are skipped wherever they stand, as the text boxes' number reader does.
    std::string stripped;
    for (char c : raw)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            stripped += c;
    const std::string_view text = stripped;
    std::size_t i = 0;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number += text[i++];
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        number += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // A D exponent is rewritten as e, so "1.5D3" is 1500. An exponent without digits is dropped:
    // "2e+" is 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent += text[j++];
        bool expDigits = false;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            exponent += text[j++];
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    // from_chars ignores the locale: the point is the separator whatever the system uses.
    double value = 0.0;
    const char* first = number.data();
    // from_chars accepts a leading minus but no plus, so the plus is stepped over.
    if (*first == '+')
        ++first;
    std::from_chars(first, number.data() + number.size(), value);
    return value;
}

} // namespace corvane::model
