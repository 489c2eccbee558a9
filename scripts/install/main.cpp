// corvane-install --root DIR --bin DIR --resources DIR [--no-demo]
// corvane-install --root DIR --main-program
#include "SandboxInstaller.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    corvane::install::InstallOptions options;
    bool printMain = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "corvane-install: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--root")
            options.root = value();
        else if (a == "--bin")
            options.binDir = value();
        else if (a == "--resources")
            options.resources = value();
        else if (a == "--fonts")
            options.fontDir = value();
        else if (a == "--no-demo")
            options.demo = false;
        else if (a == "--main-program")
            printMain = true;
        else {
            std::cerr << "corvane-install: unknown argument " << a << "\n";
            return 2;
        }
    }
    if (options.root.empty()) {
        std::cerr << "corvane-install: --root is required\n";
        return 2;
    }
    // The platform layer finds the sandbox through the environment.
    setenv("CORVANE_ROOT", options.root.c_str(), 1);

    if (printMain) {
        const auto program = corvane::install::mainProgram(options.root);
        if (program.empty()) {
            std::cerr << "corvane-install: no program is installed in " << options.root << "\n";
            return 1;
        }
        std::cout << program.string() << "\n";
        return 0;
    }
    const auto result = corvane::install::installSandbox(options);
    for (const auto& m : result.messages)
        std::cerr << "corvane-install: " << m << "\n";
    return result.ok ? 0 : 1;
}
