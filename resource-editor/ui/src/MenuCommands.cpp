// The explorer's commands: the menus, the right-click and preview menus and the toolbar filled
// from the command table, and what each command does.
#include "MainFormShared.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TreeView.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/rasq/ui/AssistantPages.h"
#include "corvane/rasq/ui/ElementPages.h"
#include "corvane/rasq/ui/Launch.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/rasq/ui/PropertySheets.h"
#include "corvane/rasq/ui/RasqMainForm.h"
#include "corvane/support/About.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"

#include <QMenu>
#include <QMenuBar>

namespace corvane::rasq::ui {

namespace {

// The assistant's screen that asks before a Delete.
constexpr std::int16_t ConfirmDeleteScreen = 22;

void FillAboutCredits(support::About& about)
{
    static constexpr std::array<const char*, 19> Thanks = {
        "Everyone who sent a resource file that would not open",
        "The mission builders who tried the first versions",
        "The authors of the open-source Descent engine ports",
        "Those who wrote down the game's file formats",
        "The testers of the HOG archive support",
        "The testers of the element operations",
        "The testers of the field editor",
        "The testers of the templates",
        "Everyone who named the fields of ham.lst",
        "Everyone who named the game's elements in ham.dsc",
        "The builders of replacement robots",
        "The builders of level HXM files",
        "The builders of V-HAM files",
        "Everyone who reported a fault",
        "Everyone who asked for a feature",
        "The translators of the first-run texts",
        "The makers of the polygon-model editor",
        "The makers of the texturing viewer",
        "The Descent 2 community",
    };
    static constexpr support::AboutTexts Texts = {
        {{"Program: the Corvane team", "Pictures rendered by the Corvane team",
          "Field descriptions (ham.fmt, ham.lst, ham.dsc): the Corvane team",
          "Templates and demo data: the Corvane team", "Produced as part of the Corvane suite", "",
          "Element files (HMEL): a format of the Corvane suite"}},
        {{"Toolbar and tree pictures: drawn for Corvane", "Splash pictures: drawn for Corvane", "",
          "", "", "", "The game's images stay the property of their makers"}},
        {{{"TRELLON32 - to edit polygon models", "https://corvane.example.org/trellon32/"},
          {"GLIMRA32 - to texture your models easy", "https://corvane.example.org/glimra32/"},
          {"Tarvik - to manage robot informations", "https://tarvik.example.org/"}}},
        Thanks,
    };
    support::fillAbout(about, Texts);
}

} // namespace

using namespace mainform;

void RasqMainForm::createCommands()
{
    createActions();
    std::vector<platform::Command> commands(commandRows().begin(), commandRows().end());
    for (int i = 0; i < CommandCount; ++i) {
        auto& c = commands[static_cast<std::size_t>(i)];
        const auto which = static_cast<Cmd>(i);
        if (governedBySelection(which))
            c.enabled = [this, which] { return states_.enabledOf(which); };
        if (which == Cmd::ElementAddInsert)
            c.visible = [this] { return insertVisible_; };
        c.action = actions_[static_cast<std::size_t>(i)];
    }
    // The preview menu's items carry their check marks as ISOInitMenu last read them.
    for (std::size_t i = 0; i < PreviewFlagItems.size(); ++i)
        commands.push_back({.id = PreviewFlagItems[i].name,
                            .caption = PreviewFlagItems[i].caption,
                            .checked = [this, i] { return previewMarks_.flags[i]; },
                            .action = [this, i] { MenuISOFlag_Click(i); }});
    for (int i = 0; i < static_cast<int>(PreviewBackgrounds.size()); ++i)
        commands.push_back(
            {.id = platform::arrayName("MenuISOBKColor", i),
             .caption = PreviewBackgrounds[static_cast<std::size_t>(i)],
             .checked = [this, i] { return previewMarks_.background == i; },
             .action = [this, i] { MenuISOBKColor_Click(static_cast<std::int16_t>(i)); }});
    for (int i = 0; i < static_cast<int>(PreviewTextureSets.size()); ++i)
        commands.push_back(
            {.id = platform::arrayName("MenuISOTextureSet", i),
             .caption = PreviewTextureSets[static_cast<std::size_t>(i)],
             .checked = [this, i] { return previewMarks_.textureSet == i; },
             .action = [this, i] { MenuISOTextureSet_Click(static_cast<std::int16_t>(i)); }});
    commands_ = new platform::CommandTable(this, std::move(commands));

    using platform::item;
    using platform::menu;
    using platform::separator;
    using platform::Shown;
    using platform::twin;
    // The original's menus give these the access key of an item above on purpose.
    const auto sharingKey = [](Cmd c) {
        auto e = item(id(c));
        e.sharesAccessKey = true;
        return e;
    };
    const std::vector<platform::MenuEntry> file = {
        item(id(Cmd::FileNew)),      item(id(Cmd::FileOpen)),     item(id(Cmd::FileD2Ham)),
        item(id(Cmd::FileSaveTmpl)), separator("MenuFileBlank1"), item(id(Cmd::FileZezaZuda)),
        sharingKey(Cmd::FileVornel), separator("MenuFileBlank2"), item(id(Cmd::FileQuit))};
    const std::vector<platform::MenuEntry> element = {
        item(id(Cmd::ElementDetails)),
        item(id(Cmd::ElementAssign)),
        item(id(Cmd::ElementEdit)),
        item(id(Cmd::ElementMEdit)),
        item(id(Cmd::ElementExtract)),
        item(id(Cmd::ElementDelete)),
        menu(id(Cmd::ElementAddRoot), "&Add...",
             {item(id(Cmd::ElementAdd)), item(id(Cmd::ElementAddInsert)),
              item(id(Cmd::ElementAddReplace)), item(id(Cmd::ElementImport))})};
    const std::vector<platform::MenuEntry> extras = {
        item(id(Cmd::ExtrasRefresh)),  separator("MenuExtrasBlank0"), item(id(Cmd::ExtrasTrellon)),
        sharingKey(Cmd::ExtrasGlimra), item(id(Cmd::ExtrasQuib)),     separator("MenuExtrasBlank1"),
        item(id(Cmd::ExtrasOptions))};
    // Pathling Help, the manual, then the Internet pages above the About box's separator.
    const std::vector<platform::MenuEntry> help = {
        item(id(Cmd::HelpPathling)),
        item(id(Cmd::Manual)),
        separator("MenuHelpBlank2"),
        menu("MenuInternet", "Internet",
             {item(id(Cmd::InternetZezaZuda)), item(id(Cmd::InternetKbart)),
              separator("MenuInternetBlank2"), item(id(Cmd::InternetCorvane)),
              item(id(Cmd::InternetFaq)), item(id(Cmd::InternetBugs)),
              separator("MenuInternetBlank3"), item(id(Cmd::InternetOvnet)),
              separator("MenuInternetBlank1"), item(id(Cmd::InternetFanzor))}),
        separator("MenuHelpBlank1"),
        item(id(Cmd::HelpAbout))};

    // The right-click menu's twins show while their command is enabled; New and Open always,
    // the two outside editors while the selection is outside an archive's editors.
    const auto twinOf = [this](Cmd c, const char* name, const char* caption) {
        if (c == Cmd::FileZezaZuda || c == Cmd::FileVornel) {
            auto t = twin(name, id(c), caption);
            t.visible = [this] { return popupOutsideEditors_; };
            return t;
        }
        return twin(name, id(c), caption,
                    c == Cmd::FileNew || c == Cmd::FileOpen ? Shown::AsCommand
                                                            : Shown::WhileEnabled);
    };
    const auto anyShown = [this](std::initializer_list<Cmd> cs) {
        return [this, cs = std::vector<Cmd>(cs)] {
            for (Cmd c : cs) {
                if ((c == Cmd::FileZezaZuda || c == Cmd::FileVornel)
                        ? popupOutsideEditors_
                        : commandEnabled(c) && commandVisible(c))
                    return true;
            }
            return false;
        };
    };
    const std::vector<platform::MenuEntry> popup = {
        twinOf(Cmd::ElementDetails, "MenuRDetails", "Details"),
        twinOf(Cmd::ElementAssign, "MenuRAssign", "Assign"),
        twinOf(Cmd::ElementEdit, "MenuREdit", "Edit"),
        twinOf(Cmd::ElementExtract, "MenuRExtract", "Extract"),
        twinOf(Cmd::ElementDelete, "MenuRDelete", "Delete"),
        separator("MenuRBlank0", anyShown({Cmd::ElementAdd, Cmd::ElementAddInsert,
                                           Cmd::ElementAddReplace, Cmd::ElementImport})),
        twinOf(Cmd::ElementAdd, "MenuRAdd", "Add"),
        twinOf(Cmd::ElementAddInsert, "MenuRAddInsert", "Insert"),
        twinOf(Cmd::ElementAddReplace, "MenuRAddReplace", "Replace"),
        twinOf(Cmd::ElementImport, "MenuRImport", "Import"),
        separator("MenuRBlank1",
                  anyShown({Cmd::ElementDetails, Cmd::ElementEdit, Cmd::ElementExtract,
                            Cmd::ElementAdd, Cmd::ElementImport, Cmd::ExtrasQuib})),
        twinOf(Cmd::ExtrasTrellon, "MenuRTrellon", "Open in TRELLON32"),
        twinOf(Cmd::ExtrasGlimra, "MenuRGlimra", "Open in GLIMRA32"),
        twinOf(Cmd::ExtrasQuib, "MenuRQuib", "View in Quib"),
        twinOf(Cmd::FileZezaZuda, "MenuRZezaZuda", "Open in VEVEDOZI/VAZ"),
        twinOf(Cmd::FileVornel, "MenuRVornel", "Open in Vornel"),
        separator("MenuRBlank2", anyShown({Cmd::ExtrasQuib, Cmd::ExtrasTrellon, Cmd::FileZezaZuda,
                                           Cmd::FileVornel})),
        twinOf(Cmd::FileNew, "MenuRNew", "New file"),
        twinOf(Cmd::FileOpen, "MenuROpen", "Open"),
    };

    std::vector<platform::MenuEntry> flags, backgrounds, textureSets;
    for (const auto& f : PreviewFlagItems)
        flags.push_back(item(f.name));
    for (int i = 0; i < static_cast<int>(PreviewBackgrounds.size()); ++i)
        backgrounds.push_back(item(platform::arrayName("MenuISOBKColor", i)));
    for (int i = 0; i < static_cast<int>(PreviewTextureSets.size()); ++i)
        textureSets.push_back(item(platform::arrayName("MenuISOTextureSet", i)));
    auto preview = flags;
    preview.push_back(separator("mnuSeparator2"));
    preview.push_back(menu("mnuBGColor", "Background", backgrounds));
    preview.push_back(separator("mnuSeparator"));
    preview.push_back(menu("MenuISOPallette", "Pallette", textureSets));

    commands_->fillMenuBar(
        *menuBar(), {menu("MenuFile", "&File", file), menu("MenuElement", "&Element", element),
                     menu("MenuExtras", "E&xtras", extras), menu("MenuHelp", "&Help", help),
                     platform::hiddenMenu("MenuR", "RightClick", popup),
                     platform::hiddenMenu("ISO_Color", "ISO Color", preview)});
    MenuR = commands_->menu("MenuR");

    for (const auto& t : toolbarTable())
        HIcons->bindCommand(t.index, *commands_, id(t.command));
    // A menu item's quick help is for while the item is under the mouse.
    for (QAction* top : menuBar()->actions())
        if (QMenu* m = top->menu())
            connect(m, &QMenu::aboutToHide, this, [this] {
                if (!Busy)
                    ProgressEnd();
            });
    menuBar()->installEventFilter(this);
    connect(commands_, &platform::CommandTable::quickHelp, this, [this](const QString& text) {
        if (!text.isEmpty())
            MainStatus->setText(1, text);
    });
}

bool RasqMainForm::commandEnabled(Cmd c) const
{
    return commands_->isEnabled(id(c));
}

bool RasqMainForm::commandVisible(Cmd c) const
{
    return commands_->isVisible(id(c));
}

void RasqMainForm::HIcon_Click(int index)
{
    if (index < 0 || index > 14)
        return;
    commands_->run(id(toolbarTable()[static_cast<std::size_t>(index)].command));
}

void RasqMainForm::afterFieldEditor()
{
    // The editor may have written the element (a new replacement number, a name's field): the
    // file is parsed again and the tree's counts, the list and the preview lines show it.
    const std::int16_t element = program_.state().CurrentElement;
    assistantCommand("", 10, true);
    if (element >= 0 && element < listItems->count()) {
        HAM_Elements->selectRow(element);
        HAM_Elements_ItemClick();
    }
}

void RasqMainForm::assistantCommand(const char* status, std::int16_t screen, bool rebuildList)
{
    if (*status)
        ProgressStart(status);
    const auto readAgain = program_.state().ReadAgain;
    const ShownPlace place = shownPlace();
    elementDeleted_ = false;
    Assistent(screen);
    // A file read again after a refusal was shown anew by Assistent.
    if (rebuildList && program_.state().ReadAgain == readAgain) {
        // A Delete that was cancelled or refused left the file as it was: the element the user
        // chose stays chosen, as after a re-read.
        if (screen == ConfirmDeleteScreen && !elementDeleted_) {
            showAgain(place);
            ProgressEnd();
            return;
        }
        // Add and Import also run from a file's block list, which is then shown again.
        if (program_.state().CurrentBlock == CodeFile) {
            listItems->clear();
            HAM_Elements->hide();
            ListFileBlocks();
            HAM_Elements->show();
        } else {
            rebuildElementList();
        }
    }
    ProgressEnd();
}

void RasqMainForm::createActions()
{
    // Replacing, options, help and the other windows of their own go to the seam.
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const auto c = static_cast<Cmd>(i);
        actions_[i] = [this, c] { seams.otherCommand(*this, c); };
    }
    const auto on = [this](Cmd c, std::function<void()> action) {
        actions_[static_cast<std::size_t>(c)] = std::move(action);
    };
    on(Cmd::FileNew, [this] { assistantCommand("", 6, false); });
    on(Cmd::FileOpen, [this] { assistantCommand("", 2, false); });
    on(Cmd::FileD2Ham, [this] { MenuFileD2HAM_Click(); });
    on(Cmd::FileSaveTmpl, [this] {
        // A template is made of the open file; with none open there is nothing to save.
        if (program_.state().currentFile())
            assistantCommand("", 9, false);
    });
    on(Cmd::FileQuit, [this] { MenuFileQuit_Click(); });
    on(Cmd::FileZezaZuda, [this] { MenuFileZezaZuda_Click(*this); });
    on(Cmd::FileVornel, [this] { MenuFileVornel_Click(*this); });
    on(Cmd::ElementDetails, [this] {
        MenuElementDetails_Click();
        ProgressEnd();
    });
    on(Cmd::ElementEdit, [this] { seams.editElement(*this); });
    on(Cmd::ElementExtract, [this] { assistantCommand("Extracting", 20, false); });
    on(Cmd::ElementDelete, [this] { assistantCommand("Deleting", ConfirmDeleteScreen, true); });
    on(Cmd::ElementAssign, [this] { assistantCommand("Preparing assign dialog", 23, true); });
    on(Cmd::ElementAdd, [this] {
        program_.state().InsertIndex = -1;
        assistantCommand("Adding", 21, true);
    });
    on(Cmd::ElementAddInsert, [this] {
        program_.state().InsertIndex = insertPosition_;
        assistantCommand("Adding", 21, true);
    });
    on(Cmd::ElementAddReplace, [this] { MenuElementAddReplace_Click(); });
    on(Cmd::ElementImport, [this] {
        if (program_.gameHamFound())
            assistantCommand("Importing", 24, true);
    });
    on(Cmd::ElementAddRoot, [this] {
        auto* b = HIcon[6];
        if (auto* m = commands_->menu("MenuElementAddRoot"))
            m->popup(b->mapToGlobal(QPoint(b->width() + 2, -2)));
    });
    on(Cmd::ExtrasRefresh, [this] { MenuExtrasRefresh_Click(); });
    on(Cmd::ExtrasTrellon, [this] { LaunchModule(*this, "TRELLON32", "Corvane TRELLON32"); });
    on(Cmd::ExtrasGlimra, [this] { LaunchModule(*this, "GLIMRA32", "Corvane GLIMRA32"); });
    on(Cmd::ExtrasQuib, [this] { MenuExtrasQuib_Click(*this); });
    on(Cmd::Manual, [this] { MenuManual_Click(*this); });
    for (const auto& page : webPages())
        on(page.command, [this, address = page.address] {
            ProgressStart("Launching browser");
            support::OpenDocument(address);
            ProgressEnd();
        });
    on(Cmd::HelpAbout, [this] {
        support::ShowAbout(program_.context, FillAboutCredits, this);
        ProgressEnd();
    });
    on(Cmd::LevelUp, [this] {
        // A block's elements and an HXM's analysis lists go up to the file's blocks; only the
        // file's blocks go up to the archive's files (the command is off where there are none).
        program_.TreeLevel = program_.TreeLevel == CodeFile ? CodeHog : CodeFile;
        UpdateCommands(program_.SelectionKind, program_.state().CurrentElement);
        HAM_Blocks_NodeClick(HAM_Blocks->selectedKey().toStdString());
    });
    for (Cmd c : {Cmd::ViewLargeIcons, Cmd::ViewSmallIcons, Cmd::ViewList, Cmd::ViewDetails})
        on(c,
           [this, c] { setListView(static_cast<int>(c) - static_cast<int>(Cmd::ViewLargeIcons)); });
}

bool RasqMainForm::runCommand(Cmd c)
{
    actions_[static_cast<std::size_t>(c)]();
    return true;
}

void RasqMainForm::MenuElementDetails_Click()
{
    auto& s = program_.state();
    const auto& kind = program_.SelectionKind;
    std::string name;
    PropertySheet sheet;
    if (kind == "File") {
        name = "PropRasqFile";
        sheet = fileSheet(s);
    } else if (kind == "Block") {
        name = "PropRasqBlock";
        sheet = blockSheet(s, s.CurrentElement);
    } else if (kind == "Element") {
        name = "PropRasqElement";
        sheet = elementSheet(s, s.CurrentBlock, s.CurrentElement);
    } else {
        return;
    }
    PropRasqSheet window(name, sheet, program_.SelectionPicture, this);
    platform::dialogs().execWindow(&window, name);
}

void RasqMainForm::MenuFileD2HAM_Click()
{
    const auto& descDir = program_.context.lib.DescDir;
    if (!program_.gameHamFound())
        return;
    program_.enterFile(descDir, "DESCENT2.HAM");
    Assistent(10);
    ProgressEnd();
}

void RasqMainForm::MenuExtrasRefresh_Click()
{
    MarkViewButton();
    ClearIconHover();
    support::StopPreview(program_.context);
    support::SavePosition(program_.context, this, PositionKey);
    support::RestorePosition(program_.context, this, PositionKey);
    support::StartPreview(program_.context, previewHandle());
    // With no file open the parse is skipped and only the tree is rebuilt; the list and the strip
    // follow the new parse, with the same node and row where they are still there.
    const ShownPlace place = shownPlace();
    Assistent(10);
    showAgain(place);
}

void RasqMainForm::MenuFileQuit_Click()
{
    close();
}

void RasqMainForm::MenuElementAddReplace_Click()
{
    auto& s = program_.state();
    ProgressStart("Replacing");
    s.ElementFilePath = AssistChooseAdd(program_, this);
    const ShownPlace place = shownPlace();
    const auto readAgain = s.ReadAgain;
    if (support::IsFilled(s.ElementFilePath))
        ReplaceCurrentElement(program_, s.ElementFilePath);
    if (s.ReadAgain != readAgain) {
        showFileAgain(place);
        ProgressEnd();
        return;
    }
    rebuildElementList();
}

} // namespace corvane::rasq::ui
