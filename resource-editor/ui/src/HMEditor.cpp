#include "corvane/rasq/ui/HMEditor.h"
#include "corvane/rasq/ui/HMEdSelect.h"

#include "corvane/platform/CommandTable.h"
#include "corvane/platform/Dialogs.h"
#include "corvane/platform/FlexGrid.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TextBox.h"
#include "corvane/platform/Twips.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include <cmath>
#include <limits>
#include <utility>

namespace corvane::rasq::ui {

using platform::twipsToPixels;

namespace {

constexpr const char* PositionKey = "ZIVERIVE32_Editor";
constexpr const char* SaveQuestion =
    "Do you want to save changes you made to this element before closing the editor?";

struct IconItem
{
    const char* toolTip;
    QStyle::StandardPixmap picture;
};
constexpr IconItem Icons[] = {
    {"Previous element (F6)", QStyle::SP_ArrowBack},
    {"Next element (F5)", QStyle::SP_ArrowForward},
    {"Hex-Editor (F2)", QStyle::SP_FileDialogContentsView},
    {"Options / Configuration", QStyle::SP_FileDialogDetailedView},
};

std::int32_t wholeNumber(const std::string& text)
{
    double v = 0;
    if (!parseNumber(text, v))
        return 0;
    const double n = std::nearbyint(v);
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(n);
}

} // namespace

HMEditor::HMEditor(RasqProgram& program, QWidget* parent,
                   std::function<void(QWidget*)> optionsDialog)
    : QDialog(parent), rows(makeElementRows()), showOptions(std::move(optionsDialog)),
      program_(program)
{
    setObjectName("HMEditor");
    setWindowTitle("Element Editor");
    setModal(true);
    resize(twipsToPixels(7200), twipsToPixels(7200));

    // The menu: Next, Previous and Hex-Edit do not exist and stay disabled without a handler.
    commands = new platform::CommandTable(
        this, {
                  {.id = "MenuElementNext",
                   .caption = "&Next Element",
                   .shortcut = "F5",
                   .startsEnabled = false},
                  {.id = "MenuElementPrevious",
                   .caption = "&Previous Element",
                   .shortcut = "F6",
                   .startsEnabled = false},
                  {.id = "MenuEditHex",
                   .caption = "&Hex-Edit current characterization",
                   .shortcut = "F2",
                   .startsEnabled = false},
                  {.id = "MenuExtrasOptions",
                   .caption = "&Options / Configuration",
                   .enabled = [this] { return static_cast<bool>(showOptions); },
                   .action = [this] { showOptions(this); }},
                  {.id = "MenuElementExit",
                   .caption = "E&xit to ZEZAZUDA Explorer",
                   .action = [this] { close(); }},
              });
    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    commands->fillMenuBar(
        *menuBar,
        {platform::menu(
            "MenuElement", "&Edit",
            {platform::item("MenuElementNext"), platform::item("MenuElementPrevious"),
             platform::separator("MenuElementBlank1"), platform::item("MenuEditHex"),
             platform::separator("MenuElementBlank2"), platform::item("MenuExtrasOptions"),
             platform::separator("MenuElementBlank3"), platform::item("MenuElementExit")})});

    FrameToolbarMain = new QWidget(this);
    FrameToolbarMain->setObjectName("FrameToolbarMain");
    FrameToolbarMain->installEventFilter(this);
    FrameToolbarMain->setMouseTracking(true);
    HIcons = new platform::PictureButtonBar(FrameToolbarMain);
    for (int i = 0; i < 4; ++i) {
        auto* icon = HIcons->add(i, 12 + 420 * i, 12, 350, 350);
        icon->setObjectName(QString("HIcon%1").arg(i));
        icon->setToolTip(Icons[i].toolTip);
        icon->setPictures(style()->standardIcon(Icons[i].picture).pixmap(twipsToPixels(350)));
        HIcon.push_back(icon);
    }
    connect(HIcons, &platform::PictureButtonBar::clicked, this,
            [this](int index) { HIcon_Click(index); });
    LabelDesc1 = new QLabel(FrameToolbarMain);
    LabelDesc1->setObjectName("LabelDesc1");
    LabelDesc1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelDesc2 = new QLabel(FrameToolbarMain);
    LabelDesc2->setObjectName("LabelDesc2");
    LabelDesc2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setFixedCols(1);
    MSFlexGrid1->setFont(QFont("Tahoma"));
    connect(MSFlexGrid1, &platform::FlexGrid::enterCell, this, [this] { enterCell(); });
    connect(MSFlexGrid1, &platform::FlexGrid::keyPress, this, [this](int k) { actOnCell(k); });
    connect(MSFlexGrid1, &platform::FlexGrid::dblClick, this, [this] { actOnCell(32); });
    connect(MSFlexGrid1, &platform::FlexGrid::mouseMove, this, [this] { HIcons->hideFrame(); });

    EditorText = new platform::TextBox(this);
    EditorText->setObjectName("EditorText");
    EditorText->setFont(QFont("Tahoma"));
    EditorText->hide();
    // Enter is swallowed, so the box does not beep.
    EditorText->setKeyAsciiFilter([](int k) { return k == 13 ? 0 : k; });
    connect(EditorText, &platform::TextBox::keyDown, this,
            [this](int code, int) { EditorText_KeyDown(code); });
    connect(EditorText, &platform::TextBox::change, this, [this] { EditorText_Change(); });
    connect(EditorText, &platform::TextBox::gotFocus, this,
            [this] { EditorText->selectAllText(); });

    EditorButton = new QPushButton(this);
    EditorButton->setObjectName("EditorButton");
    EditorButton->setFont(QFont("Tahoma"));
    EditorButton->setFocusPolicy(Qt::NoFocus);
    EditorButton->hide();
    connect(EditorButton, &QPushButton::clicked, this, [this] { actOnCell(32); });

    StatusBar1 = new platform::StatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->addPanel({.widthTwips = 1800});
    StatusBar1->addPanel({.widthTwips = 1500});
    StatusBar1->addPanel({.widthTwips = 1800});
    StatusBar1->addPanel({.minWidthTwips = 1000, .autoSize = platform::StatusBar::Spring});
    connect(StatusBar1, &platform::StatusBar::mouseMove, this, [this] { HIcons->hideFrame(); });
    setMouseTracking(true);

    // Loading: errors are ignored.
    SaveOnClose = false;
    EditorChanged = false;
    support::RestorePosition(program_.context, this, PositionKey);
    EditorBusy = false;
    setStatus(1, "Ready");
    commands->refresh();
    layoutControls();
}

HMEditor::~HMEditor() = default;

void HMEditor::HIcon_Click(int index)
{
    // Previous, Next and the hex editor do not exist yet.
    if (index >= 0 && index < 3)
        support::NotImplemented(program_.context);
    else if (index == 3)
        commands->run("MenuExtrasOptions");
}

void HMEditor::mouseMoveEvent(QMouseEvent* event)
{
    HIcons->hideFrame();
    QDialog::mouseMoveEvent(event);
}

bool HMEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Moving over the toolbar strip away from the icons takes the hover frame away.
    if (watched == FrameToolbarMain && event->type() == QEvent::MouseMove)
        HIcons->hideFrame();
    return QDialog::eventFilter(watched, event);
}

std::string HMEditor::hmEditorSetting(const char* key) const
{
    return support::ReadIni(program_.context.lib.ModuleDir, "rasqed32.ini", "HMEditor", key);
}

void HMEditor::setStatus(int panel, const QString& text)
{
    StatusBar1->setText(panel, text);
    StatusBar1->repaint();
}

void HMEditor::SetHeader(int col, const QString& hname)
{
    MSFlexGrid1->setTextMatrix(0, col, hname);
    MSFlexGrid1->setCellFontBold(0, col, true);
}

FieldRow* HMEditor::rowAt(int gridRow)
{
    if (gridRow < 1 || gridRow > rows->RowCount)
        return nullptr;
    return &rows->Rows[static_cast<std::size_t>(gridRow - 1)];
}

int HMEditor::currentRow() const
{
    return MSFlexGrid1->row();
}

void HMEditor::setCurrentRow(int row)
{
    MSFlexGrid1->setRow(row);
}

bool HMEditor::rowShown(int row) const
{
    return MSFlexGrid1->rowHeightTwips(row) > 0;
}

void HMEditor::InitHAMSection(const std::string& section, std::int16_t curElmnr,
                              std::int32_t blockN, std::int32_t blockP, std::int32_t blockL,
                              const std::string& /*blockLname*/)
{
    EditorBusy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setStatus(1, "Reading element...");
    MSFlexGrid1->hide();
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->clearTexts();
    MSFlexGrid1->setColWidthTwips(0, 3000);
    MSFlexGrid1->setColWidthTwips(1, 3000);
    if (curElmnr >= blockN || curElmnr < 0) {
        QApplication::restoreOverrideCursor();
        support::FatalError(program_.context,
                            {"", "Assertion failed",
                             "cur_elmnr>=block_n in HMEditor|InitHAMSection - Contact program "
                             "author with this information."});
    }
    const auto left =
        loadElementRows(program_.state(), *rows, section, curElmnr, blockN, blockP, blockL);

    // Fill the rows.
    const auto depth =
        static_cast<int>(support::leadingInteger(hmEditorSetting("Branches2Display")));
    const auto shown = initialRowsShown(*rows, depth);
    for (int i = 0; i < rows->RowCount; ++i) {
        const int r = MSFlexGrid1->addRow(
            {QString::fromStdString(rows->Rows[static_cast<std::size_t>(i)].Name), QString()});
        if (!shown[static_cast<std::size_t>(i)])
            MSFlexGrid1->setRowHeightTwips(r, 0);
    }
    showValues();
    MSFlexGrid1->setColAlignment(1, Qt::AlignLeft);
    SetHeader(0, "Item");
    SetHeader(1, "Value");
    if (rows->RowCount > 0) {
        MSFlexGrid1->setRow(1);
        MSFlexGrid1->setCol(1);
    }
    MSFlexGrid1->show();
    QApplication::restoreOverrideCursor();
    EditorBusy = false;
    setStatus(1, "Ready");
    if (!left.ok())
        support::ShowError(program_.context, {"", "Element Editor", left.error()});
}

void HMEditor::showValues()
{
    for (int i = 0; i < rows->RowCount; ++i)
        MSFlexGrid1->setTextMatrix(i + 1, 1,
                                   QString::fromStdString(ValueWithSetting(
                                       program_.state(), rows->Rows[static_cast<std::size_t>(i)])));
    LabelDesc1->setText(QString("Element %1").arg(rows->ElementNumber));
    LabelDesc2->clear();
}

void HMEditor::showFieldStatus(int row)
{
    const auto* r = rowAt(row);
    if (!r)
        return;
    setStatus(2, QString::fromStdString(r->Type));
    setStatus(3, QString("Offset: %1").arg(r->Offset));
    setStatus(4, QString("%1 bytes").arg(r->Size));
}

QRect HMEditor::currentCellRect() const
{
    const QRect twips = MSFlexGrid1->cellRectTwips();
    const QRect cell =
        platform::toPixels({twips.left(), twips.top(), twips.width(), twips.height()});
    return cell.translated(MSFlexGrid1->pos());
}

void HMEditor::placeEditorButton()
{
    const QRect cell = currentCellRect();
    const int width = twipsToPixels(300);
    EditorButton->setGeometry(cell.left() + cell.width() - width, cell.top(), width, cell.height());
}

void HMEditor::enterCell()
{
    if (EditorBusy)
        return;
    EditorBusy = true;
    leaveEditBox();
    EditorText->hide();
    EditorButton->hide();
    const int row = currentRow();
    const auto* r = rowAt(row);
    if (!r || !MSFlexGrid1->rowIsVisible(row) || !MSFlexGrid1->colIsVisible(MSFlexGrid1->col())) {
        EditorBusy = false;
        return;
    }
    showFieldStatus(row);
    if (r->HasChildren || support::IsFilled(r->Setting)) {
        EditorButton->setText(r->HasChildren ? "..." : ">");
        placeEditorButton();
        EditorButton->show();
        EditorButton->raise();
    }
    EditorBusy = false;
}

void HMEditor::actOnCell(int keyCode)
{
    if (EditorBusy)
        return;
    EditorBusy = true;
    leaveEditBox();
    EditorText->hide();
    EditorButton->hide();
    const int row = currentRow();
    auto* r = rowAt(row);
    if (!r || !MSFlexGrid1->rowIsVisible(row) || !MSFlexGrid1->colIsVisible(MSFlexGrid1->col())) {
        EditorBusy = false;
        return;
    }
    if (keyCode == 27) {
        EditorBusy = false;
        close();
        return;
    }
    showFieldStatus(row);
    if (r->HasChildren) {
        toggleBranch();
        EditorButton->show();
        EditorButton->raise();
        EditorBusy = false;
        return;
    }
    if (support::IsFilled(r->Setting)) {
        chooseValue();
    } else {
        SavedCellText = MSFlexGrid1->textMatrix(row, 1);
        editRow_ = row;
        editRowValue_ = r->Value;
        // ShowEditBox: the box lies over the value cell, inside its grid lines.
        const QRect cell = currentCellRect();
        EditorText->setGeometry(cell.left() + 3, cell.top() + 1, cell.width() - 3,
                                cell.height() - 1);
        EditorText->show();
        EditorText->raise();
        EditorText->setFocus();
        if (keyCode <= 32) {
            EditorText->setText(SavedCellText);
            EditorText->selectAll();
        } else {
            EditorText->setText(QString(QChar(keyCode)));
            EditorText->deselect();
            EditorText->setCursorPosition(static_cast<int>(EditorText->text().size()));
        }
    }
    EditorChanged = true;
    EditorBusy = false;
}

void HMEditor::EditorText_Change()
{
    const int row = currentRow();
    auto* r = rowAt(row);
    if (!r)
        return;
    MSFlexGrid1->setCol(1);
    const auto text = EditorText->text().toStdString();
    // Numbers outside the field type's range are refused as the value chooser refuses them:
    // the cell and the row keep their last value, and the box shows the text as not taken.
    const bool taken = editTextTaken(*r);
    QPalette p = EditorText->palette();
    p.setColor(QPalette::Text,
               taken || text.empty() ? palette().color(QPalette::Text) : QColor(Qt::red));
    EditorText->setPalette(p);
    if (!taken)
        return;
    double v = 0;
    parseNumber(text, v);
    MSFlexGrid1->setTextMatrix(row, 1, EditorText->text());
    r->Value = numberText(v);
    EditorChanged = true;
}

bool HMEditor::editTextTaken(const FieldRow& row) const
{
    const auto text = EditorText->text().toStdString();
    double v = 0;
    std::int64_t stored = 0;
    return parseNumber(text, v) && storedValue(row.Type, text, stored);
}

void HMEditor::leaveEditBox()
{
    const int row = std::exchange(editRow_, 0);
    auto* r = rowAt(row);
    if (!r || editTextTaken(*r))
        return;
    // Typing "300" into a byte passes through "30": the prefix the row took while the number
    // was typed is not what the user asked for, so the row goes back to where it began.
    r->Value = editRowValue_;
    MSFlexGrid1->setTextMatrix(row, 1, SavedCellText);
}

bool HMEditor::EditorText_KeyDown(int keyCode)
{
    const int row = currentRow();
    if (keyCode == 13 || keyCode == 38 || keyCode == 40)
        leaveEditBox();
    switch (keyCode) {
    case 13:
        EditorText->hide();
        MSFlexGrid1->setFocus();
        return true;
    case 27:
        editRow_ = 0;
        EditorText->hide();
        MSFlexGrid1->setFocus();
        EditorText->setText(SavedCellText);
        return true;
    case 38:
        MSFlexGrid1->setFocus();
        QApplication::processEvents();
        if (row > 1)
            setCurrentRow(row - 1);
        return true;
    case 40:
        MSFlexGrid1->setFocus();
        QApplication::processEvents();
        if (row < MSFlexGrid1->rows() - 1)
            setCurrentRow(row + 1);
        return true;
    default:
        return false;
    }
}

void HMEditor::toggleBranch()
{
    EditorBusy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MSFlexGrid1->setFocus();
    EditorButton->repaint();
    const int row = currentRow();
    const int col = MSFlexGrid1->col();
    const bool open = row < rows->RowCount && rowShown(row + 1);
    const int height = open ? 0 : MSFlexGrid1->rowHeightTwips(row);
    setStatus(1, open ? "Collapsing..." : "Expanding...");
    const bool visualize = hmEditorSetting("VisualizeBranch") != "0";
    if (!visualize)
        MSFlexGrid1->setRedraw(false);
    std::vector<bool> shown(static_cast<std::size_t>(rows->RowCount));
    for (int i = 0; i < rows->RowCount; ++i)
        shown[static_cast<std::size_t>(i)] = rowShown(i + 1);
    rasq::toggleBranch(*rows, shown, row - 1);
    for (int i = row; i < rows->RowCount; ++i)
        if (shown[static_cast<std::size_t>(i)] != rowShown(i + 1))
            MSFlexGrid1->setRowHeightTwips(i + 1, shown[static_cast<std::size_t>(i)] ? height : 0);
    MSFlexGrid1->setRedraw(true);
    MSFlexGrid1->setCol(col);
    MSFlexGrid1->setRow(row);
    QApplication::restoreOverrideCursor();
    EditorBusy = false;
    setStatus(1, "Ready");
}

void HMEditor::chooseValue()
{
    auto* r = rowAt(currentRow());
    if (!r)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EditorBusy = true;
    setStatus(1, "Building list...");
    std::int32_t min = 0;
    std::int32_t max = 0;
    GetTypeRange(r->Type, min, max);
    HMEdSelect chooser(program_.state(), this);
    chooser.InitList(r->Setting, wholeNumber(r->Value), min, max);
    QApplication::restoreOverrideCursor();
    std::int32_t chosen = chooser.ChosenValue;
    if (runChooser) {
        chosen = runChooser(chooser);
    } else {
        platform::dialogs().execWindow(&chooser, "HMEdSelect");
        chosen = chooser.ChosenValue;
    }
    r->Value = std::to_string(chosen);
    showValues();
    EditorBusy = false;
    setStatus(1, "Ready");
}

bool HMEditor::sec()
{
    return rasq::sec(program_.state(), program_.MultiplayerProtection, program_.TreeLevel);
}

bool HMEditor::queryUnload()
{
    leaveEditBox();
    if (!EditorChanged)
        return true;
    switch (closeStep(program_.state(), EditorChanged, program_.MultiplayerProtection,
                      program_.TreeLevel, hmEditorSetting("DisableAutoSave"))) {
    case CloseStep::Close:
    case CloseStep::Rejected:
        return true;
    case CloseStep::Write:
        SaveOnClose = true;
        break;
    case CloseStep::Ask:
        switch (platform::MsgBox(SaveQuestion, platform::vbYesNoCancel, "Element Editor", this)) {
        case platform::vbYes:
            SaveOnClose = true;
            break;
        case platform::vbNo:
            return true;
        default:
            return false;
        }
        break;
    }
    if (!SaveOnClose)
        return true;
    const auto saved = SaveElement(program_.state(), *rows);
    if (saved.ok())
        return true;
    // Nothing was written: the window stays open with the values, so they are not lost.
    SaveOnClose = false;
    support::ShowError(program_.context, {"", "Element not saved", saved.error()});
    return false;
}

void HMEditor::closeWindow()
{
    support::SavePosition(program_.context, this, PositionKey);
    closing_ = true;
    done(SaveOnClose ? QDialog::Accepted : QDialog::Rejected);
}

void HMEditor::closeEvent(QCloseEvent* event)
{
    if (closing_ || queryUnload()) {
        event->accept();
        if (!closing_)
            closeWindow();
    } else {
        event->ignore();
    }
}

void HMEditor::reject()
{
    // Esc and the window's close box go through the same decision as the menu's Exit.
    close();
}

void HMEditor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

void HMEditor::layoutControls()
{
    const int w = width();
    const int h = height();
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, w, menuHeight);
    FrameToolbarMain->setGeometry(0, menuHeight, w, twipsToPixels(420));
    const int labelWidth = twipsToPixels(2000);
    LabelDesc1->setGeometry(w - labelWidth - twipsToPixels(240), twipsToPixels(12), labelWidth,
                            twipsToPixels(195));
    LabelDesc2->setGeometry(w - labelWidth - twipsToPixels(240), twipsToPixels(207), labelWidth,
                            twipsToPixels(195));
    const int top = menuHeight + twipsToPixels(480);
    MSFlexGrid1->setGeometry(twipsToPixels(120), top, std::max(0, w - twipsToPixels(240)),
                             std::max(0, h - twipsToPixels(1600)));
    const int statusHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, h - statusHeight, w, statusHeight);
    if (EditorButton->isVisible())
        placeEditorButton();
}

bool EditCurrentElement(RasqProgram& program, QWidget* parent,
                        std::function<void(QWidget*)> showOptions)
{
    auto& state = program.state();
    const auto section = blockSection(state, state.CurrentBlock);
    if (section == "MODEL_DATA") {
        support::ShowError(program.context,
                           {"", "Not Editable",
                            "Edit MODEL_DATA by opening the model in TRELLON32. You can also "
                            "low-level-edit it with VEVEDOZI/VAZ."});
        return false;
    }
    if (section == "POLYGON_MODELS+") {
        support::ShowError(program.context,
                           {"", "Not Editable in this version",
                            "Edit POLYGON_MODEL+ by opening the model in TRELLON32. You can also "
                            "low-level-edit it with VEVEDOZI/VAZ."});
        return false;
    }
    if (state.CurrentBlock < 1 || state.CurrentBlock > state.NumBlocks)
        return false;
    const auto& block = state.Blocks[static_cast<std::size_t>(state.CurrentBlock - 1)];
    HMEditor editor(program, parent, std::move(showOptions));
    editor.InitHAMSection(section, state.CurrentElement, block.Count, block.TableOffset,
                          block.ElementSize, "");
    platform::dialogs().execWindow(&editor, "HMEditor");
    return true;
}

} // namespace corvane::rasq::ui
