#pragma once
// The open and save dialog of every program: a file name box, the file list, the folder list,
// the drive list and the filter list, all naming drive paths ("C:\MODELS\ROBOT.POL") as the
// suite's other windows do. The dialog service shows it for FileDialogRequest.
//
// Usage (what the service does):
//
//   CommonFileDialog dialog(request, parent);
//   if (dialog.exec() == QDialog::Accepted)
//       use(dialog.chosenPath(), dialog.filterIndex());
#include "corvane/platform/Dialogs.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane::platform {

class DirListBox;
class DriveListBox;
class FileListBox;

class CommonFileDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CommonFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);

    // The chosen file as a drive path, once accepted; a save names it with the chosen filter's
    // extension when it was typed without one.
    std::string chosenPath() const { return chosen_; }
    // The 1-based number of the filter chosen in the type list.
    int filterIndex() const;

    // OK: opens a folder that the name box names, lists the files of a typed pattern, or takes
    // the file (asking before an existing one is replaced, refusing a missing one to open).
    void accept() override;

    QLabel* LabelFileName;
    QLineEdit* FileName;
    FileListBox* FileList;
    QLabel* LabelFileType;
    QComboBox* FileType;
    QLabel* LabelFolders;
    QLabel* FolderPath;
    DirListBox* DirList;
    QLabel* LabelDrives;
    DriveListBox* DriveList;
    QPushButton* CommandOK;
    QPushButton* CommandCancel;

private:
    void startIn(const std::string& windowsDir);
    void onPathChanged(const QString& path);
    void onDriveChanged(char letter);
    void onTypeChanged(int index);
    void onFileSelected();
    // The drive path a typed name stands for: as typed when it names its drive, else within the
    // shown folder (or its drive's root for a name beginning with "\").
    std::string fullPath(const std::string& typed) const;
    bool askYesNo(const std::string& text);
    void tell(const std::string& text);

    FileDialogRequest request_;
    std::string chosen_;
};

} // namespace corvane::platform
