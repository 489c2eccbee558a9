#include "corvane/support/PreviewLink.h"

#include "corvane/platform/DdeChannel.h"
#include "corvane/platform/Process.h"
#include "corvane/support/Numbers.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/SupportContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <cstdlib>
#include <memory>
#include <utility>

namespace corvane::support {

// The hidden link window of the original: the channel client and the started quib.
struct PreviewLinkState
{
    bool linked = false;
    std::unique_ptr<platform::DdeClient> LabelDDE;
    std::unique_ptr<platform::ChildProcess> quib;
    bool quibEnding = false;   // told to end, or ended: nothing more is done to it
    std::uint64_t handle = 0;  // the caller's window, which names quib's channel
    bool settingsOwed = false; // the start found no channel to replay the settings on
};

namespace {

PreviewLinkState& form(SupportContext& ctx)
{
    if (!ctx.previewLink)
        ctx.previewLink = {new PreviewLinkState, [](PreviewLinkState* s) { delete s; }};
    return *ctx.previewLink;
}

const char* const Kobal = "kobal.ini";
const char* const Section = "QUIB";

std::string kobalDir(const SupportContext& ctx)
{
    return AddBackslash(ctx.lib.KobalDir);
}

// The switches' indexes in PreviewFlags in the order they are written, and sent.
constexpr std::size_t StoreOrder[] = {2, 3, 1, 0}; // CullFace, Color, Size2Poly, Line/Poly
constexpr std::size_t SendOrder[] = {1, 0, 2, 3};  // 117, 111, 118, 119

void sendBkColor(const PreviewSender& send, std::int16_t color)
{
    send({129, 1, static_cast<std::int16_t>(color & 4), 0, 0});
    send({130, 1, static_cast<std::int16_t>(color & 2), 0, 0});
    send({131, 1, static_cast<std::int16_t>(color & 1), 0, 0});
}

void sendTextureSet(const PreviewSender& send, std::int16_t set)
{
    static const std::int16_t commands[] = {112, 121, 108, 120, 104, 107};
    if (set >= 0 && set <= 5)
        send({commands[set], 0, 0, 0, 0});
}

void storeIndexes(const std::string& dir, const PreviewSettings& settings)
{
    WriteIni(dir, Kobal, Section, "BKColor", std::to_string(settings.background));
    WriteIni(dir, Kobal, Section, "TextureSet", std::to_string(settings.textureSet));
}

// The handle the caller gave, which names quib's channel; 0 (the plain name) when it is none.
std::uint64_t handleOf(std::string_view extra)
{
    const std::string text(extra);
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    return end != text.c_str() ? v : 0;
}

// Ends the quib of the last start: told to end over the link when it takes the command, ended
// here when it does not (one that has not opened its channel yet, or no longer answers, would
// otherwise stay hidden until the editor ends).
void endQuib(PreviewLinkState& f)
{
    const bool told = f.linked && f.LabelDDE &&
                      f.LabelDDE->execute(previewCommandText(101, 0, 0, 0, 0),
                                          PreviewAnswerWaitMs) == platform::DdeAck::Positive;
    f.linked = false;
    if (f.quib && !f.quibEnding && !told)
        f.quib->kill();
    f.quibEnding = true;
}

// A quib that opened its channel only after the start gave up waiting (a loaded machine, a cold
// disk) is linked by the next command, its settings first: else the preview would stay unplaced
// until the next start.
bool linkLate(SupportContext& ctx, PreviewLinkState& f)
{
    if (!f.linked || f.quibEnding || !f.quib || !f.quib->running() ||
        !f.LabelDDE->connect("Quib", "Quibctl", f.handle, 0))
        return false;
    if (std::exchange(f.settingsOwed, false))
        SendPreviewSettings(previewSender(ctx), ReadPreviewSettings(kobalDir(ctx)));
    return true;
}

} // namespace

PreviewSender previewSender(SupportContext& ctx)
{
    return [&ctx](const PreviewCommandArgs& c) {
        PreviewCommand(ctx, c.command, c.option1, c.option2, c.option3, c.option4);
    };
}

PreviewSettings ReadPreviewSettings(const std::string& kobalDir)
{
    const auto number = [&](const char* key) {
        return iniNumber(ReadIni(kobalDir, Kobal, Section, key));
    };
    PreviewSettings s;
    s.background = number("BKColor");
    s.textureSet = number("TextureSet");
    for (std::size_t i = 0; i < PreviewFlags.size(); ++i)
        s.flags[i] = number(PreviewFlags[i].key) != 0;
    return s;
}

void StorePreviewSettings(const std::string& kobalDir, const PreviewSettings& settings)
{
    for (const std::size_t i : StoreOrder)
        WriteIni(kobalDir, Kobal, Section, PreviewFlags[i].key, settings.flags[i] ? "1" : "0");
    storeIndexes(kobalDir, settings);
}

void SendPreviewSettings(const PreviewSender& send, const PreviewSettings& settings)
{
    sendBkColor(send, settings.background);
    sendTextureSet(send, settings.textureSet);
    for (const std::size_t i : SendOrder)
        send({PreviewFlags[i].command, 1, static_cast<std::int16_t>(settings.flags[i] ? 1 : 0), 0,
              0});
}

PreviewMarks ReadPreviewMarks(const std::string& kobalDir)
{
    const PreviewSettings stored = ReadPreviewSettings(kobalDir);
    PreviewMarks marks;
    if (stored.background >= 0 && stored.background <= 7)
        marks.background = stored.background;
    if (stored.textureSet >= 0 && stored.textureSet <= 5)
        marks.textureSet = stored.textureSet;
    marks.flags = stored.flags;
    return marks;
}

std::int16_t TogglePreviewFlag(const std::string& kobalDir, std::size_t flag)
{
    if (flag >= PreviewFlags.size())
        return 0;
    const std::int16_t v = ReadPreviewSettings(kobalDir).flags[flag] ? 0 : 1;
    WriteIni(kobalDir, Kobal, Section, PreviewFlags[flag].key, std::to_string(v));
    return v;
}

std::string previewCommandText(std::int16_t command, std::int16_t option1, std::int16_t option2,
                               std::int32_t option3, std::int16_t option4)
{
    return std::to_string(command) + " " + std::to_string(option1) + " " + std::to_string(option2) +
           " " + std::to_string(option3) + " " + std::to_string(option4);
}

std::int16_t iniNumber(std::string_view value)
{
    return roundedInt16(value).value_or(0);
}

bool PreviewLinked(const SupportContext& ctx)
{
    return ctx.previewLink && ctx.previewLink->linked;
}

void PreviewCommand(SupportContext& ctx, std::int16_t command, std::int16_t option1,
                    std::int16_t option2, std::int32_t option3, std::int16_t option4)
{
    auto& f = form(ctx);
    if (!f.LabelDDE || (!f.LabelDDE->connected() && !linkLate(ctx, f)))
        return;
    f.LabelDDE->execute(previewCommandText(command, option1, option2, option3, option4),
                        PreviewAnswerWaitMs);
}

void SetPreviewBkColor(const std::string& dir, const PreviewSender& send, std::int16_t color)
{
    sendBkColor(send, color);
    WriteIni(dir, Kobal, Section, "BKColor", std::to_string(color));
}

void SetPreviewTextureSet(const std::string& dir, const PreviewSender& send, std::int16_t set)
{
    sendTextureSet(send, set);
    WriteIni(dir, Kobal, Section, "TextureSet", std::to_string(set));
}

void SetPreviewBkColor(SupportContext& ctx, std::int16_t color)
{
    SetPreviewBkColor(kobalDir(ctx), previewSender(ctx), color);
}

void SetPreviewTextureSet(SupportContext& ctx, std::int16_t set)
{
    SetPreviewTextureSet(kobalDir(ctx), previewSender(ctx), set);
}

void ResetPreviewSettings(const SupportContext& ctx)
{
    const std::string dir = kobalDir(ctx);
    StorePreviewSettings(dir, {0, 0, {true, true, true, true}});
    WriteIni(dir, Kobal, Section, "Configured", "1");
}

void StartPreview(SupportContext& ctx, std::string_view extra)
{
    StartPreview(ctx, extra, PreviewStartWaitMs);
}

void StartPreview(SupportContext& ctx, std::string_view extra, int startWaitMs)
{
    auto& f = form(ctx);
    // A start without a stop replaces the preview: the one before ends.
    endQuib(f);
    const std::string dir = kobalDir(ctx);

    f.quib = std::make_unique<platform::ChildProcess>();
    f.quibEnding = false;
    const bool started =
        f.quib->start(dir + "QUIB\\quib.exe", {"c:\\temppol4.pol 0 0 1 1 " + std::string(extra)});

    // Wait until quib's channel answers, while quib runs, and not beyond a few seconds.
    f.LabelDDE = std::make_unique<platform::DdeClient>();
    f.handle = handleOf(extra);
    QElapsedTimer clock;
    clock.start();
    while (!f.LabelDDE->connect("Quib", "Quibctl", f.handle, 0)) {
        if (!started || !f.quib->running() || clock.elapsed() >= startWaitMs)
            break;
        // Keys and clicks wait until the start is done: a Refresh handled in here would start
        // another quib while this one is neither linked nor stopped.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(20);
    }
    f.linked = true;

    // Background and texture set are written back, so after a start both keys exist.
    const PreviewSettings stored = ReadPreviewSettings(dir);
    f.settingsOwed = !f.LabelDDE->connected();
    if (!f.settingsOwed)
        SendPreviewSettings(previewSender(ctx), stored);
    storeIndexes(dir, stored);
}

void StopPreview(SupportContext& ctx)
{
    endQuib(form(ctx));
}

bool waitForPreviewEnd(SupportContext& ctx, int timeoutMs, int& exitCode)
{
    auto& f = form(ctx);
    if (!f.quib || !f.quib->wait(timeoutMs))
        return false;
    exitCode = f.quib->exitCode();
    return true;
}

long long previewProcessId(const SupportContext& ctx)
{
    return ctx.previewLink && ctx.previewLink->quib ? ctx.previewLink->quib->processId() : 0;
}

} // namespace corvane::support
