/*
 * Helps entry boxes by filtering typed characters, giving back the key when it is accepted and 0
 * when it is refused, and by selecting all text in the focused editor.
 */
#include "corvane/trellon/ui/EntryKeys.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <cctype>

namespace corvane::trellon::ui {

int FilterKeyPress(int keyAscii, std::string_view allowed, bool controlKeys,
                   const std::function<void()>& beep)
{
    // std::toupper is defined for unsigned char values and EOF, so other key numbers pass
    // unchanged.
    const auto upper = [](int c) { return c >= 0 && c < 256 ? std::toupper(c) : c; };
    if (controlKeys && (keyAscii == 8 || keyAscii == 13))
        return keyAscii;
    for (const char c : allowed)
        if (upper(static_cast<unsigned char>(c)) == upper(keyAscii))
            return keyAscii;
    if (beep)
        beep();
    return 0;
}

void SelectAllText(QWidget* focused)
{
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        line->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(focused))
        text->selectAll();
}

} // namespace corvane::trellon::ui
