#pragma once
// The keys of the block tree's nodes: the file number and what the node stands for, written so
// that both can be read back from the key.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::rasq::ui {

// Node codes.
inline constexpr std::int16_t CodeHog = -1;
inline constexpr std::int16_t CodeFile = 0;
inline constexpr std::int16_t CodeRobots = -2;
inline constexpr std::int16_t CodeOthers = -3;
inline constexpr std::int16_t CodeErrors = -9;
inline constexpr std::int16_t CodeAdvanced = -99;

std::string MakeNodeKey(std::int16_t file, std::int16_t code);
void ParseNodeKey(std::string_view key, std::int16_t& file, std::int16_t& code);

} // namespace corvane::rasq::ui
