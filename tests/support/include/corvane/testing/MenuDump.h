#pragma once
// A menu bar or menu as text, one line per entry: indent, object name, caption, shortcut and the
// state marks. Qt counts a hidden line as disabled as well, so only visible lines say so.
// Header only: the tests that use it link Qt Widgets themselves.
#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <sstream>
#include <string>
#include <vector>

namespace corvane::testing {

struct MenuDumpOptions
{
    bool separatorNames = false; // "- MenuFileBlank1" instead of "-"
    bool checkMarks = false;     // " [checked]" on checked lines
};

inline void dumpMenu(const QList<QAction*>& actions, int depth, std::vector<std::string>& out,
                     const MenuDumpOptions& options = {})
{
    for (const QAction* a : actions) {
        std::ostringstream line;
        line << std::string(static_cast<std::size_t>(depth) * 2, ' ');
        if (a->isSeparator()) {
            line << "-";
            if (options.separatorNames && !a->objectName().isEmpty())
                line << " " << a->objectName().toStdString();
        } else {
            line << a->objectName().toStdString() << " \"" << a->text().toStdString() << "\"";
            if (!a->shortcut().isEmpty())
                line << " " << a->shortcut().toString(QKeySequence::PortableText).toStdString();
            if (a->menu())
                line << " >";
        }
        if (!a->isVisible())
            line << " [hidden]";
        if (a->isVisible() && !a->isEnabled())
            line << " [disabled]";
        if (options.checkMarks && a->isChecked())
            line << " [checked]";
        out.push_back(line.str());
        if (a->menu())
            dumpMenu(a->menu()->actions(), depth + 1, out, options);
    }
}

} // namespace corvane::testing
