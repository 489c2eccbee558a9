/*
 * Turns texts from the settings file into bounded editor settings and holds the tables for move
 * rate, grid and snap. readEditorSettings fetches each text through the lookup it is given; flags
 * count as set when the text is exactly "1", and table positions pass through tableIndex. A text
 * that cannot be used gives a fallback and no error.
 */
#include "corvane/trellon/ui/EditorSettings.h"

#include "corvane/model/ModelTables.h"
#include "corvane/support/Numbers.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/support/Procedures.h"

#include <algorithm>

namespace corvane::trellon::ui {

// Paired by position with MoveRateValues: entry 4 shows 0.02 and stands for 1/50. A change to one
// table needs the same change in the other.
const std::array<const char*, TableSize> MoveRateTexts = {"0.001", "0.002", "0.005", "0.01", "0.02",
                                                          "0.05",  "0.1",   "0.2",   "0.5",  "1"};
const std::array<float, TableSize> MoveRateValues = {
    1.0f / 1000, 1.0f / 500, 1.0f / 200, 1.0f / 100, 1.0f / 50,
    1.0f / 20,   1.0f / 10,  1.0f / 5,   1.0f / 2,   1.0f / 1};
// Position 0 reads OFF and pairs with a grid step of 0.
const std::array<const char*, TableSize> GridTexts = {"OFF",  "0.10", "0.20", "0.30", "0.40",
                                                      "0.50", "1.00", "1.50", "2.00", "2.50"};
const std::array<float, TableSize> GridValues = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f,
                                                 0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
const std::array<const char*, TableSize> SnapTexts = {".001", ".005", "0.01", "0.05", "0.10",
                                                      "0.20", "0.50", "1.00", "1.50", "2.00"};
const std::array<float, TableSize> SnapValues = {0.001f, 0.005f, 0.01f, 0.05f, 0.1f,
                                                 0.2f,   0.5f,   1.0f,  1.5f,  2.0f};

// The two answers are worked out separately: the first compares exact texts, the second asks
// IsFilled.
FirstRunDecision firstRunDecision(std::string_view configured)
{
    FirstRunDecision d;
    d.runAssistant = configured == "1" || configured == "2" || configured.empty();
    d.closeSplashEarly = !support::IsFilled(configured);
    return d;
}

int settingNumber(std::string_view text)
{
    // Held in 16 bits: a number past them is no setting.
    const auto v = support::roundedInt16(text);
    // The callers here accept no negative number, so -1 fails their range checks.
    return v ? *v : -1;
}

namespace {

// An index into a ten-entry table, or the fallback when the text is no number in 0..9.
int tableIndex(std::string_view text, int fallback)
{
    const int n = settingNumber(text);
    // "7" gives 7, while "12" and "abc" give the fallback.
    return n >= 0 && n < TableSize ? n : fallback;
}

} // namespace

EditorSettings readEditorSettings(const IniLookup& ini)
{
    EditorSettings s;
    s.ViewOrient = ini("Options", "ViewOrient") == "1";
    s.CrossMarked = ini("Options", "CrossMarked") == "1";
    s.InterfaceMode = ini("Interface", "InterfaceMode") == "1" ? 1 : 0;
    // An empty text keeps the struct's own starting value; a filled but unusable one gives
    // DefaultMoveRate.
    const auto moveRate = ini("Options", "MoveRate");
    if (!moveRate.empty())
        s.MoveRatePosition = tableIndex(moveRate, DefaultMoveRate);
    s.PmoveMode = ini("Options", "PmoveMode") == "1";
    const int iso = settingNumber(ini("Display", "IsoMode"));
    s.PreviewLinkMode = iso == 1 || iso == 2 ? iso : 0;
    // A text without a number reads as 0, which the bounds then settle.
    s.SplitterH = std::max<int>(support::iniNumber(ini("Display", "splitterh")), MinSplitterH);
    // The bounds lie on opposite sides: SplitterH has a floor, SplitterV a ceiling.
    s.SplitterV = std::min<int>(support::iniNumber(ini("Display", "splitterv")), MaxSplitterV);
    static constexpr const char* GridKeys[3] = {"XYGrid", "XZGrid", "ZYGrid"};
    static constexpr const char* SnapKeys[3] = {"XYSnap", "XZSnap", "ZYSnap"};
    for (std::size_t v = 0; v < 3; ++v) {
        s.Grid[v] = tableIndex(ini("Grid and Snap", GridKeys[v]), 0);
        s.Snap[v] = tableIndex(ini("Grid and Snap", SnapKeys[v]), 0);
    }
    return s;
}

} // namespace corvane::trellon::ui
