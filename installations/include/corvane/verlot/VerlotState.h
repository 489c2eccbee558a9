#pragma once
// Program-wide state of the installation manager: the support library's context, the detection
// table and the window flags of the start loop. One object per program run; tests make a fresh
// one.
#include "corvane/support/SupportContext.h"

#include <array>
#include <cstdint>
#include <string>

namespace corvane::verlot {

inline constexpr int MaxVersions = 64;

struct DetectionRecord
{
    std::string key;        // version key; the data file is "descent." + key
    std::string exe;        // the file that identifies the version
    std::int32_t size = 0;  // its exact size in bytes
    bool sizeValid = false; // false when the size field was no number: the record never matches
    std::string switchesLink;
    std::string shortVersion;
    std::string version;
};

// Modes of the start loop.
enum AssModes : int
{
    AssEnd = -1,
    AssAssistant = 0,
    AssMainList = 1,
    AssManual = 2,
    AssAutoSearch = 3,
    AssDecide = 4,
};

struct VerlotState
{
    support::SupportContext support;
    std::array<DetectionRecord, MaxVersions> DetectionTable; // records 1..64 at [0..63]
    std::int16_t VersionCount = 0;
    std::array<std::int16_t, MaxVersions> FoundIndex{}; // entry i (0-based) = record number
    int FoundCount = 0;                                 // entries of FoundIndex in use

    int AssMode = AssDecide;
    bool MainFormOpen = false;
    bool SearchOpen = false;
    bool ExeFormOpen = false;

    // The record of a 1-based number, or nullptr when out of range.
    const DetectionRecord* record(int k) const
    {
        return k >= 1 && k <= VersionCount ? &DetectionTable[static_cast<std::size_t>(k - 1)]
                                           : nullptr;
    }
};

} // namespace corvane::verlot
