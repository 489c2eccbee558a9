#pragma once
// The support library's program-wide values, one per running program and passed by reference:
// the library values, the way the program ends and the preview link. Tests make a fresh one.
#include "corvane/support/LibraryValues.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace corvane::support {

// Ends the program with the code; must not return. Empty: the process ends at once.
using ProgramEnd = std::function<void(int exitCode)>;

class KobalEMsg;

// The preview link's channel and started quib (PreviewLink.cpp); owned here, known there.
struct PreviewLinkState;

struct SupportContext
{
    SupportContext() = default;
    SupportContext(const SupportContext&) = delete;
    SupportContext& operator=(const SupportContext&) = delete;
    SupportContext(SupportContext&&) = default;
    SupportContext& operator=(SupportContext&&) = default;

    LibraryValues lib;
    ProgramEnd programEnd;
    // The error box on screen: the next one closes it, one error is shown at a time.
    QPointer<QObject> errorBox;
    // A program whose error box differs from the library's adds its own load step; it runs after
    // the library's load on every box ShowError and FatalError show.
    std::function<void(KobalEMsg& box)> errorBoxLoad;
    std::unique_ptr<PreviewLinkState, void (*)(PreviewLinkState*)> previewLink{nullptr, nullptr};
};

} // namespace corvane::support
