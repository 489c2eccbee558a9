#pragma once
// The element field editor "Element Editor": the fields of one element in a two-column grid
// with branches that open and close, numbers typed over in place, list values picked in the
// value chooser, and the changed fields written back when the window closes (after a question,
// or at once with automatic saving), unless the element is protected.
#include "corvane/rasq/ElementEditing.h"
#include "corvane/rasq/ui/RasqProgram.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenuBar;
class QPushButton;

namespace corvane::platform {
class CommandTable;
class FlexGrid;
class PictureButton;
class PictureButtonBar;
class StatusBar;
class TextBox;
} // namespace corvane::platform

namespace corvane::rasq::ui {

class HMEdSelect;

class HMEditor : public QDialog
{
    Q_OBJECT
public:
    // optionsDialog: the options dialog, when the program has one (its command is off without).
    explicit HMEditor(RasqProgram& program, QWidget* parent = nullptr,
                      std::function<void(QWidget*)> optionsDialog = {});
    ~HMEditor() override;

    void InitHAMSection(const std::string& section, std::int16_t curElmnr, std::int32_t blockN,
                        std::int32_t blockP, std::int32_t blockL, const std::string& blockLname);
    bool sec();
    void SetHeader(int col, const QString& hname);

    // State of the window.
    std::unique_ptr<ElementRows> rows;
    bool EditorBusy = false;
    bool EditorChanged = false;
    bool SaveOnClose = false;
    QString SavedCellText;

    // Controls.
    QMenuBar* menuBar = nullptr;
    platform::CommandTable* commands = nullptr;
    QWidget* FrameToolbarMain = nullptr;
    platform::PictureButtonBar* HIcons = nullptr; // HIcon(0) to HIcon(3) with the hover frame
    std::vector<platform::PictureButton*> HIcon;
    QLabel* LabelDesc1 = nullptr;
    QLabel* LabelDesc2 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    platform::TextBox* EditorText = nullptr;
    QPushButton* EditorButton = nullptr;
    platform::StatusBar* StatusBar1 = nullptr;

    // The options dialog, when the program has one; the menu item is disabled without it.
    const std::function<void(QWidget*)> showOptions;
    // Runs the value chooser modal; tests replace it. Returns the chosen value.
    std::function<std::int32_t(HMEdSelect&)> runChooser;

    // Handlers, also called by tests.
    void enterCell();
    void actOnCell(int keyCode);
    void EditorText_Change();
    // Windows key codes: 13 Enter, 27 Esc, 38 Up, 40 Down.
    bool EditorText_KeyDown(int keyCode);
    void toggleBranch();
    void chooseValue();
    // The close decision; true when the window may close.
    bool queryUnload();
    void showValues();
    void HIcon_Click(int index);

    // The grid row of rows->Rows[i] is i + 1 (row 0 is the header).
    int currentRow() const;
    void setCurrentRow(int row);
    bool rowShown(int row) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutControls();
    void placeEditorButton();
    QRect currentCellRect() const;
    void setStatus(int panel, const QString& text);
    void showFieldStatus(int row);
    FieldRow* rowAt(int gridRow);
    std::string hmEditorSetting(const char* key) const;
    void closeWindow();
    // The edit box is left: a text the row does not take puts back the value the edit began with.
    void leaveEditBox();
    bool editTextTaken(const FieldRow& row) const;

    RasqProgram& program_;
    bool closing_ = false;
    int editRow_ = 0; // the grid row the edit box was opened on, 0 while none is open
    std::string editRowValue_;
};

// The explorer's Edit command from reading the block's structure section to the modal editor:
// the "Not Editable" boxes for model data and HXM models, else the editor for CurrentElement of
// CurrentBlock. Returns whether the editor was shown (the caller then parses the file again).
bool EditCurrentElement(RasqProgram& program, QWidget* parent,
                        std::function<void(QWidget*)> showOptions = {});

} // namespace corvane::rasq::ui
