#pragma once
// The one table of a window's commands. Each entry holds a command's id, caption with its access
// key, shortcut, picture, tooltip, quick-help line, enabled / checked / visible rules and action;
// menu bars (with hidden top-level menus), pop-up menus, toolbars and icon bars are filled from
// it, and refresh() brings every one of them up to date at once.
//
// Usage (in a window's constructor):
//
//   commands_ = new CommandTable(this, {
//       {.id = "MenuFileOpen", .caption = "&Open", .shortcut = "Ctrl+O", .picture = openPicture,
//        .tooltip = "Open file", .quickHelp = "Opens an existing file",
//        .action = [this] { openFile(); }},
//       {.id = "MenuElementEdit", .caption = "&Edit", .shortcut = "F11",
//        .enabled = [this] { return state_.SelectionKind == "Element"; },
//        .action = [this] { editElement(); }},
//       {.id = "MenuViewGrid", .caption = "&Grid", .checked = [this] { return state_.Grid; },
//        .action = [this] { state_.Grid = !state_.Grid; }},
//   });
//   commands_->fillMenuBar(*menuBar(), {
//       menu("MenuFile", "&File", {item("MenuFileOpen"), separator("MenuFileBlank1"), ...}),
//       // Never shown in the bar; popped up with commands_->popup("MenuR", globalPos).
//       hiddenMenu("MenuR", "RightClick", {twin("MenuREdit", "MenuElementEdit", "Edit",
//                                               Shown::WhileEnabled)}),
//   });
//   commands_->bind(*toolButton, "MenuFileOpen");  // any QAbstractButton; picture buttons of an
//                                                   // icon bar bind to action(id) (see below)
//   connect(commands_, &CommandTable::quickHelp, ...);  // hover text of items and bound controls
//   commands_->refresh();  // after every change of the state the rules read
//
// Rules are read by refresh(); a command without a rule keeps the state last given by
// setEnabled / setVisible / setChecked (enabled and visible at first unless startsEnabled /
// startsVisible say otherwise). Every command run through the table is followed by a refresh.
// A shortcut works while its command is visible and enabled, whether or not its menu is shown.
//
// Any button-like control can show a command: each command is a QAction (action(id)); a control
// follows it with followAction() and triggers it with QAction::trigger() (which does nothing
// while the command is disabled) and reports hovering with QAction::hover(). The picture's
// QIcon::Disabled mode is the disabled look, its QIcon::On state the checked (latched) look.
#include <QIcon>
#include <QObject>
#include <QPoint>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace corvane::platform {

using Rule = std::function<bool()>;

struct Command
{
    std::string id{};       // object name of the command's action, the window's control name
    std::string caption{};  // "&" marks the access key, "&&" shows one "&"; kept exactly
    std::string shortcut{}; // "Ctrl+O", "F3", "Shift+Ctrl+F1"; empty: none
    QIcon picture{};        // toolbar / icon-bar picture
    std::string tooltip{};
    std::string quickHelp{};        // the status-bar line shown while the pointer rests on it
    Rule enabled{};                 // empty: the state given by setEnabled
    Rule checked{};                 // given: the command is checkable
    Rule visible{};                 // empty: the state given by setVisible
    std::function<void()> action{}; // empty: the command has no handler
    bool startsEnabled = true;
    bool startsVisible = true;
    bool checkable = false; // checkable without a rule: setChecked and triggering change it
};

// How a menu entry's visibility is decided.
enum class Shown
{
    AsCommand,    // as its command's visible state (a separator: always, or its own rule)
    WhileEnabled, // exactly while its command is enabled and visible (pop-up twins)
    Never,        // a hidden top-level menu, or an entry nothing shows
};

// One line of a menu, or a menu of a menu bar.
struct MenuEntry
{
    enum class Kind
    {
        Command,
        Separator,
        Menu,
    };
    Kind kind = Kind::Command;
    std::string name{}; // object name: the command id, a twin's or separator's or menu's own name
    std::string command{}; // the command shown (a menu: optional, the command whose state it takes)
    std::string caption{}; // own caption (twin, menu); empty: the command's
    Shown shown = Shown::AsCommand;
    Rule visible{};                   // own visibility rule (twin, separator); overrides `shown`
    Rule enabled{};                   // own enabled rule (twin); empty: the command's
    bool sharesAccessKey = false;     // a duplicate access key the window has on purpose
    std::vector<MenuEntry> entries{}; // a menu's lines
};

// The command's own action as a menu line.
MenuEntry item(std::string commandId);
// A second menu line of a command under a name and caption of its own (no shortcut shown).
MenuEntry twin(std::string name, std::string commandId, std::string caption,
               Shown shown = Shown::AsCommand);
MenuEntry separator(std::string name = {}, Rule visible = {});
// A menu; when the table has a command of the same name, the menu's entry in its parent takes
// that command's enabled and visible state (and its caption when `caption` is empty).
MenuEntry menu(std::string name, std::string caption, std::vector<MenuEntry> entries);
// A top-level menu that a menu bar holds but never shows; it is used as a pop-up.
MenuEntry hiddenMenu(std::string name, std::string caption, std::vector<MenuEntry> entries);

// The access key of a caption ('\0' when it has none), lower-cased.
char accessKey(std::string_view caption);

// What is wrong with a table: duplicate or empty ids, shortcuts that cannot be read, and
// shortcuts two commands share. Empty when the table is sound.
std::vector<std::string> commandConflicts(const std::vector<Command>& commands);
// What is wrong with menus built from a table: entries naming unknown commands, and two entries
// of one menu (or two menus of the bar) with the same access key unless the later one
// sharesAccessKey.
std::vector<std::string> menuConflicts(const std::vector<Command>& commands,
                                       const std::vector<MenuEntry>& menus);

// Keeps a control in step with an action: show runs now and after every change of the action
// (enabled, checked, visible, texts, picture), until the control is destroyed.
void followAction(QAction& action, QObject& control, std::function<void(const QAction&)> show);

// A button that shows an action: enabled, visible and checked state, tooltip and picture follow
// the action (the button's own caption stays); a click triggers it, hovering it reports the
// action's quick help through QAction::hover.
void bindButton(QAbstractButton& button, QAction& action);

class CommandTable : public QObject
{
    Q_OBJECT
public:
    // The commands' actions belong to window, so their shortcuts work in it. A table that fails
    // commandConflicts is a programming error: the program stops with the list of conflicts.
    CommandTable(QWidget* window, std::vector<Command> commands);
    ~CommandTable() override;

    // The command's action (nullptr for an unknown id).
    QAction* action(std::string_view id) const;
    // A menu the table built, by name (menu bars' menus, hidden menus, pop-ups).
    QMenu* menu(std::string_view name) const;
    // A menu line by its object name (twins, separators, items, menus' entries).
    QAction* entry(std::string_view name) const;

    // Evaluates every rule and updates every action, menu line, menu and bound control.
    void refresh();
    // Runs a command when it is enabled and visible, then refreshes; false when it did not run.
    bool run(std::string_view id);

    // State of commands without the matching rule; takes effect at once.
    void setEnabled(std::string_view id, bool on);
    void setVisible(std::string_view id, bool on);
    void setChecked(std::string_view id, bool on);
    // Run-time texts and pictures.
    void setCaption(std::string_view id, const std::string& caption);
    void setQuickHelp(std::string_view id, const std::string& text);
    void setPicture(std::string_view id, const QIcon& picture);
    bool isEnabled(std::string_view id) const;
    bool isVisible(std::string_view id) const;
    bool isChecked(std::string_view id) const;

    // Fills a menu bar (menus in order, hidden ones included) and checks the menus with
    // menuConflicts, stopping the program on a conflict as the constructor does.
    void fillMenuBar(QMenuBar& bar, const std::vector<MenuEntry>& menus);
    // A pop-up menu that belongs to no bar, owned by parent.
    QMenu* buildPopup(const MenuEntry& menu, QWidget* parent);
    // Shows a built menu at a screen position (refreshed first).
    void popup(std::string_view name, const QPoint& globalPos);
    // Adds the commands' actions to a toolbar; "-" adds a separator.
    void fillToolBar(QToolBar& bar, const std::vector<std::string>& ids);
    // bindButton with the command's action.
    void bind(QAbstractButton& button, std::string_view id);

signals:
    // The quick-help line of the item or bound control the pointer rests on.
    void quickHelp(const QString& text);

private:
    struct Slot
    {
        Command command;
        QAction* action = nullptr;
    };
    struct Placement
    {
        QAction* action = nullptr; // a twin, separator or menu entry
        std::string command;       // empty for separators and menus without a command
        Shown shown = Shown::AsCommand;
        Rule visible;
        Rule enabled;
        bool isMenu = false;
    };

    Slot* find(std::string_view id);
    const Slot* find(std::string_view id) const;
    void execute(Slot& slot);
    void applyRules(Slot& slot);
    void refreshPlacements();
    void fillMenu(QMenu& target, const std::vector<MenuEntry>& entries);
    QMenu* makeMenu(const MenuEntry& entry, QWidget* parent);
    QAction* placeMenu(QWidget& container, const MenuEntry& entry);
    void checkMenus(const std::vector<MenuEntry>& menus) const;

    QWidget* window_;
    std::vector<Slot> commands_;
    std::vector<Placement> placements_;
    std::map<std::string, QMenu*, std::less<>> menus_;
    std::map<std::string, QAction*, std::less<>> entries_;
};

} // namespace corvane::platform
