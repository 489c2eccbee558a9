#pragma once
// The main list of registered installations, with its buttons and the right-click menu that
// repeat the same commands, all from one command table.
#include "corvane/verlot/VerlotState.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QMenu;
class QAction;

namespace corvane::platform {
class CommandTable;
}
class QToolButton;

namespace corvane::verlot {

// The text of the details box for entry n.
std::string detailsText(const VerlotState& state, int n);

class VerlotMainForm : public QWidget
{
    Q_OBJECT
public:
    explicit VerlotMainForm(VerlotState& state, QWidget* parent = nullptr);
    ~VerlotMainForm() override;

    void RefreshList();

    QListWidget* List1;
    QMenu* RightClick;
    // The buttons from left to right, by object name: CommandAdd, CommandDetails, CommandEXE,
    // CommandAutoSearch, CommandDelete, CommandOK.
    std::vector<QToolButton*> Buttons;

    int SelectedPosition = 1;      // 1-based, as the list shows it
    std::vector<int> EntryNumbers; // entry number of each list position (0-based here)

    void clickOK();
    void clickDelete();
    void clickAutoSearch();
    void clickAddManual();
    void clickChangeEXE();
    void clickDetails();

    // Enables the commands that need a selected entry only while the list shows one.
    void updateCommands();
    platform::CommandTable& commands() { return *commands_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int selectedEntry() const;

    VerlotState& state_;
    platform::CommandTable* commands_;
};

} // namespace corvane::verlot
