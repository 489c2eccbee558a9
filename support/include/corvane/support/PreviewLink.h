#pragma once
// The preview link: starts the model preview quib as a window owned by the caller's main window,
// opens the control channel to it, sends preview commands, replays the stored preview settings
// of kobal.ini [QUIB] after the start and stops quib again.
#include "corvane/support/SupportContext.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace corvane::support {

// How long StartPreview waits for quib's channel, and each command for quib's answer.
inline constexpr int PreviewStartWaitMs = 5000;
inline constexpr int PreviewAnswerWaitMs = 5000;

// Starts KobalDir\QUIB\quib.exe with "c:\temppol4.pol 0 0 1 1 " + extra (the caller's main
// window handle in decimal), waits until its channel answers (while it runs, at most
// PreviewStartWaitMs; keys and clicks wait meanwhile), opens the link and replays the stored
// settings. A quib started before and not stopped is stopped first.
// A quib whose channel opens only later is linked by the first command after that, which
// replays the settings first.
void StartPreview(SupportContext& ctx, std::string_view extra);
// The same with another wait for the channel than PreviewStartWaitMs.
void StartPreview(SupportContext& ctx, std::string_view extra, int startWaitMs);
// When linked: 101 0 0 0 0 (quib ends), and the link is closed. A quib started that does not take
// the command (no link, no positive answer) is ended here.
void StopPreview(SupportContext& ctx);
// One preview command; every failure (no link, no answer) is ignored.
void PreviewCommand(SupportContext& ctx, std::int16_t command, std::int16_t option1,
                    std::int16_t option2, std::int32_t option3, std::int16_t option4);
// Background 0 to 7 (red 4, green 2, blue 1): commands 129, 130, 131; stored as "BKColor".
void SetPreviewBkColor(SupportContext& ctx, std::int16_t color);
// Texture set 0 to 5 (GroupA, Water, Fire, Ice, Alien1, Alien2); stored as "TextureSet" also
// when out of range.
void SetPreviewTextureSet(SupportContext& ctx, std::int16_t set);

// The same two for a caller with its own way to the preview: send gets each preview command,
// kobalDir is the suite directory holding kobal.ini.
struct PreviewCommandArgs
{
    std::int16_t command, option1, option2;
    std::int32_t option3;
    std::int16_t option4;
};
using PreviewSender = std::function<void(const PreviewCommandArgs&)>;
// Sends each command on the context's link (PreviewCommand).
PreviewSender previewSender(SupportContext& ctx);
void SetPreviewBkColor(const std::string& kobalDir, const PreviewSender& send, std::int16_t color);
void SetPreviewTextureSet(const std::string& kobalDir, const PreviewSender& send, std::int16_t set);
// The defaults of kobal.ini [QUIB]; sends nothing.
void ResetPreviewSettings(const SupportContext& ctx);

// The four switches the preview menus show, in menu order: their kobal.ini [QUIB] key and the
// preview command that sets them.
struct PreviewFlag
{
    const char* key;
    std::int16_t command;
};
inline constexpr std::array<PreviewFlag, 4> PreviewFlags = {{
    {"Line/Poly", 111},
    {"Size2Poly", 117},
    {"CullFace", 118},
    {"Color", 119},
}};

// The preview's settings as kobal.ini [QUIB] stores them. Every program reads, stores and sends
// them through these, so a stored text means the same in the menus, the option dialogs and the
// preview: a switch is on when its text read as a number (iniNumber) is not 0.
struct PreviewSettings
{
    std::int16_t background = 0; // "BKColor": 0 to 7 name a colour
    std::int16_t textureSet = 0; // "TextureSet": 0 to 5 name a set
    std::array<bool, 4> flags{}; // the switches, in PreviewFlags order
};
PreviewSettings ReadPreviewSettings(const std::string& kobalDir);
// Writes the switches as "1" or "0" (CullFace, Color, Size2Poly, Line/Poly), then BKColor and
// TextureSet as numbers.
void StorePreviewSettings(const std::string& kobalDir, const PreviewSettings& settings);
// Sends every setting, each switch set (not toggled): the background (129, 130, 131), the
// texture set (none for a number outside 0 to 5), then 117, 111, 118 and 119.
void SendPreviewSettings(const PreviewSender& send, const PreviewSettings& settings);

// The check marks of a preview menu: the stored switches; a background (0 to 7) or texture set
// (0 to 5) outside its items marks none (-1).
struct PreviewMarks
{
    int background = -1;
    int textureSet = -1;
    std::array<bool, 4> flags{};
};
PreviewMarks ReadPreviewMarks(const std::string& kobalDir);

// Flips the stored switch flag (an index of PreviewFlags) and returns the value written; the file
// keeps "0" or "1" whatever was stored by hand.
std::int16_t TogglePreviewFlag(const std::string& kobalDir, std::size_t flag);

// PreviewLinked: a start was made and not yet stopped.
bool PreviewLinked(const SupportContext& ctx);

// The execute text of a preview command: five decimal numbers joined by single blanks.
std::string previewCommandText(std::int16_t command, std::int16_t option1, std::int16_t option2,
                               std::int32_t option3, std::int16_t option4);

// The whole number a stored preview setting stands for: roundedInt16 (Numbers.h), and 0 where
// that has none.
std::int16_t iniNumber(std::string_view value);

// Waits up to timeoutMs for the quib that the last StartPreview started to end; true when it
// has, with its exit code (-1 when it did not exit normally).
bool waitForPreviewEnd(SupportContext& ctx, int timeoutMs, int& exitCode);

// The process id of the quib that the last StartPreview started, or 0.
long long previewProcessId(const SupportContext& ctx);

} // namespace corvane::support
