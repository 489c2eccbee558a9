#pragma once
// The assistant's element operations on the open resource file: the pages that choose an
// element file, confirm a delete, assign a replacement number and pick an element of the game's
// own HAM, and the steps the dispatcher calls behind screens 12, 13 and 20 to 24. Each step
// answers what the dispatcher should do next; the engine reports its own failures.
#include "corvane/rasq/ui/AssistantPages.h"

#include <cstdint>
#include <string>

class QLineEdit;

namespace corvane::platform {
class FileListBox;
class ImageList;
class TreeNodesModel;
class TreeView;
} // namespace corvane::platform

namespace corvane::rasq::ui {

class ElementPictures;

class HMExtract : public AssistantPage
{
    Q_OBJECT
public:
    explicit HMExtract(RasqProgram& program, QWidget* parent = nullptr);
    void load();
    void next();

    QLineEdit* HMFileName = nullptr;
    QLabel* HMExt = nullptr;
};

class HMAdd : public AssistantPage
{
    Q_OBJECT
public:
    // block: the block whose element files are offered.
    HMAdd(RasqProgram& program, int block, QWidget* parent = nullptr);
    void load();
    void ShowAddDirectory();
    void chooseDirectory();
    void finish();

    QLabel* LabelDir = nullptr;
    QPushButton* ButtonDir = nullptr;
    platform::FileListBox* FileBoxAdd = nullptr;
    std::string AddDir;

private:
    int block_;
};

class HMDelete : public AssistantPage
{
    Q_OBJECT
public:
    explicit HMDelete(RasqProgram& program, QWidget* parent = nullptr);
    QLabel* LabelWarning = nullptr;
};

// The assign page: a plain dialog, not one of the assistant's pages.
class RasqAssign : public QDialog
{
    Q_OBJECT
public:
    RasqAssign(RasqProgram& program, ElementPictures& pictures, QWidget* parent = nullptr);
    void load();
    void nodeClick(const QString& key);
    void TextNr_Change();
    void ok();

    QLabel* LabelText = nullptr;
    platform::TreeView* ElementList = nullptr;
    platform::TreeNodesModel* nodes = nullptr;
    platform::ImageList* ILElements16 = nullptr;
    QLabel* LabelElementOld = nullptr;
    QLabel* PictureElementOld = nullptr;
    QLabel* LabelElementNew = nullptr;
    QLabel* PictureElementNew = nullptr;
    QLineEdit* TextNr = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    BlockRecord BlockCopy;
    std::int32_t OldNumber = 0;
    std::int32_t NewNumber = 0;

private:
    RasqProgram& program_;
    ElementPictures& pictures_;
};

class HMImport : public AssistantPage
{
    Q_OBJECT
public:
    // pages: the dispatcher's pages, for the nested extract and insert.
    HMImport(RasqProgram& program, AssistantPages& pages, ElementPictures& pictures,
             QWidget* parent = nullptr);
    // Switches to the game's HAM and fills the tree; false when the page has already closed
    // itself (the block kind is missing there) and must not be shown.
    bool load();
    void nodeClick(const QString& key);
    void next();
    void cancel();
    // The user's file is current again (every way out puts it back).
    bool restored() const { return restored_; }
    void RestoreCurrentFile();

    platform::TreeView* ElementList = nullptr;
    platform::TreeNodesModel* nodes = nullptr;
    platform::ImageList* ILElements16 = nullptr;

    FileRecord SavedFile;
    std::int16_t SavedBlock = 0;
    std::int16_t SavedElement = 0;
    std::string SavedExtension;
    BlockRecord BlockCopy;
    std::int16_t ImportIndex = 0;

protected:
    void reject() override; // Esc and the frame: as Cancel

private:
    AssistantPages& pages_;
    ElementPictures& pictures_;
    bool restored_ = true;
};

// The block an element operation acts on: the current block, or, while the list shows a file's
// blocks, the block clicked there; 0 when there is none.
int TargetBlock(const RasqProgram& program);

// The element-file directory with a final separator; empty, after the editor's error box, when
// none is set.
std::string GetHmelDir(RasqProgram& program);
// True, after the editor's error box, when the open file is the game's own HAM and the
// multiplayer protection is on.
bool RefuseGameHam(RasqProgram& program);

// Screen 20: the element file's name; true when one was chosen (ElementFilePath).
bool AssistExtract(RasqProgram& program, QWidget* parent);
// Screen 21: the chosen element file's path, or empty.
std::string AssistChooseAdd(RasqProgram& program, QWidget* parent);
// Screen 12: inserts ElementFilePath into the target block at InsertIndex; false (file
// untouched, no parse) when refused or failed.
bool AssistAdd(RasqProgram& program);
// Screen 22: asks (unless "ConfirmateDelete" is "0"); true when the delete should go ahead.
bool AssistConfirmDelete(RasqProgram& program, QWidget* parent);
// Screen 13: deletes the current element; false (and the file untouched) when refused or when
// the engine reports a failure, so no parse follows.
bool AssistDelete(RasqProgram& program);
// Screen 23: the assign page; leaves AssistScreen = 10.
void AssistAssign(RasqProgram& program, ElementPictures& pictures, QWidget* parent);
// Screen 24: the import page with its nested extract and insert; leaves AssistScreen = 10.
void AssistImport(RasqProgram& program, AssistantPages& pages, ElementPictures& pictures,
                  QWidget* parent);

// Replaces the current element by the element file in one step (the file is checked first and
// changes only when the delete and the insert both succeed), then parses the file again. False
// when refused or failed; the file is then as it was.
bool ReplaceCurrentElement(RasqProgram& program, const std::string& elementFile);
// The same for another element of the current file (the one handed to another program).
bool ReplaceElement(RasqProgram& program, const std::string& elementFile, int block, int element);

} // namespace corvane::rasq::ui
