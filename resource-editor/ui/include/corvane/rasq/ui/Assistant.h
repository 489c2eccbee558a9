#pragma once
// The assistant dispatcher: runs the chain of pages and steps of every file and element
// operation through the one screen code AssistScreen. The screen table and the pages' button
// transitions are data; the pages and steps themselves are supplied by an AssistantPages object
// (the explorer's), so the dispatcher is tested with scripted pages.
#include "corvane/rasq/ui/RasqProgram.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace corvane::rasq::ui {

enum class ScreenStep
{
    End,
    Welcome,
    OpenMode,
    OpenFile,     // the OpenRasq page with the entry's pattern
    Templates,    // CheckTemplates, then the NewRasq page
    NewDest,      // NewHDest page
    SaveTmplPage, // SaveTmpl page
    Parse,        // InitRasq of the current file
    Extract,      // Rasq_ExtractFile of the current element
    Add,          // AssistAdd
    Delete,       // AssistDelete
    CreateFromTemplate,
    SaveTemplate,
    ChooseExtract, // HMExtract page
    ChooseAdd,     // HMAdd page
    ConfirmDelete, // HMDelete page
    Assign,
    Import,
};

struct ScreenEntry
{
    std::int16_t code;
    ScreenStep step;
    const char* pattern; // the file page's pattern
    std::int16_t next;   // a step that succeeds orders this code (0: the step orders itself)
    bool needsOpenFile;  // does nothing while no file is current
};

std::span<const ScreenEntry> screenTable();
// The entry of a code, or nullopt for an invalid code.
std::optional<ScreenEntry> screenEntry(std::int16_t code);

// The page buttons and what they order.
enum class PageEvent
{
    Next,
    Finish,
    Back,
    Cancel,
};
enum class PageChoice
{
    None,
    OpenExisting, // Welcome: "Open an existing HAM/HXM file"
    CreateNew,    // Welcome: "Create a new V-HAM/HXM file"
    OpenGameHam,  // Welcome: "Open the main DESCENT2.HAM file"
    BareFile,     // GetOpenMode Option1
    Archive,      // GetOpenMode Option2
};
struct PageTransition
{
    std::int16_t page;
    PageEvent event;
    PageChoice choice;
    std::int16_t to;
};
std::span<const PageTransition> pageTransitions();
// The code a page orders for a button (and option); 0 when the table has no such line.
std::int16_t pageTransition(std::int16_t page, PageEvent event,
                            PageChoice choice = PageChoice::None);

// What runs behind the screen codes. The explorer supplies the windows; the steps of other
// windows (templates, element pages) answer with the library's "not yet implemented" box until
// those windows exist.
class AssistantPages
{
public:
    explicit AssistantPages(support::SupportContext& support) : support_(support) {}
    virtual ~AssistantPages() = default;
    // Pages that set AssistScreen themselves.
    virtual void showWelcome() = 0;
    virtual void showOpenMode() = 0;
    virtual void showOpenFile(const std::string& pattern) = 0;
    virtual void checkTemplates();
    virtual void showNewDest();
    virtual void showSaveTemplate();
    virtual void createFromTemplate();
    virtual void saveTemplate();
    // Steps whose result the dispatcher turns into the next code.
    virtual bool assistAdd();
    virtual bool assistDelete();
    virtual bool assistExtract();
    virtual std::string assistChooseAdd();
    virtual bool assistConfirmDelete();
    virtual void assistAssign();
    virtual void assistImport();

protected:
    support::SupportContext& support_;
};

// Runs the assistant from start until code 0. An invalid code ends the program with the
// "Internal error" box. A parse that refuses the file entered last puts the file table back as
// it was before.
void RunAssistant(RasqProgram& program, AssistantPages& pages, std::int16_t start);

} // namespace corvane::rasq::ui
