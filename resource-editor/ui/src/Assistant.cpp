#include "corvane/rasq/ui/Assistant.h"

#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Parser.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"

namespace corvane::rasq::ui {

namespace {

// The columns are code, step, file pattern, next code and needsOpenFile. The next code counts only
// after a step reports success: 21 picks a file, 12 adds it and 10 parses the file again. A code
// without a row, such as 5 or 8, is a fatal error in RunAssistant, so a new target in Transitions
// needs a row here too.
constexpr ScreenEntry Screens[] = {
    {0, ScreenStep::End, "", 0, false},
    {1, ScreenStep::Welcome, "", 0, false},
    {2, ScreenStep::OpenMode, "", 0, false},
    {3, ScreenStep::OpenFile, "*.hxm;*.ham", 0, false},
    {4, ScreenStep::OpenFile, "*.hog", 0, false},
    {6, ScreenStep::Templates, "", 0, false},
    {7, ScreenStep::NewDest, "", 0, false},
    {9, ScreenStep::SaveTmplPage, "", 0, false},
    {10, ScreenStep::Parse, "", 0, true},
    {11, ScreenStep::Extract, "", 0, true},
    {12, ScreenStep::Add, "", 10, true},
    {13, ScreenStep::Delete, "", 10, true},
    {14, ScreenStep::CreateFromTemplate, "", 0, false},
    {15, ScreenStep::SaveTemplate, "", 0, false},
    {20, ScreenStep::ChooseExtract, "", 11, false},
    {21, ScreenStep::ChooseAdd, "", 12, false},
    {22, ScreenStep::ConfirmDelete, "", 13, false},
    {23, ScreenStep::Assign, "", 0, false},
    {24, ScreenStep::Import, "", 0, false},
};

// A row matches only if page, event and choice all agree, so a page must order with exactly the
// choice listed here. Pages 6, 7 and 9 have no Cancel row and need none, because a missing row
// also yields 0.
constexpr PageTransition Transitions[] = {
    {1, PageEvent::Next, PageChoice::OpenExisting, 2},
    {1, PageEvent::Finish, PageChoice::OpenGameHam, 10},
    {1, PageEvent::Next, PageChoice::CreateNew, 6},
    {1, PageEvent::Cancel, PageChoice::None, 0},
    {2, PageEvent::Next, PageChoice::BareFile, 3},
    {2, PageEvent::Next, PageChoice::Archive, 4},
    {2, PageEvent::Back, PageChoice::None, 1},
    {2, PageEvent::Cancel, PageChoice::None, 0},
    {3, PageEvent::Finish, PageChoice::None, 10},
    {3, PageEvent::Back, PageChoice::None, 2},
    {3, PageEvent::Cancel, PageChoice::None, 0},
    {4, PageEvent::Finish, PageChoice::None, 10},
    {4, PageEvent::Back, PageChoice::None, 2},
    {4, PageEvent::Cancel, PageChoice::None, 0},
    {6, PageEvent::Next, PageChoice::None, 7},
    {6, PageEvent::Back, PageChoice::None, 1},
    {7, PageEvent::Finish, PageChoice::None, 14},
    {7, PageEvent::Back, PageChoice::None, 6},
    {9, PageEvent::Next, PageChoice::None, 15},
};

} // namespace

std::span<const ScreenEntry> screenTable()
{
    return Screens;
}

std::optional<ScreenEntry> screenEntry(std::int16_t code)
{
    for (const auto& e : Screens)
        if (e.code == code)
            return e;
    return std::nullopt;
}

std::span<const PageTransition> pageTransitions()
{
    return Transitions;
}

// Searches the rows in order: page 2 with Next and Archive gives 4, the open page for *.hog files.
// The same page and event without a choice matches nothing and gives 0, which ends the assistant
// without any message.
std::int16_t pageTransition(std::int16_t page, PageEvent event, PageChoice choice)
{
    for (const auto& t : Transitions)
        if (t.page == page && t.event == event && t.choice == choice)
            return t.to;
    return 0;
}

// The steps of windows that are not there yet say so and order nothing.
void AssistantPages::checkTemplates()
{
    support::NotImplemented(support_);
}
void AssistantPages::showNewDest()
{
    support::NotImplemented(support_);
}
void AssistantPages::showSaveTemplate()
{
    support::NotImplemented(support_);
}
void AssistantPages::createFromTemplate()
{
    support::NotImplemented(support_);
}
void AssistantPages::saveTemplate()
{
    support::NotImplemented(support_);
}
bool AssistantPages::assistAdd()
{
    support::NotImplemented(support_);
    // False keeps orderNext from setting code 10, so nothing is parsed again after an add that did
    // not happen.
    return false;
}
bool AssistantPages::assistDelete()
{
    support::NotImplemented(support_);
    return false;
}
bool AssistantPages::assistExtract()
{
    support::NotImplemented(support_);
    return false;
}
std::string AssistantPages::assistChooseAdd()
{
    support::NotImplemented(support_);
    return {};
}
bool AssistantPages::assistConfirmDelete()
{
    support::NotImplemented(support_);
    return false;
}
void AssistantPages::assistAssign()
{
    support::NotImplemented(support_);
}
void AssistantPages::assistImport()
{
    support::NotImplemented(support_);
}

// Returns only when a round takes out code 0. The start code may be any row of Screens, so a menu
// command can enter in the middle, for example at 22 to confirm and then delete.
void RunAssistant(RasqProgram& program, AssistantPages& pages, std::int16_t start)
{
    auto& s = program.state();
    s.AssistScreen = start;
    for (;;) {
        const std::int16_t c = s.AssistScreen;
        // Cleared before the step runs, so a page that closes without ordering anything ends the
        // assistant. Without this the same screen would come up again and again.
        s.AssistScreen = 0;
        const auto entry = screenEntry(c);
        if (!entry) {
            support::FatalError(program.context, {"SYS0001", "Internal error",
                                                  "Internal Error: Unknown assistent screen " +
                                                      std::to_string(c) + " ordered."});
        }
        // AssistScreen is already 0 here, so the next round reaches End, which also drops the
        // remembered file table.
        if (entry->needsOpenFile && !s.currentFile())
            continue; // nothing is open: the step has nothing to act on and the chain ends
        // On failure the code stays 0 and the chain stops; on success the row decides, as 22 leads
        // to 13.
        const auto orderNext = [&](bool ok) {
            if (ok)
                s.AssistScreen = entry->next;
        };
        switch (entry->step) {
        case ScreenStep::End:
            // The remembered table belongs to this run only; kept longer, a later refused parse
            // could bring back an outdated one.
            program.forgetFileTable();
            return;
        case ScreenStep::Welcome:
            pages.showWelcome();
            break;
        case ScreenStep::OpenMode:
            pages.showOpenMode();
            break;
        case ScreenStep::OpenFile:
            pages.showOpenFile(entry->pattern);
            break;
        case ScreenStep::Templates:
            pages.checkTemplates();
            break;
        case ScreenStep::NewDest:
            pages.showNewDest();
            break;
        case ScreenStep::SaveTmplPage:
            pages.showSaveTemplate();
            break;
        case ScreenStep::Parse:
            // Code 1 after this call is the sign of a refusal, which can be told apart only
            // because the code was cleared before the step. The next round then shows the Welcome
            // page, with the earlier table back in place.
            InitRasq(s, *s.currentFile());
            // A refused file (the parser said why) leaves what was open before.
            if (s.AssistScreen == 1)
                program.restoreFileTable();
            else
                program.forgetFileTable();
            break;
        case ScreenStep::Extract:
            Rasq_ExtractFile(s, *s.currentFile(), s.CurrentBlock, s.CurrentElement,
                             s.ElementFilePath);
            break;
        case ScreenStep::Add:
            orderNext(pages.assistAdd());
            break;
        case ScreenStep::Delete:
            orderNext(pages.assistDelete());
            break;
        case ScreenStep::CreateFromTemplate:
            pages.createFromTemplate();
            break;
        case ScreenStep::SaveTemplate:
            pages.saveTemplate();
            break;
        case ScreenStep::ChooseExtract:
            orderNext(pages.assistExtract());
            break;
        case ScreenStep::ChooseAdd:
            // The path goes into the state because the add step follows in a later round, as code
            // 12, and gets no arguments.
            s.ElementFilePath = pages.assistChooseAdd();
            orderNext(support::IsFilled(s.ElementFilePath));
            break;
        case ScreenStep::ConfirmDelete:
            orderNext(pages.assistConfirmDelete());
            break;
        case ScreenStep::Assign:
            pages.assistAssign();
            break;
        case ScreenStep::Import:
            pages.assistImport();
            break;
        }
    }
}

} // namespace corvane::rasq::ui
