#pragma once
// The help package behind the help assistant: the outline of index.plx, the check that a
// topic's document lies inside the package and is a document, web addresses, the two typed
// words and the ten bookmarks. Plain code; the windows (Pathling.h) only wire it.
#include "corvane/support/SupportContext.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::rasq::ui {

inline constexpr const char* IndexFile = "index.plx";
inline constexpr int MaxTopicLevel = 7;

// Tree pictures of the topic index, 1-based as the image list holds them.
enum TopicPicture
{
    ClosedBook = 1, // no document
    OpenBook = 2,   // a document with sub-topics
    Page = 3,       // a document without sub-topics
};

struct HelpTopic
{
    std::string key; // "Item" + the entry's number
    int level = 0;
    std::string title;
    std::string document; // field 3 as written; not filled: a heading
    int parent = -1;      // index into the topic list, -1 top level
    int picture = ClosedBook;
};

// The topics of dir\index.plx in file order. A malformed entry (level above 7, below 0, or no
// parent at level - 1) is left out alone; the entries after it load as usual.
std::vector<HelpTopic> ReadHelpIndex(const std::string& helpDir);

// Where a topic's document lies: the help directory followed by the document with "\" as
// separators, as the "not found" box names it.
std::string topicWindowsPath(const std::string& helpDir, std::string_view document);

enum class TopicCheck
{
    Ok,
    Outside,     // absolute, a drive, "..", an address: not a file of the package
    NotDocument, // a kind of file that would run as a program
    Missing,
};
// Checks a topic's document; hostPath receives the file to open when it is Ok.
TopicCheck checkTopic(const std::string& helpDir, std::string_view document,
                      std::string* hostPath = nullptr);

// An http or https address without blanks or control characters.
bool isWebAddress(std::string_view address);

// The characters of the last key presses (at most 20) and the two words they may end with.
class TypedKeys
{
public:
    enum class Word
    {
        None,
        Trebolink,
        Parsek,
    };
    static constexpr std::size_t MaxKeys = 20;
    // keyCode: a Windows key code (a letter's capital, a digit, F1 = 112, ...).
    Word press(int keyCode);
    const std::string& text() const { return keys_; }

private:
    std::string keys_;
};

// The bookmarks of rasqed32.ini [Pathling] Bookmark1..Bookmark10.
inline constexpr int BookmarkSlots = 10;
std::array<std::string, BookmarkSlots>
readBookmarks(const support::SupportContext& ctx); // an empty text: a free slot

struct BookmarkMenu
{
    struct Item
    {
        int slot; // 1 to 10
        std::string caption;
        std::string title;
    };
    std::vector<Item> items;
    bool addEnabled = false;
    int deleteSlot = 0; // the slot that holds the current topic (the last one), 0 none
    std::string deleteCaption;
};
BookmarkMenu bookmarkMenu(const support::SupportContext& ctx, const std::string& currentTitle);
// Writes title into the lowest free slot; false (and the "All slots full" box) when none is free.
bool addBookmark(support::SupportContext& ctx, const std::string& title);
void deleteBookmark(const support::SupportContext& ctx, int slot);

} // namespace corvane::rasq::ui
