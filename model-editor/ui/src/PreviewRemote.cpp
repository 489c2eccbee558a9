/*
 * Turns clicks on the preview's menu entries and remote control icons into numbered commands with
 * four options, sent through a PreviewPort. Menu choices also update the settings kept under
 * kobalDir, while icon clicks either send a command or run a callback of the host.
 */
#include "corvane/trellon/ui/PreviewRemote.h"

#include "corvane/support/PreviewLink.h"

namespace corvane::trellon::ui {

namespace {

struct RemoteCommand
{
    std::int16_t command, o1, o2, o3, o4;
};
// Icons 4..9 of the remote control.
constexpr std::array<RemoteCommand, 6> RemoteCommands = {{
    {502, 0, 1, 1, 0},
    {502, 0, 1, 0, 0},
    {114, 0, 0, 0, 0},
    {113, 0, 0, 0, 0},
    {115, 0, 0, 0, 0},
    {116, 0, 0, 0, 0},
}};

// Calling an empty std::function throws, so a callback the host has not set is skipped.
void call(const std::function<void()>& f)
{
    if (f)
        f();
}

} // namespace

IsoMenuMarks ISOInitMenu(const std::string& kobalDir)
{
    const auto stored = support::ReadPreviewMarks(kobalDir);
    IsoMenuMarks marks;
    marks.background = stored.background;
    marks.palette = stored.textureSet;
    marks.toggles = stored.flags;
    return marks;
}

void IsoToggleClick(const std::string& kobalDir, PreviewPort& port, IsoToggle toggle)
{
    // The enum value doubles as the index into PreviewFlags, so both must keep the same order.
    const auto i = static_cast<std::size_t>(toggle);
    const std::int16_t v = support::TogglePreviewFlag(kobalDir, i);
    port.command(support::PreviewFlags[i].command, 1, v, 0, 0);
}

support::PreviewSender previewSender(PreviewPort& port)
{
    // Holds the port by reference, so the sender must not outlive it.
    return [&port](const support::PreviewCommandArgs& c) {
        port.command(c.command, c.option1, c.option2, c.option3, c.option4);
    };
}

void IsoBackgroundClick(const std::string& kobalDir, PreviewPort& port, int index)
{
    if (index < 0 || index >= static_cast<int>(BackgroundCaptions.size()))
        return;
    support::SetPreviewBkColor(kobalDir, previewSender(port), static_cast<std::int16_t>(index));
}

void IsoPaletteClick(const std::string& kobalDir, PreviewPort& port, int index)
{
    if (index < 0 || index >= static_cast<int>(PaletteCaptions.size()))
        return;
    support::SetPreviewTextureSet(kobalDir, previewSender(port), static_cast<std::int16_t>(index));
}

void HIsoIconClick(PreviewPort& port, RemoteHost& host, int index)
{
    switch (index) {
    case 0:
        call(host.openQuib);
        return;
    case 1:
        port.command(106, 0, 0, 0, 0);
        return;
    case 2:
        call(host.popUpMenu);
        return;
    case 3:
        call(host.updatePreview);
        return;
    default:
        break;
    }
    // Icon 4 uses entry 0 and icon 9 entry 5, which sends command 116. Other numbers, negative
    // ones included, do nothing.
    if (index >= 4 && index <= 9) {
        const auto& c = RemoteCommands[static_cast<std::size_t>(index - 4)];
        port.command(c.command, c.o1, c.o2, c.o3, c.o4);
    }
}

} // namespace corvane::trellon::ui
