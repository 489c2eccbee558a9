#include "corvane/platform/Dialogs.h"

namespace corvane::platform {

namespace {
DialogService* installed = nullptr;
} // namespace

void setDialogService(DialogService* service)
{
    installed = service;
}

} // namespace corvane::platform
