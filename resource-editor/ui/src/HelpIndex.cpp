#include "corvane/rasq/ui/HelpIndex.h"

#include "corvane/platform/Paths.h"
#include "corvane/rasq/RasqState.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"

#include <algorithm>
#include <filesystem>

namespace corvane::rasq::ui {

namespace fs = std::filesystem;

std::vector<HelpTopic> ReadHelpIndex(const std::string& helpDir)
{
    std::vector<HelpTopic> topics;
    const std::string dir = support::AddBackslash(helpDir);
    if (!support::FileExists(dir + IndexFile))
        return topics;
    const int count = support::CountSectionEntries(dir, IndexFile, "Index");
    std::array<int, MaxTopicLevel + 1> parents{};
    parents.fill(-1);
    for (int n = 1; n <= count; ++n) {
        support::FieldList f;
        support::SplitList(support::GetSectionEntry(dir, IndexFile, "Index", n), f);
        const long long level = support::leadingInteger(f[1]);
        if (level < 0 || level > MaxTopicLevel)
            continue;
        const int lvl = static_cast<int>(level);
        const int parent = lvl == 0 ? -1 : parents[static_cast<std::size_t>(lvl - 1)];
        if (lvl > 0 && parent < 0)
            continue;
        HelpTopic t;
        t.key = "Item" + std::to_string(n);
        t.level = lvl;
        t.title = f[2];
        t.document = f[3];
        t.parent = parent;
        t.picture = support::IsFilled(t.document) ? Page : ClosedBook;
        if (parent >= 0 && topics[static_cast<std::size_t>(parent)].picture == Page)
            topics[static_cast<std::size_t>(parent)].picture = OpenBook;
        topics.push_back(std::move(t));
        parents[static_cast<std::size_t>(lvl)] = static_cast<int>(topics.size()) - 1;
        for (int i = lvl + 1; i <= MaxTopicLevel; ++i)
            parents[static_cast<std::size_t>(i)] = -1;
    }
    return topics;
}

std::string topicWindowsPath(const std::string& helpDir, std::string_view document)
{
    std::string path(document);
    std::replace(path.begin(), path.end(), '/', '\\');
    return support::AddBackslash(helpDir) + path;
}

namespace {

// Kinds of file the desktop opens as documents; anything else might run.
bool isDocumentName(std::string_view name)
{
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string ext = support::LowerLetters(name.substr(dot + 1));
    static const char* const Documents[] = {"htm",  "html", "txt", "png", "jpg",
                                            "jpeg", "gif",  "svg", "pdf"};
    return std::any_of(std::begin(Documents), std::end(Documents),
                       [&](const char* d) { return ext == d; });
}

} // namespace

TopicCheck checkTopic(const std::string& helpDir, std::string_view document, std::string* hostPath)
{
    std::string rel(document);
    std::replace(rel.begin(), rel.end(), '/', '\\');
    if (!support::IsFilled(rel) || rel.front() == '\\' || rel.find(':') != std::string::npos)
        return TopicCheck::Outside;
    for (std::size_t start = 0; start <= rel.size();) {
        const auto end = std::min(rel.find('\\', start), rel.size());
        if (rel.compare(start, end - start, "..") == 0)
            return TopicCheck::Outside;
        start = end + 1;
    }
    if (!isDocumentName(rel))
        return TopicCheck::NotDocument;
    const auto dirHost = platform::toHostPath(support::AddBackslash(helpDir));
    const auto fileHost = platform::toHostPath(topicWindowsPath(helpDir, rel));
    if (!dirHost || !fileHost)
        return TopicCheck::Outside;
    std::error_code ec;
    const auto base = fs::weakly_canonical(*dirHost, ec);
    if (ec)
        return TopicCheck::Outside;
    const auto file = fs::weakly_canonical(*fileHost, ec);
    if (ec)
        return TopicCheck::Outside;
    // Links inside the package must not lead out of it either.
    const auto [b, f] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (b != base.end() && !b->empty())
        return TopicCheck::Outside;
    if (!fs::is_regular_file(file, ec))
        return TopicCheck::Missing;
    if (hostPath)
        *hostPath = file.string();
    return TopicCheck::Ok;
}

bool isWebAddress(std::string_view address)
{
    const std::string lower = support::LowerLetters(address);
    const std::size_t schemeLength = lower.starts_with("http://")    ? 7
                                     : lower.starts_with("https://") ? 8
                                                                     : 0;
    return schemeLength > 0 && lower.size() > schemeLength &&
           std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 127; });
}

TypedKeys::Word TypedKeys::press(int keyCode)
{
    keys_.push_back(static_cast<char>(keyCode & 0xFF));
    while (keys_.size() > MaxKeys)
        keys_.erase(0, 1);
    const auto endsWith = [this](std::string_view word) {
        return keys_.size() >= word.size() &&
               support::LowerLetters(keys_.substr(keys_.size() - word.size())) == word;
    };
    if (endsWith("trebolink"))
        return Word::Trebolink;
    if (endsWith("parsek"))
        return Word::Parsek;
    return Word::None;
}

namespace {

std::string bookmarkIni(const support::SupportContext& ctx)
{
    return ctx.lib.ModuleKey + ".ini";
}

std::string bookmarkKey(int slot)
{
    return "Bookmark" + std::to_string(slot);
}

} // namespace

std::array<std::string, BookmarkSlots> readBookmarks(const support::SupportContext& ctx)
{
    std::array<std::string, BookmarkSlots> marks;
    for (int i = 1; i <= BookmarkSlots; ++i) {
        auto t = support::ReadIni(ctx.lib.ModuleDir, bookmarkIni(ctx), "Pathling", bookmarkKey(i));
        if (support::IsFilled(t))
            marks[static_cast<std::size_t>(i - 1)] = std::move(t);
    }
    return marks;
}

BookmarkMenu bookmarkMenu(const support::SupportContext& ctx, const std::string& currentTitle)
{
    BookmarkMenu m;
    const auto marks = readBookmarks(ctx);
    for (int i = 1; i <= BookmarkSlots; ++i) {
        const auto& t = marks[static_cast<std::size_t>(i - 1)];
        if (t.empty())
            continue;
        if (t == currentTitle) {
            m.deleteSlot = i;
            m.deleteCaption = "&Delete Bookmark (" + std::to_string(i) + ")";
        }
        m.items.push_back(
            {i, (i < 10 ? "&" + std::to_string(i) : std::string("1&0")) + ". " + t, t});
    }
    m.addEnabled = m.items.size() < static_cast<std::size_t>(BookmarkSlots);
    return m;
}

bool addBookmark(support::SupportContext& ctx, const std::string& title)
{
    const auto marks = readBookmarks(ctx);
    for (int i = 1; i <= BookmarkSlots; ++i) {
        if (marks[static_cast<std::size_t>(i - 1)].empty()) {
            support::WriteIni(ctx.lib.ModuleDir, bookmarkIni(ctx), "Pathling", bookmarkKey(i),
                              title);
            return true;
        }
    }
    support::ShowError(ctx, {"", "All slots full", "Could not add bookmark."});
    return false;
}

void deleteBookmark(const support::SupportContext& ctx, int slot)
{
    if (slot < 1 || slot > BookmarkSlots)
        return;
    support::WriteIni(ctx.lib.ModuleDir, bookmarkIni(ctx), "Pathling", bookmarkKey(slot), "n/a");
}

} // namespace corvane::rasq::ui
