#pragma once
// The resource editor's main window, the explorer: the block tree, the element list in four
// view modes, the preview strip with the embedded model preview placed over it, the toolbar of
// fifteen picture buttons with the progress label and bar, and the status bar. Controls carry
// the names of the original's design and are placed in twips by ExplorerGeometry; the handlers
// read and change the program state and call the engine.
#include "corvane/rasq/ui/Assistant.h"
#include "corvane/rasq/ui/Commands.h"
#include "corvane/rasq/ui/ElementPictures.h"
#include "corvane/rasq/ui/ExplorerGeometry.h"
#include "corvane/rasq/ui/RasqProgram.h"
#include "corvane/support/PreviewLink.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QFrame;
class QProgressBar;
class QMenu;
class QAction;

namespace corvane::platform {
class CommandTable;
class ImageList;
class ListItemsModel;
class ListView;
class PictureButton;
class PictureButtonBar;
class SplitterBar;
class StatusBar;
class TreeNodesModel;
class TreeView;
} // namespace corvane::platform

namespace corvane::rasq::ui {

class RasqMainForm;

// Where the explorer calls windows that other parts of the editor supply; each default says
// that the window is not there yet (or, for the silent ones, does nothing).
struct ExplorerSeams
{
    // The field preview of the selected element: true when it now shows a polygon model in the
    // embedded preview. Default: no field preview, nothing shown.
    std::function<bool(RasqMainForm&)> showElementPreview;
    // The element field editor for the current element.
    std::function<void(RasqMainForm&)> editElement;
    // The options dialog that the field editor's own options command opens (none: disabled).
    std::function<void(QWidget*)> showOptions;
    // Launch commands, options dialog, help assistant and other windows named by their command.
    std::function<void(RasqMainForm&, Cmd)> otherCommand;
};

class RasqMainForm : public QMainWindow, public AssistantPages
{
    Q_OBJECT
public:
    RasqMainForm(RasqProgram& program, std::vector<std::string> commandLine = {},
                 QWidget* parent = nullptr);
    ~RasqMainForm() override;

    RasqProgram& program() { return program_; }
    ExplorerSeams seams;

    // The load handler; runs once before the window is shown.
    void load();

    // Runs the assistant from screen and rebuilds the tree.
    void Assistent(std::int16_t screen);
    // What the tree and list show, to show it again after the file was parsed anew.
    struct ShownPlace
    {
        std::int16_t block = 0;
        std::string blockName;
        int row = -1;
        // The chosen element of a block's list: the number the list names it by and its element
        // file as it was read (empty when it could not be cut out).
        std::int16_t number = 0;
        std::string element;
        // The chosen row's text in any other list.
        std::string rowText;
    };
    ShownPlace shownPlace() const;
    // The list and the preview strip rebuilt from the new parse after the tree was: the block
    // found again by its name, and chosen again only the very element that was chosen (the same
    // number and the same bytes; in an HXM file it may lie on another row now) or, in another
    // list, the row of the same text. Otherwise nothing is chosen.
    void showAgain(const ShownPlace& place);
    // The row of the list now filled for block that holds what place chose; -1 when none does.
    int rowAgain(const ShownPlace& place, std::int16_t block) const;
    // The tree, list and strip of a file parsed anew after another program changed it.
    void showFileAgain(const ShownPlace& place);
    void rebuildTree(std::int16_t remembered);
    void HAM_Blocks_NodeClick(const std::string& key);
    void ListArchiveFiles();
    void ListFileBlocks();
    void ListBlockElements();
    // The current block's elements listed anew after a change, none chosen, the preview empty.
    void rebuildElementList();
    // The preview moved away, its field lines and buttons gone; clearShown: nothing is shown
    // there any more, so that no later placing brings the last model back.
    void hideElementPreview(bool clearShown);
    void ListReplacedRobots();
    void ListOtherModels();
    void ListErrors();
    void UpdateCommands(const std::string& kind, std::int16_t index);
    void MarkViewButton();
    void SizeControls(double& x);
    void TI_Adapt();
    void formResize();

    // List events.
    void HAM_Elements_ItemClick();
    void HAM_Elements_KeyUp();
    void HAM_Elements_DblClick();
    void HAM_Elements_MouseUp(int button);
    void HAM_Blocks_MouseDown(int button);
    void ShowPopupMenu();

    // Progress and status.
    void ProgressStart(const std::string& text);
    void ProgressStep(std::int16_t value, std::int16_t& max);
    void ProgressEnd();
    bool busy() const { return Busy; }

    // Commands.
    void HIcon_Click(int index);
    // Hides the hover frames of the toolbar and the preview buttons; "Ready" unless busy.
    void ClearIconHover();
    // Runs what the command does, whether or not its menu item is enabled now.
    bool runCommand(Cmd id);
    bool commandEnabled(Cmd id) const;
    bool commandVisible(Cmd id) const;
    QMenu* popupMenu() const { return MenuR; }
    void MenuElementDetails_Click();
    void MenuFileD2HAM_Click();
    void MenuExtrasRefresh_Click();
    void MenuFileQuit_Click();
    void setListView(int mode);

    // The preview menu ISO_Color and the two preview buttons.
    void ISOInitMenu();
    const support::PreviewMarks& previewMarks() const { return previewMarks_; }
    void MenuISOFlag_Click(std::size_t flag); // an index of support::PreviewFlags
    void MenuISOBKColor_Click(std::int16_t index);
    void MenuISOTextureSet_Click(std::int16_t index);
    void PIcon_Click(int index);
    QMenu* previewMenu() const;

    // Assistant pages.
    void showWelcome() override;
    void showOpenMode() override;
    void showOpenFile(const std::string& pattern) override;
    void checkTemplates() override;
    void showNewDest() override;
    void showSaveTemplate() override;
    void createFromTemplate() override;
    void saveTemplate() override;
    bool assistConfirmDelete() override;
    bool assistDelete() override;
    bool assistExtract() override;
    std::string assistChooseAdd() override;
    bool assistAdd() override;
    void assistAssign() override;
    void assistImport() override;
    // Replaces the selected element by an element file chosen on the add page.
    void MenuElementAddReplace_Click();

    // The model preview's window handle as StartPreview passes it.
    std::string previewHandle();
    bool PreviewShown = false;
    bool Busy = false;

    // Controls.
    platform::TreeView* HAM_Blocks = nullptr;
    platform::ListView* HAM_Elements = nullptr;
    QWidget* client = nullptr;
    platform::SplitterBar* splitter = nullptr; // imgSplitter and picSplitter
    QFrame* HAM_Preview = nullptr;
    std::array<QLabel*, 5> LabelLT{};
    platform::PictureButtonBar* PIcons = nullptr; // the preview buttons and their hover frame
    std::array<platform::PictureButton*, 2> PIcon{};
    platform::PictureButtonBar* HIcons = nullptr; // the toolbar and its hover frame
    std::array<platform::PictureButton*, 15> HIcon{};
    QLabel* wwlabel = nullptr;
    QProgressBar* wwbar = nullptr;
    platform::StatusBar* MainStatus = nullptr;
    QMenu* MenuR = nullptr;

    platform::ImageList* Root16 = nullptr;
    platform::ImageList* Root32 = nullptr;
    platform::ImageList* Elms16 = nullptr;
    platform::ImageList* Elms32 = nullptr;
    platform::TreeNodesModel* treeNodes = nullptr;
    platform::ListItemsModel* listItems = nullptr;
    ElementPictures pictures;

    // The layout in twips as last applied.
    ExplorerLayout layout;
    // The outer size the rules see, in twips.
    int windowWidthTwips() const;
    int windowHeightTwips() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The progress bar's range 0..max and value, set without drawing it at once.
    void setBar(int max, int value);
    void createControls();
    // A picture button that Tab reaches and Space clicks.
    void keyboardButton(platform::PictureButton* b);
    // What each command of the command table does; filled before the table is made.
    void createActions();
    void createCommands();
    void applyLayout();
    void commandLine();
    void InitImageLists();
    void fillList(const std::vector<struct ListColumn>& columns,
                  const std::vector<struct ListRow>& rows);
    // The field lines of the selected item and, for a polygon model, the embedded preview
    // reloaded with it; true when the preview now shows a model.
    bool showFieldPreview();
    void assistantCommand(const char* status, std::int16_t screen, bool rebuildList);
    // Set by the Delete step when the element left the file.
    bool elementDeleted_ = false;
    // After the field editor has closed: the file parsed again, the list rebuilt and the edited
    // element selected again.
    void afterFieldEditor();

    RasqProgram& program_;
    std::vector<std::string> commandLine_;
    platform::CommandTable* commands_ = nullptr;
    std::array<std::function<void()>, CommandCount> actions_;
    CommandStates states_;
    bool insertVisible_ = true;
    bool popupOutsideEditors_ = false; // MenuRZezaZuda and MenuRVornel shown
    std::int16_t insertPosition_ = -1;
    bool unloaded_ = false;
    bool listHadKeyboard_ = false; // the list had the focus when it was hidden to be filled
    support::PreviewMarks previewMarks_;
};

} // namespace corvane::rasq::ui
