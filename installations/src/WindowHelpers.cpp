/*
 * Helpers shared by the version dialogs: they scan a directory into a list, tie the OK button to a
 * choice in it and register the result. A disabled list means that it holds a message and not
 * versions, and the other code relies on that.
 */
#include "corvane/verlot/WindowHelpers.h"

#include "corvane/support/Startup.h"

#include <QListWidget>
#include <QPushButton>

namespace corvane::verlot {

bool fillVersionList(QListWidget& list, const Detection& found)
{
    list.clear();
    if (found.items.empty()) {
        // Disabled before the message is added, so that it cannot count as a choice.
        list.setEnabled(false);
        list.addItem(QStringLiteral("No Descent versions found!"));
        return false;
    }
    for (const auto& item : found.items)
        list.addItem(QString::fromStdString(item));
    list.setEnabled(true);
    return true;
}

// Listens to clicks and to selection changes, so the keyboard works too. Clearing the selection
// does not switch the button off; callers do that before a new scan.
void enableOnChoice(QListWidget& list, QPushButton& ok)
{
    QObject::connect(&list, &QListWidget::itemClicked, &ok,
                     [&list, &ok](QListWidgetItem*) { ok.setEnabled(list.isEnabled()); });
    QObject::connect(&list, &QListWidget::itemSelectionChanged, &ok, [&list, &ok] {
        if (list.isEnabled() && !list.selectedItems().isEmpty())
            ok.setEnabled(true);
    });
}

bool DetectVersions(VerlotState& state, const std::string& directory, QListWidget& list)
{
    list.clear();
    list.addItem(QStringLiteral("Scanning..."));
    list.setEnabled(false);
    // The scan blocks the event loop, so "Scanning..." must be painted now.
    list.repaint();
    return fillVersionList(list, detectVersions(state, directory));
}

bool registerOrSay(VerlotState& state, const std::string& directory, int k)
{
    if (RegisterVersion(state, directory, k) > 0)
        return true;
    support::ShowError(state.support,
                       {"", "Verlot error",
                        "The installation in " + directory + " could not be registered: " +
                            registerPath(state.support.lib) + " cannot be written."});
    return false;
}

} // namespace corvane::verlot
