#pragma once
// A sandbox root of the benchmark's own (CORVANE_ROOT), removed when the object goes.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace corvane::bench {

struct BenchSandbox
{
    std::filesystem::path root;

    BenchSandbox()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        ::setenv("CORVANE_ROOT", root.c_str(), 1);
    }
    ~BenchSandbox()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    BenchSandbox(const BenchSandbox&) = delete;
    BenchSandbox& operator=(const BenchSandbox&) = delete;
};

} // namespace corvane::bench
