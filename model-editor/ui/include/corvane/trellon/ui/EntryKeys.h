#pragma once
// The numeric text boxes' key filter and select-all on focus, shared by the main window's and
// the dialogs' entry boxes.
#include <functional>
#include <string_view>

class QWidget;

namespace corvane::trellon::ui {

// The characters the numeric boxes take.
inline constexpr std::string_view NumericKeys = "0123456789-.";

// The key code to keep, or 0 after beep() when the key's character is not allowed (compared in
// upper case); with controlKeys, Backspace (8) and Enter (13) pass too.
int FilterKeyPress(int keyAscii, std::string_view allowed, bool controlKeys,
                   const std::function<void()>& beep);

// Selects the whole text of the focused control when it is a text box; nothing otherwise.
void SelectAllText(QWidget* focused);

} // namespace corvane::trellon::ui
