#pragma once
// The editor's settings in trellon32.ini, every key with its default, and the fixed value tables
// of the move rate, the grid and the snap. Plain code: the reader takes the ini lookup as a
// function, so tables of texts test every rule without files.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace corvane::trellon::ui {

inline constexpr const char* IniFile = "trellon32.ini";
inline constexpr int TableSize = 10;

// Move-rate slider positions, grid steps and snap steps, indexed 0..9.
extern const std::array<const char*, TableSize> MoveRateTexts;
extern const std::array<float, TableSize> MoveRateValues;
extern const std::array<const char*, TableSize> GridTexts;
extern const std::array<float, TableSize> GridValues;
extern const std::array<const char*, TableSize> SnapTexts;
extern const std::array<float, TableSize> SnapValues;

inline constexpr int DefaultMoveRate = 6;
inline constexpr int MinSplitterH = 2275;
inline constexpr int MaxSplitterV = 7400;

// What the "Configured" text of [General] asks of the start-up.
struct FirstRunDecision
{
    bool runAssistant = false;     // "1", "2" or empty: the pages from page 1
    bool closeSplashEarly = false; // not filled (empty or "n/a")
};
FirstRunDecision firstRunDecision(std::string_view configured);

struct EditorSettings
{
    bool ViewOrient = false;
    bool CrossMarked = false;
    int InterfaceMode = 0; // 0 single view, 1 quad view
    int MoveRatePosition = DefaultMoveRate;
    bool PmoveMode = false;
    int PreviewLinkMode = 0; // [Display] IsoMode: 0, 1 manual, 2 automatic
    int SplitterH = MinSplitterH;
    int SplitterV = 0;
    // [Grid and Snap] indices of the XY, XZ and ZY views.
    std::array<int, 3> Grid{};
    std::array<int, 3> Snap{};
};

// Looks a key up: section, key -> the stored text ("" when missing).
using IniLookup = std::function<std::string(std::string_view section, std::string_view key)>;

// Reads every key. A flag is on only for the exact text "1"; numbers are read by their leading
// numeric part, rounded half to even. Values that are not numbers or lie outside their tables
// (move rate, grid and snap indices, the iso mode) take the defaults.
EditorSettings readEditorSettings(const IniLookup& ini);

// The whole number of a setting's text, or -1 when the text has no leading number.
int settingNumber(std::string_view text);

} // namespace corvane::trellon::ui
