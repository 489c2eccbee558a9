#pragma once
// A fresh support context for each test, the suite laid out on the sandbox's drive C, and the
// program end turned into an exception the test can catch.
#include "corvane/platform/Dialogs.h"
#include "corvane/support/Startup.h"
#include "corvane/support/SupportContext.h"
#include "corvane/testing/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace corvane::testing {

struct ProgramEnded
{
    int code;
};

class SupportTest : public ::testing::Test
{
protected:
    SupportTest() : responder([](const std::string& message) { ADD_FAILURE() << message; })
    {
        ctx.programEnd = [](int code) { throw ProgramEnded{code}; };
        // Drive C starts empty, and the drives are the defaults, even when several tests share
        // one process.
        std::filesystem::remove(sandboxRoot() / "drives.ini");
        std::filesystem::remove_all(driveC());
        driveC();
    }

    // The host path of a Windows path on drive C ("KOBAL\kobal.ini").
    static std::filesystem::path onC(const std::string& relative)
    {
        std::string p = relative;
        for (char& ch : p)
            if (ch == '\\')
                ch = '/';
        return driveC() / p;
    }

    // Tahoma from the system's fonts-wine package into a folder of drive C; false when the
    // package is not installed.
    static bool copyTahoma(const std::string& relativeDir, bool bold = true)
    {
        const std::filesystem::path source = "/usr/share/wine/fonts";
        if (!std::filesystem::exists(source / "tahoma.ttf"))
            return false;
        std::filesystem::create_directories(onC(relativeDir));
        std::filesystem::copy_file(source / "tahoma.ttf", onC(relativeDir) / "tahoma.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        if (bold && std::filesystem::exists(source / "tahomabd.ttf"))
            std::filesystem::copy_file(source / "tahomabd.ttf", onC(relativeDir) / "tahomabd.ttf",
                                       std::filesystem::copy_options::overwrite_existing);
        return true;
    }

    platform::ScriptedResponder responder;
    // The program's context: fresh library values, the end above, no preview link.
    support::SupportContext ctx;
};

} // namespace corvane::testing
