#pragma once
// The editor's way to the embedded model preview: the support library's preview link in the
// program, a recorder in the tests.
#include "corvane/support/SupportContext.h"

#include <cstdint>
#include <string>

namespace corvane::trellon::ui {

class PreviewPort
{
public:
    // ctx: the program's context; a port made without one (a test's) overrides every call.
    explicit PreviewPort(support::SupportContext* ctx = nullptr) : ctx_(ctx) {}
    virtual ~PreviewPort() = default;
    virtual void start(const std::string& ownerHandle);
    virtual void stop();
    virtual bool linked() const;
    virtual void command(std::int16_t command, std::int16_t o1, std::int16_t o2, std::int32_t o3,
                         std::int16_t o4);

private:
    support::SupportContext* ctx_;
};

// Preview commands the editor sends.
inline constexpr std::int16_t PreviewReload = 127;
inline constexpr std::int16_t PreviewTopmost = 500;
inline constexpr std::int16_t PreviewPlace = 501;

// The exchange files: the embedded preview's, and the stand-alone preview's.
inline constexpr const char* EmbeddedPreviewFile = "c:\\temppol4.pol";
inline constexpr const char* ViewerPreviewFile = "C:\\TEMPPOL2.POL";

} // namespace corvane::trellon::ui
