#include "corvane/verlot/VerlotMainForm.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"
#include "corvane/verlot/Register.h"
#include "corvane/verlot/VerlotEXE.h"
#include "corvane/verlot/VerlotManual.h"
#include "corvane/verlot/WindowGeometry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace corvane::verlot {

namespace {
// Pictures of the buttons, in button order.
constexpr QStyle::StandardPixmap ButtonPictures[] = {
    QStyle::SP_FileDialogNewFolder,    QStyle::SP_FileDialogInfoView, QStyle::SP_FileIcon,
    QStyle::SP_FileDialogContentsView, QStyle::SP_TrashIcon,          QStyle::SP_DialogOkButton};
} // namespace

std::string detailsText(const VerlotState& state, int n)
{
    const std::string section = "Desc" + std::to_string(n);
    const auto& lib = support::lib();
    const std::string date = support::ReadIni(lib.DDataDir, DetectionFile, "Data", "FileVersion");
    auto part = [&](std::size_t from, std::size_t count) {
        return from < date.size() ? date.substr(from, count) : std::string();
    };
    const std::string nl = "\r\n";
    return "* Entry details:" + nl + readRegister(section, "Type") + " in " +
           readRegister(section, "Dir") + nl + "Version " + readRegister(section, "Version") + nl +
           "Executable file: " + readRegister(section, "DescentEXE") + nl + nl +
           "* Data file details:" + nl + std::to_string(state.VersionCount) +
           " search masks registered." + nl + "Version: " + part(2, 2) + "/" + part(4, 2) + "/" +
           part(0, 2) + nl + nl + "* Application details:" + nl + "Verlot" + nl + "V" +
           lib.VersionText + " - " + lib.BuildDate + nl +
           "Part of Corvane, the mission builder's suite for Descent 2." + nl +
           "Free software; see the README for its authors and licence.";
}

const std::vector<VerlotMainForm::Command>& VerlotMainForm::commands()
{
    static const std::vector<Command> table = {
        {"CommandAdd", "&Add manual", nullptr, false, true, &VerlotMainForm::clickAddManual},
        {"CommandDetails", "De&tails", "View de&tails", true, true, &VerlotMainForm::clickDetails},
        {"CommandEXE", "&Chg. E&XE", "Change E&XE", true, true, &VerlotMainForm::clickChangeEXE},
        {"CommandAutoSearch", "Auto&Search", nullptr, false, true,
         &VerlotMainForm::clickAutoSearch},
        {"CommandDelete", "&Delete", "&Delete", true, true, &VerlotMainForm::clickDelete},
        {"CommandOK", "&OK", "&Save and Exit", true, true, &VerlotMainForm::clickOK},
    };
    return table;
}

VerlotMainForm::VerlotMainForm(VerlotState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setObjectName("VerlotMainForm");
    setWindowTitle("Verlot");
    fixWindow(*this, 8055, 3165, true);
    // No close box: the program ends through "&OK".
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    placeTwips(*List1, 120, 60, 7815, 2010);

    RightClick = new QMenu(this);
    RightClick->setObjectName("RightClick");
    int left = 120;
    for (const Command& c : commands()) {
        // Picture buttons: the picture above the caption.
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(ButtonPictures[Buttons.size()]));
        button->setIconSize(QSize(24, 24));
        button->setText(c.buttonCaption);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setObjectName(c.name);
        placeTwips(*button, left, 2160, 1215, 855);
        left += 1320;
        connect(button, &QToolButton::clicked, this, c.action);
        Buttons.push_back(button);
    }

    // The pop-up: "&Save and Exit", "View de&tails", "Change E&XE", "&Delete", then "&Add".
    for (const char* name : {"CommandOK", "CommandDetails", "CommandEXE", "CommandDelete"}) {
        for (const Command& c : commands()) {
            if (std::string(c.name) == name) {
                QAction* a = RightClick->addAction(c.menuCaption);
                a->setObjectName(QString("mnu") + name);
                connect(a, &QAction::triggered, this, c.action);
                entryActions_.push_back(a);
            }
        }
    }
    RightClick->addSeparator();
    QMenu* add = RightClick->addMenu("&Add");
    add->setObjectName("mnuAdd");
    QAction* manual = add->addAction("&ManualEnter");
    manual->setObjectName("mnuManualEnter");
    connect(manual, &QAction::triggered, this, &VerlotMainForm::clickAddManual);
    QAction* search = add->addAction("Auto&Search");
    search->setObjectName("mnuAutoSearch");
    search->setEnabled(false);

    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            SelectedPosition = row + 1;
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (!EntryNumbers.empty())
            clickOK();
    });
    List1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { RightClick->popup(List1->mapToGlobal(at)); });

    support::ApplyFont(this);
    state_.MainFormOpen = true;
    RefreshList();
}

VerlotMainForm::~VerlotMainForm()
{
    state_.MainFormOpen = false;
}

void VerlotMainForm::RefreshList()
{
    const RegisterListing listing = listRegister();
    SelectedPosition = 1;
    List1->clear();
    EntryNumbers.clear();
    for (const auto& e : listing.entries) {
        List1->addItem(QString::fromStdString(e.text));
        EntryNumbers.push_back(e.number);
    }
    if (listing.currentPosition)
        SelectedPosition = *listing.currentPosition + 1;
    writeRegister("Installed DescVersions", "Number", std::to_string(EntryNumbers.size()));
    if (!EntryNumbers.empty())
        List1->setCurrentRow(SelectedPosition - 1);
    updateCommands();
}

void VerlotMainForm::updateCommands()
{
    const bool any = !EntryNumbers.empty();
    for (std::size_t i = 0; i < commands().size(); ++i)
        Buttons[i]->setEnabled(!commands()[i].needsEntry || any);
    for (QAction* a : entryActions_)
        a->setEnabled(any);
}

int VerlotMainForm::selectedEntry() const
{
    if (SelectedPosition < 1 || SelectedPosition > static_cast<int>(EntryNumbers.size()))
        return 0;
    return EntryNumbers[static_cast<std::size_t>(SelectedPosition - 1)];
}

void VerlotMainForm::clickOK()
{
    const int n = selectedEntry();
    if (n <= 0)
        return;
    SelectCurrentVersion(n);
    state_.AssMode = AssEnd;
    close();
}

void VerlotMainForm::clickDelete()
{
    const int n = selectedEntry();
    if (n <= 0)
        return;
    if (platform::MsgBox("Are you sure you want to delete this entry?", platform::vbYesNo,
                         "Confirmation", this) != platform::vbYes)
        return;
    deleteEntry(n);
    state_.AssMode = AssDecide;
    close();
}

void VerlotMainForm::clickAutoSearch()
{
    state_.AssMode = AssAutoSearch;
    close();
}

void VerlotMainForm::clickAddManual()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        VerlotManual manual(state_, this);
        QApplication::restoreOverrideCursor();
        platform::dialogs().execWindow(&manual, "VerlotManual");
    }
    // The manual entry leaves AssMode at 4; this window stays open.
    state_.AssMode = AssMainList;
    RefreshList();
}

void VerlotMainForm::clickChangeEXE()
{
    const int n = selectedEntry();
    if (n <= 0)
        return;
    const int remembered = SelectedPosition;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    const std::string dir = readRegister("Desc" + std::to_string(n), "Dir");
    {
        VerlotEXE exe(state_, this);
        exe.tag = dir;
        exe.Label1->setText(QString::fromStdString("Descent in " + support::UpperLetters(dir)));
        exe.CommandSkip->setText("&Cancel");
        exe.repaint();
        exe.initlist();
        QApplication::restoreOverrideCursor();
        platform::dialogs().execWindow(&exe, "VerlotEXE");
    }
    RefreshList();
    setEnabled(true);
    raise();
    if (remembered >= 1 && remembered <= List1->count()) {
        SelectedPosition = remembered;
        List1->setCurrentRow(remembered - 1);
    }
}

void VerlotMainForm::clickDetails()
{
    const int n = selectedEntry();
    if (n <= 0)
        return;
    platform::MsgBox(detailsText(state_, n), platform::vbOKOnly, "Verlot", this);
}

void VerlotMainForm::keyPressEvent(QKeyEvent* event)
{
    // "&OK" is the window's default and cancel button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        if (Buttons.back()->isEnabled())
            clickOK();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VerlotMainForm::closeEvent(QCloseEvent* event)
{
    if (state_.AssMode == AssMainList) {
        event->ignore();
        support::ShowError("", "Choose a version", "Choose a version and click 'OK'!");
        return;
    }
    state_.MainFormOpen = false;
    event->accept();
}

} // namespace corvane::verlot
