// The ini readers on hostile text: the platform's line-keeping document (and its one-pass
// find, which must agree with it), a write of every key and a read back, the support library's
// value and section-entry readers on the file, and the resource editor's reader of its data
// files.
#include "FuzzSupport.h"

#include "IniDocument.h"
#include "corvane/rasq/IniText.h"
#include "corvane/support/Procedures.h"

#include <cstdio>

using corvane::platform::detail::IniDocument;

namespace {

[[noreturn]] void fail(const char* what, const std::string& section, const std::string& key)
{
    std::fprintf(stderr, "%s: [%s] %s\n", what, section.c_str(), key.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = corvane::fuzz::text(data, size);
    IniDocument doc = IniDocument::parse(text);
    const auto rasq = corvane::rasq::IniText::parse(text);
    const auto sections = doc.sectionNames();
    const IniDocument reread = IniDocument::parse(doc.serialize());

    // A value to write: the input's last line, which holds no line end of its own.
    std::string_view written =
        text.substr(text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1);
    for (const auto& section : sections) {
        rasq.hasSection(section);
        for (const auto& key : doc.keys(section)) {
            const auto value = doc.value(section, key);
            if (!value)
                fail("a listed key has no value", section, key);
            if (IniDocument::find(text, section, key) != value)
                fail("find and the document disagree", section, key);
            if (reread.value(section, key) != value)
                fail("a value changes when the file is written and read", section, key);
            rasq.value(section, key);
        }
    }
    const std::string file =
        corvane::fuzz::writeScratch("fuzz.ini", corvane::fuzz::bytes(data, size)).string();
    for (const auto& section : sections) {
        const int entries = corvane::support::CountSectionEntries("", file, section);
        corvane::support::GetSectionEntry("", file, section, entries);
        for (const auto& key : doc.keys(section))
            corvane::support::ReadIni("", file, section, key);
    }

    for (const auto& section : sections)
        for (const auto& key : doc.keys(section)) {
            doc.setValue(section, key, written);
            if (IniDocument::parse(doc.serialize()).value(section, key) != std::string(written))
                fail("a written value reads back otherwise", section, key);
        }
    doc.setValue("Fuzz added", "Key", written);
    if (IniDocument::parse(doc.serialize()).value("Fuzz added", "Key") != std::string(written))
        fail("a value written into a new section reads back otherwise", "Fuzz added", "Key");
    for (const auto& section : sections)
        doc.remove(section, {});
    return 0;
}
