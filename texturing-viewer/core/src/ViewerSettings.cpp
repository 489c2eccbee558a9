#include "corvane/glimra/ViewerSettings.h"

#include "corvane/model/ModelTables.h"
#include "corvane/support/Procedures.h"

#include <cmath>

namespace corvane::glimra {

TwipsPlace MainPositionFrom(std::string_view text)
{
    support::FieldList parts;
    support::SplitList(text, parts);
    TwipsPlace place;
    int* fields[4] = {&place.left, &place.top, &place.width, &place.height};
    for (int i = 0; i < 4; ++i)
        if (support::IsFilled(parts[i + 1]))
            *fields[i] = static_cast<int>(std::nearbyint(model::LeadingNumber(parts[i + 1])));
    return place;
}

std::string MainPositionText(const TwipsPlace& place)
{
    return std::to_string(place.left) + "," + std::to_string(place.top) + "," +
           std::to_string(place.width) + "," + std::to_string(place.height);
}

bool ViewFlagFrom(std::string_view text)
{
    return std::nearbyint(model::LeadingNumber(text)) == 1;
}

void WriteViewerDefaults(const std::string& moduleDir)
{
    const auto write = [&](const char* section, const char* key, const char* value) {
        support::WriteIni(moduleDir, ViewerIniFile, section, key, value);
    };
    write("View", "Textured", "1");
    write("View", "Points", "0");
    write("View", "Lines", "1");
    write("Positions", "MainPosition", "1000,1000,7950,7300");
    write("AlignmentDisplay", "AlignPosition", "8975,1000,6495,6195");
    write("SelectDisplay", "FormPosition", "4000,1000");
    write("General", "Configured", "1");
}

bool ViewerConfigured(const std::string& moduleDir)
{
    return support::ReadIni(moduleDir, ViewerIniFile, "General", "Configured") == "1";
}

} // namespace corvane::glimra
