#include "corvane/platform/CommandTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include <cctype>
#include <set>

namespace corvane::platform {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// A shortcut text in one spelling, so "shift+ctrl+f1" and "Ctrl+Shift+F1" compare equal;
// empty when the text is not a single key combination.
std::string normalShortcut(const std::string& text)
{
    const QKeySequence keys(qs(text), QKeySequence::PortableText);
    if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown)
        return {};
    return keys.toString(QKeySequence::PortableText).toStdString();
}

const Command* findCommand(const std::vector<Command>& commands, std::string_view id)
{
    for (const auto& c : commands)
        if (c.id == id)
            return &c;
    return nullptr;
}

// What a menu line shows as its caption.
std::string shownCaption(const std::vector<Command>& commands, const MenuEntry& e)
{
    if (!e.caption.empty())
        return e.caption;
    const std::string& id = e.kind == MenuEntry::Kind::Command ? e.command : e.name;
    if (const Command* c = findCommand(commands, id))
        return c->caption;
    return {};
}

void checkMenuLevel(const std::vector<Command>& commands, const std::vector<MenuEntry>& entries,
                    const std::string& where, std::vector<std::string>& out)
{
    std::map<char, std::string> keys;
    for (const auto& e : entries) {
        if (e.kind == MenuEntry::Kind::Separator)
            continue;
        if (e.kind == MenuEntry::Kind::Command && !findCommand(commands, e.command))
            out.push_back(where + ": \"" + e.name + "\" names no command \"" + e.command + "\"");
        const std::string caption = shownCaption(commands, e);
        if (const char key = accessKey(caption)) {
            auto [at, fresh] = keys.emplace(key, caption);
            if (!fresh && !e.sharesAccessKey)
                out.push_back(where + ": \"" + at->second + "\" and \"" + caption +
                              "\" share the access key " + std::string(1, key));
        }
        if (e.kind == MenuEntry::Kind::Menu)
            checkMenuLevel(commands, e.entries, e.name, out);
    }
}

} // namespace

MenuEntry item(std::string commandId)
{
    MenuEntry e;
    e.name = commandId;
    e.command = std::move(commandId);
    return e;
}

MenuEntry twin(std::string name, std::string commandId, std::string caption, Shown shown)
{
    MenuEntry e;
    e.name = std::move(name);
    e.command = std::move(commandId);
    e.caption = std::move(caption);
    e.shown = shown;
    return e;
}

MenuEntry separator(std::string name, Rule visible)
{
    MenuEntry e;
    e.kind = MenuEntry::Kind::Separator;
    e.name = std::move(name);
    e.visible = std::move(visible);
    return e;
}

MenuEntry menu(std::string name, std::string caption, std::vector<MenuEntry> entries)
{
    MenuEntry e;
    e.kind = MenuEntry::Kind::Menu;
    e.command = name;
    e.name = std::move(name);
    e.caption = std::move(caption);
    e.entries = std::move(entries);
    return e;
}

MenuEntry hiddenMenu(std::string name, std::string caption, std::vector<MenuEntry> entries)
{
    MenuEntry e = menu(std::move(name), std::move(caption), std::move(entries));
    e.shown = Shown::Never;
    return e;
}

char accessKey(std::string_view caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i; // "&&" is a plain "&"
            continue;
        }
        if (caption[i + 1] == ' ')
            return '\0';
        return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
    return '\0';
}

std::vector<std::string> commandConflicts(const std::vector<Command>& commands)
{
    std::vector<std::string> out;
    std::set<std::string> ids;
    std::map<std::string, std::string> shortcuts;
    for (const auto& c : commands) {
        if (c.id.empty())
            out.push_back("a command without an id (caption \"" + c.caption + "\")");
        else if (!ids.insert(c.id).second)
            out.push_back("two commands named \"" + c.id + "\"");
        if (c.shortcut.empty())
            continue;
        const std::string keys = normalShortcut(c.shortcut);
        if (keys.empty()) {
            out.push_back("\"" + c.id + "\": unreadable shortcut \"" + c.shortcut + "\"");
            continue;
        }
        auto [at, fresh] = shortcuts.emplace(keys, c.id);
        if (!fresh)
            out.push_back("\"" + at->second + "\" and \"" + c.id + "\" share the shortcut " + keys);
    }
    return out;
}

std::vector<std::string> menuConflicts(const std::vector<Command>& commands,
                                       const std::vector<MenuEntry>& menus)
{
    std::vector<std::string> out;
    checkMenuLevel(commands, menus, "menu bar", out);
    return out;
}

// --- binding controls to actions ------------------------------------------------------------

void followAction(QAction& action, QObject& control, std::function<void(const QAction&)> show)
{
    show(action);
    QPointer<QAction> guard(&action);
    QObject::connect(&action, &QAction::changed, &control, [guard, show = std::move(show)] {
        if (guard)
            show(*guard);
    });
}

namespace {

// Reports hovering of a bound control through its action.
class HoverRelay : public QObject
{
public:
    HoverRelay(QAction& action, QObject& control) : QObject(&control), action_(&action)
    {
        control.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Enter && action_)
            action_->hover();
        return false;
    }

private:
    QPointer<QAction> action_;
};

} // namespace

void bindButton(QAbstractButton& button, QAction& action)
{
    followAction(action, button, [&button](const QAction& a) {
        button.setEnabled(a.isEnabled());
        // A hidden window's button is only told to be hidden; showing is left to its window.
        if (button.isVisibleTo(button.parentWidget()) != a.isVisible())
            button.setVisible(a.isVisible());
        button.setCheckable(a.isCheckable());
        if (a.isCheckable())
            button.setChecked(a.isChecked());
        if (!a.toolTip().isEmpty() && a.toolTip() != a.text())
            button.setToolTip(a.toolTip());
        if (!a.icon().isNull())
            button.setIcon(a.icon());
    });
    QPointer<QAction> guard(&action);
    QObject::connect(&button, &QAbstractButton::clicked, &action, [guard] {
        if (guard)
            guard->trigger();
    });
    new HoverRelay(action, button);
}

// --- the table --------------------------------------------------------------------------------

CommandTable::CommandTable(QWidget* window, std::vector<Command> commands)
    : QObject(window), window_(window)
{
    if (const auto problems = commandConflicts(commands); !problems.empty()) {
        std::string all;
        for (const auto& p : problems)
            all += "\n  " + p;
        qFatal("command table of %s:%s", window ? qPrintable(window->objectName()) : "?",
               all.c_str());
    }
    commands_.reserve(commands.size());
    for (auto& c : commands) {
        Slot slot;
        slot.command = std::move(c);
        const Command& cmd = slot.command;
        auto* a = new QAction(qs(cmd.caption), this);
        a->setObjectName(qs(cmd.id));
        if (!cmd.shortcut.empty())
            a->setShortcut(QKeySequence(qs(cmd.shortcut), QKeySequence::PortableText));
        if (!cmd.picture.isNull())
            a->setIcon(cmd.picture);
        if (!cmd.tooltip.empty())
            a->setToolTip(qs(cmd.tooltip));
        a->setStatusTip(qs(cmd.quickHelp));
        a->setCheckable(cmd.checkable || static_cast<bool>(cmd.checked));
        a->setEnabled(cmd.startsEnabled);
        a->setVisible(cmd.startsVisible);
        // Menus show captions as given; Qt must not add icons to menu lines.
        a->setIconVisibleInMenu(false);
        if (window)
            window->addAction(a);
        slot.action = a;
        commands_.push_back(std::move(slot));
    }
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        QAction* a = commands_[i].action;
        connect(a, &QAction::triggered, this, [this, i] { execute(commands_[i]); });
        connect(a, &QAction::hovered, this, [this, a] { emit quickHelp(a->statusTip()); });
    }
    refresh();
}

CommandTable::~CommandTable() = default;

CommandTable::Slot* CommandTable::find(std::string_view id)
{
    for (auto& s : commands_)
        if (s.command.id == id)
            return &s;
    return nullptr;
}

const CommandTable::Slot* CommandTable::find(std::string_view id) const
{
    for (const auto& s : commands_)
        if (s.command.id == id)
            return &s;
    return nullptr;
}

QAction* CommandTable::action(std::string_view id) const
{
    const Slot* s = find(id);
    return s ? s->action : nullptr;
}

QMenu* CommandTable::menu(std::string_view name) const
{
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QAction* CommandTable::entry(std::string_view name) const
{
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second;
}

void CommandTable::execute(Slot& slot)
{
    // Triggering a disabled or hidden action (a shortcut, a bound control) does nothing.
    if (!slot.action->isEnabled() || !slot.action->isVisible())
        return;
    if (!slot.command.action) {
        refreshPlacements(); // a checkable command without a handler has still changed
        return;
    }
    // A copy: the action may close the window and so end the table while it runs.
    const std::function<void()> action = slot.command.action;
    QPointer<CommandTable> alive(this);
    action();
    if (alive)
        refresh();
}

bool CommandTable::run(std::string_view id)
{
    Slot* s = find(id);
    if (!s || !s->action->isEnabled() || !s->action->isVisible())
        return false;
    if (s->action->isCheckable() && !s->command.checked)
        s->action->setChecked(!s->action->isChecked());
    execute(*s);
    return true;
}

void CommandTable::applyRules(Slot& slot)
{
    const Command& c = slot.command;
    if (c.enabled)
        slot.action->setEnabled(c.enabled());
    if (c.visible)
        slot.action->setVisible(c.visible());
    if (c.checked)
        slot.action->setChecked(c.checked());
}

void CommandTable::refresh()
{
    for (auto& s : commands_)
        applyRules(s);
    refreshPlacements();
}

void CommandTable::refreshPlacements()
{
    for (const auto& p : placements_) {
        const Slot* s = p.command.empty() ? nullptr : find(p.command);
        const bool commandShown = s && s->action->isVisible();
        const bool commandEnabled = s && s->action->isEnabled();
        bool visible = true;
        if (p.visible)
            visible = p.visible();
        else if (p.shown == Shown::Never)
            visible = false;
        else if (p.shown == Shown::WhileEnabled)
            visible = commandShown && commandEnabled;
        else if (s)
            visible = commandShown;
        p.action->setVisible(visible);
        if (p.enabled)
            p.action->setEnabled(p.enabled());
        else if (s)
            p.action->setEnabled(commandEnabled);
        if (s && !p.isMenu) {
            p.action->setCheckable(s->action->isCheckable());
            p.action->setChecked(s->action->isChecked());
        }
    }
}

void CommandTable::setEnabled(std::string_view id, bool on)
{
    if (Slot* s = find(id)) {
        s->action->setEnabled(on);
        refreshPlacements();
    }
}

void CommandTable::setVisible(std::string_view id, bool on)
{
    if (Slot* s = find(id)) {
        s->action->setVisible(on);
        refreshPlacements();
    }
}

void CommandTable::setChecked(std::string_view id, bool on)
{
    if (Slot* s = find(id)) {
        s->action->setCheckable(true);
        s->action->setChecked(on);
        refreshPlacements();
    }
}

void CommandTable::setCaption(std::string_view id, const std::string& caption)
{
    if (Slot* s = find(id)) {
        s->command.caption = caption;
        s->action->setText(qs(caption));
    }
}

void CommandTable::setQuickHelp(std::string_view id, const std::string& text)
{
    if (Slot* s = find(id)) {
        s->command.quickHelp = text;
        s->action->setStatusTip(qs(text));
    }
}

void CommandTable::setPicture(std::string_view id, const QIcon& picture)
{
    if (Slot* s = find(id)) {
        s->command.picture = picture;
        s->action->setIcon(picture);
    }
}

bool CommandTable::isEnabled(std::string_view id) const
{
    const Slot* s = find(id);
    return s && s->action->isEnabled();
}

bool CommandTable::isVisible(std::string_view id) const
{
    const Slot* s = find(id);
    return s && s->action->isVisible();
}

bool CommandTable::isChecked(std::string_view id) const
{
    const Slot* s = find(id);
    return s && s->action->isChecked();
}

// --- menus ------------------------------------------------------------------------------------

void CommandTable::checkMenus(const std::vector<MenuEntry>& menus) const
{
    std::vector<Command> commands;
    commands.reserve(commands_.size());
    for (const auto& s : commands_)
        commands.push_back(s.command);
    if (const auto problems = menuConflicts(commands, menus); !problems.empty()) {
        std::string all;
        for (const auto& p : problems)
            all += "\n  " + p;
        qFatal("menus of %s:%s", window_ ? qPrintable(window_->objectName()) : "?", all.c_str());
    }
}

QMenu* CommandTable::makeMenu(const MenuEntry& entry, QWidget* parent)
{
    const Slot* own = find(entry.name);
    const std::string caption = entry.caption.empty() && own ? own->command.caption : entry.caption;
    auto* m = new QMenu(qs(caption), parent);
    m->setObjectName(qs(entry.name));
    m->menuAction()->setObjectName(qs(entry.name));
    fillMenu(*m, entry.entries);
    if (!entry.name.empty()) {
        menus_[entry.name] = m;
        entries_[entry.name] = m->menuAction();
    }
    Placement p;
    p.action = m->menuAction();
    p.command = own ? entry.name : std::string();
    p.shown = entry.shown;
    p.visible = entry.visible;
    p.enabled = entry.enabled;
    p.isMenu = true;
    placements_.push_back(std::move(p));
    return m;
}

void CommandTable::fillMenu(QMenu& target, const std::vector<MenuEntry>& entries)
{
    for (const auto& e : entries) {
        switch (e.kind) {
        case MenuEntry::Kind::Menu:
            target.addMenu(makeMenu(e, &target));
            break;
        case MenuEntry::Kind::Separator: {
            QAction* sep = target.addSeparator();
            sep->setObjectName(qs(e.name));
            if (!e.name.empty())
                entries_[e.name] = sep;
            if (e.visible || e.shown == Shown::Never) {
                Placement p;
                p.action = sep;
                p.shown = e.shown;
                p.visible = e.visible;
                placements_.push_back(std::move(p));
            }
            break;
        }
        case MenuEntry::Kind::Command: {
            Slot* s = find(e.command);
            if (!s)
                break; // reported by checkMenus
            const bool own = e.name == e.command && e.caption.empty() && !e.visible && !e.enabled &&
                             e.shown == Shown::AsCommand;
            if (own) {
                target.addAction(s->action);
                entries_[e.name] = s->action;
                break;
            }
            auto* a = new QAction(qs(e.caption.empty() ? s->command.caption : e.caption), &target);
            a->setObjectName(qs(e.name));
            a->setStatusTip(s->action->statusTip());
            a->setIconVisibleInMenu(false);
            QAction* command = s->action;
            connect(a, &QAction::triggered, this, [this, id = e.command] { run(id); });
            connect(a, &QAction::hovered, this,
                    [this, command] { emit quickHelp(command->statusTip()); });
            target.addAction(a);
            entries_[e.name] = a;
            Placement p;
            p.action = a;
            p.command = e.command;
            p.shown = e.shown;
            p.visible = e.visible;
            p.enabled = e.enabled;
            placements_.push_back(std::move(p));
            break;
        }
        }
    }
}

void CommandTable::fillMenuBar(QMenuBar& bar, const std::vector<MenuEntry>& menus)
{
    checkMenus(menus);
    for (const auto& e : menus) {
        if (e.kind != MenuEntry::Kind::Menu)
            continue;
        bar.addMenu(makeMenu(e, &bar));
    }
    refreshPlacements();
}

QMenu* CommandTable::buildPopup(const MenuEntry& entry, QWidget* parent)
{
    checkMenus({entry});
    QMenu* m = makeMenu(entry, parent);
    // A pop-up's own entry is in no bar (makeMenu placed it last): nothing to keep in step.
    placements_.pop_back();
    refreshPlacements();
    return m;
}

void CommandTable::popup(std::string_view name, const QPoint& globalPos)
{
    if (QMenu* m = menu(name)) {
        refresh();
        m->popup(globalPos);
    }
}

void CommandTable::fillToolBar(QToolBar& bar, const std::vector<std::string>& ids)
{
    for (const auto& id : ids) {
        if (id == "-")
            bar.addSeparator();
        else if (QAction* a = action(id))
            bar.addAction(a);
    }
}

void CommandTable::bind(QAbstractButton& button, std::string_view id)
{
    if (QAction* a = action(id))
        bindButton(button, *a);
}

} // namespace corvane::platform
