// The preview's command line on hostile text.
#include "FuzzSupport.h"

#include "corvane/preview/CommandLine.h"

using namespace corvane::preview;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = corvane::fuzz::text(data, size);
    const QuibCommandLine line = parseCommandLine(text);
    if (line.fields < 0 || line.fields > 6 || line.CmdLineName.size() > text.size())
        std::abort();
    long long values[5] = {};
    const int read = scanIntegers(text, values, 5);
    if (read < 0 || read > 5)
        std::abort();
    return 0;
}
