#include "corvane/support/PreviewLink.h"

#include "corvane/platform/DdeChannel.h"
#include "corvane/platform/Process.h"
#include "corvane/support/Numbers.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/SupportContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <memory>

namespace corvane::support {

namespace {

} // namespace

// The hidden link window of the original: the channel client and the started quib.
struct PreviewLinkState
{
    bool linked = false;
    std::unique_ptr<platform::DdeClient> LabelDDE;
    std::unique_ptr<platform::ChildProcess> quib;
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

PreviewSender sender(SupportContext& ctx)
{
    return [&ctx](const PreviewCommandArgs& c) {
        PreviewCommand(ctx, c.command, c.option1, c.option2, c.option3, c.option4);
    };
}

// The handle the caller gave, which names quib's channel; 0 (the plain name) when it is none.
std::uint64_t handleOf(std::string_view extra)
{
    const std::string text(extra);
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    return end != text.c_str() ? v : 0;
}

} // namespace

PreviewMarks ReadPreviewMarks(const std::string& kobalDir)
{
    PreviewMarks marks;
    const int background = iniNumber(ReadIni(kobalDir, Kobal, Section, "BKColor"));
    if (background >= 0 && background <= 7)
        marks.background = background;
    const int set = iniNumber(ReadIni(kobalDir, Kobal, Section, "TextureSet"));
    if (set >= 0 && set <= 5)
        marks.textureSet = set;
    for (std::size_t i = 0; i < PreviewFlags.size(); ++i)
        marks.flags[i] = ReadIni(kobalDir, Kobal, Section, PreviewFlags[i].key) == "1";
    return marks;
}

std::int16_t TogglePreviewFlag(const std::string& kobalDir, std::size_t flag)
{
    if (flag >= PreviewFlags.size())
        return 0;
    const char* key = PreviewFlags[flag].key;
    const std::int16_t v = ReadIni(kobalDir, Kobal, Section, key) == "1" ? 0 : 1;
    WriteIni(kobalDir, Kobal, Section, key, std::to_string(v));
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
    if (!f.LabelDDE)
        return;
    f.LabelDDE->execute(previewCommandText(command, option1, option2, option3, option4),
                        PreviewAnswerWaitMs);
}

void SetPreviewBkColor(const std::string& dir, const PreviewSender& send, std::int16_t color)
{
    send({129, 1, static_cast<std::int16_t>(color & 4), 0, 0});
    send({130, 1, static_cast<std::int16_t>(color & 2), 0, 0});
    send({131, 1, static_cast<std::int16_t>(color & 1), 0, 0});
    WriteIni(dir, Kobal, Section, "BKColor", std::to_string(color));
}

void SetPreviewTextureSet(const std::string& dir, const PreviewSender& send, std::int16_t set)
{
    static const std::int16_t commands[] = {112, 121, 108, 120, 104, 107};
    if (set >= 0 && set <= 5)
        send({commands[set], 0, 0, 0, 0});
    WriteIni(dir, Kobal, Section, "TextureSet", std::to_string(set));
}

void SetPreviewBkColor(SupportContext& ctx, std::int16_t color)
{
    SetPreviewBkColor(kobalDir(ctx), sender(ctx), color);
}

void SetPreviewTextureSet(SupportContext& ctx, std::int16_t set)
{
    SetPreviewTextureSet(kobalDir(ctx), sender(ctx), set);
}

void ResetPreviewSettings(const SupportContext& ctx)
{
    const std::string dir = kobalDir(ctx);
    for (const char* key : {"CullFace", "Color", "Size2Poly", "Line/Poly"})
        WriteIni(dir, Kobal, Section, key, "1");
    WriteIni(dir, Kobal, Section, "BKColor", "0");
    WriteIni(dir, Kobal, Section, "TextureSet", "0");
    WriteIni(dir, Kobal, Section, "Configured", "1");
}

void StartPreview(SupportContext& ctx, std::string_view extra)
{
    auto& f = form(ctx);
    f.linked = false;
    const std::string dir = kobalDir(ctx);

    f.quib = std::make_unique<platform::ChildProcess>();
    const bool started =
        f.quib->start(dir + "QUIB\\quib.exe", {"c:\\temppol4.pol 0 0 1 1 " + std::string(extra)});

    // Wait until quib's channel answers, while quib runs, and not beyond a few seconds.
    f.LabelDDE = std::make_unique<platform::DdeClient>();
    const std::uint64_t handle = handleOf(extra);
    QElapsedTimer clock;
    clock.start();
    while (!f.LabelDDE->connect("Quib", "Quibctl", handle, 0)) {
        if (!started || !f.quib->running() || clock.elapsed() >= PreviewStartWaitMs)
            break;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    f.linked = true;

    SetPreviewBkColor(ctx, iniNumber(ReadIni(dir, Kobal, Section, "BKColor")));
    SetPreviewTextureSet(ctx, iniNumber(ReadIni(dir, Kobal, Section, "TextureSet")));
    PreviewCommand(ctx, 117, 1, iniNumber(ReadIni(dir, Kobal, Section, "Size2Poly")), 0, 0);
    PreviewCommand(ctx, 111, 1, iniNumber(ReadIni(dir, Kobal, Section, "Line/Poly")), 0, 0);
    PreviewCommand(ctx, 118, 1, iniNumber(ReadIni(dir, Kobal, Section, "CullFace")), 0, 0);
    PreviewCommand(ctx, 119, 1, iniNumber(ReadIni(dir, Kobal, Section, "Color")), 0, 0);
}

void StopPreview(SupportContext& ctx)
{
    auto& f = form(ctx);
    if (!f.linked)
        return;
    PreviewCommand(ctx, 101, 0, 0, 0, 0);
    f.linked = false;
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
