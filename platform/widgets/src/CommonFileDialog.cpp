#include "corvane/platform/CommonFileDialog.h"

#include "corvane/platform/DirListBox.h"
#include "corvane/platform/DriveListBox.h"
#include "corvane/platform/FileListBox.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/QtDialogs.h"
#include "corvane/platform/TwipsLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace corvane::platform {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string join(const std::string& dir, const std::string& name)
{
    return (dir.empty() || dir.back() == '\\') ? dir + name : dir + "\\" + name;
}

std::string::size_type lastSeparator(const std::string& path)
{
    return path.find_last_of("\\/");
}

} // namespace

CommonFileDialog::CommonFileDialog(const FileDialogRequest& request, QWidget* parent)
    : QDialog(parent), request_(request)
{
    setObjectName("CommonFileDialog");
    setWindowTitle(request.title.empty() ? QString(request.save ? "Save As" : "Open")
                                         : qs(request.title));
    setFont(toQFont({}));
    fixWindow(*this, 7335, 4020, WindowKind::Dialog);

    LabelFileName =
        makeControl<QLabel>(this, "LabelFileName", {120, 120, 2895, 255}, "File &name:");
    FileName = makeControl<QLineEdit>(this, "FileName", {120, 375, 2895, 315});
    LabelFileName->setBuddy(FileName);
    FileList = makeControl<FileListBox>(this, "FileList", {120, 750, 2895, 2235});
    LabelFileType = makeControl<QLabel>(this, "LabelFileType", {120, 3045, 2895, 255},
                                        request.save ? "Save as &type:" : "Files of &type:");
    FileType = makeControl<QComboBox>(this, "FileType", {120, 3300, 2895, 315});
    LabelFileType->setBuddy(FileType);

    LabelFolders = makeControl<QLabel>(this, "LabelFolders", {3135, 120, 2700, 255}, "&Folders:");
    FolderPath = makeControl<QLabel>(this, "FolderPath", {3135, 375, 2700, 315});
    FolderPath->setTextFormat(Qt::PlainText);
    DirList = makeControl<DirListBox>(this, "DirList", {3135, 750, 2700, 2235});
    LabelFolders->setBuddy(DirList);
    LabelDrives = makeControl<QLabel>(this, "LabelDrives", {3135, 3045, 2700, 255}, "Dri&ves:");
    DriveList = makeControl<DriveListBox>(this, "DriveList", {3135, 3300, 2700, 315});
    LabelDrives->setBuddy(DriveList);

    CommandOK = makeControl<QPushButton>(this, "CommandOK", {5985, 375, 1215, 375}, "OK");
    CommandOK->setDefault(true);
    CommandCancel =
        makeControl<QPushButton>(this, "CommandCancel", {5985, 855, 1215, 375}, "Cancel");
    connect(CommandOK, &QPushButton::clicked, this, &CommonFileDialog::accept);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    for (int i = 1; i <= vbFilterCount(request.filter); ++i)
        FileType->addItem(qs(qtFilterAt(request.filter, i)));
    if (FileType->count() == 0)
        FileType->addItem("All Files (*.*)");
    const int index = request.filterIndex >= 1 && request.filterIndex <= FileType->count()
                          ? request.filterIndex - 1
                          : 0;
    FileType->setCurrentIndex(index);
    FileList->setPattern(vbFilterPatterns(request.filter, index + 1));

    connect(FileType, &QComboBox::currentIndexChanged, this, &CommonFileDialog::onTypeChanged);
    connect(DirList, &DirListBox::pathChanged, this, &CommonFileDialog::onPathChanged);
    connect(DriveList, &DriveListBox::driveChanged, this, &CommonFileDialog::onDriveChanged);
    connect(FileList, &QListWidget::itemSelectionChanged, this, &CommonFileDialog::onFileSelected);
    connect(FileList, &QListWidget::itemDoubleClicked, this, [this] {
        onFileSelected();
        accept();
    });

    // A start name with a folder starts in that folder.
    std::string name = request.fileName;
    std::string dir = request.initialDir;
    if (const auto slash = lastSeparator(name); slash != std::string::npos) {
        if (directoryExists(name.substr(0, slash + 1)))
            dir = name.substr(0, slash + 1);
        name = name.substr(slash + 1);
    }
    startIn(dir);
    FileName->setText(qs(name));

    setTabOrder(FileName, FileList);
    setTabOrder(FileList, FileType);
    setTabOrder(FileType, DirList);
    setTabOrder(DirList, DriveList);
    setTabOrder(DriveList, CommandOK);
    setTabOrder(CommandOK, CommandCancel);
    FileName->setFocus();
}

void CommonFileDialog::startIn(const std::string& windowsDir)
{
    // Where the request points, else the root of drive C, else of the first drive there is.
    for (const std::string& start :
         {windowsDir, std::string("C:\\"), std::string{DriveList->driveLetter(), ':', '\\'}}) {
        if (!start.empty() && start.front() != 0 && DirList->setPath(start))
            break;
    }
    onPathChanged(qs(DirList->path()));
}

int CommonFileDialog::filterIndex() const
{
    return FileType->currentIndex() + 1;
}

void CommonFileDialog::onPathChanged(const QString& path)
{
    FolderPath->setText(path);
    FileList->setPath(path.toStdString());
    DriveList->setDrive(path.toStdString());
}

void CommonFileDialog::onDriveChanged(char letter)
{
    // A drive that cannot be read leaves the folder list where it was.
    if (!DirList->setPath(std::string{letter, ':'}))
        DriveList->setDrive(DirList->path());
}

void CommonFileDialog::onTypeChanged(int index)
{
    FileList->setPattern(vbFilterPatterns(request_.filter, index + 1));
}

void CommonFileDialog::onFileSelected()
{
    const auto selected = FileList->selectedItems();
    if (!selected.isEmpty())
        FileName->setText(selected.front()->text());
}

std::string CommonFileDialog::fullPath(const std::string& typed) const
{
    if (driveLetterOf(typed) && typed.size() >= 2 && typed[1] == ':')
        return typed;
    const std::string here = DirList->path();
    if (!typed.empty() && (typed.front() == '\\' || typed.front() == '/'))
        return here.substr(0, 2) + typed;
    return join(here, typed);
}

void CommonFileDialog::accept()
{
    // Enter in the folder list has opened the folder it is on; the dialog stays.
    if (DirList->hasFocus())
        return;
    std::string typed = FileName->text().trimmed().toStdString();
    if (typed.empty())
        return;
    if (typed.find_first_of("*?") != std::string::npos) {
        FileList->setPattern(typed);
        return;
    }
    std::string path = fullPath(typed);
    if (directoryExists(path)) {
        DirList->setPath(path);
        FileName->clear();
        return;
    }
    const auto slash = lastSeparator(path);
    const std::string folder = path.substr(0, slash + 1);
    std::string name = path.substr(slash + 1);
    if (!directoryExists(folder)) {
        tell(path + "\nPath does not exist.\nCheck the path and try again.");
        return;
    }
    // Named in the folder's own spelling, as the folder list shows it.
    path = join(DirListBox::normalisedPath(folder), name);
    if (request_.save && name.find('.') == std::string::npos)
        path += filterExtension(request_.filter, filterIndex());
    if (const auto host = toHostPath(path))
        path = toWindowsPath(*host);
    const bool exists = fileExists(path);
    if (!request_.save && request_.fileMustExist && !exists) {
        tell(typed + "\nFile not found.\nCheck the file name and try again.");
        return;
    }
    if (request_.save && request_.overwritePrompt && exists &&
        !askYesNo(path + " already exists.\nDo you want to replace it?"))
        return;
    chosen_ = path;
    QDialog::accept();
}

bool CommonFileDialog::askYesNo(const std::string& text)
{
    std::unique_ptr<QMessageBox> box(
        createMessageBox(this, text, vbYesNo | vbExclamation, windowTitle().toStdString()));
    box->exec();
    return messageBoxAnswer(*box) == vbYes;
}

void CommonFileDialog::tell(const std::string& text)
{
    std::unique_ptr<QMessageBox> box(
        createMessageBox(this, text, vbOKOnly | vbExclamation, windowTitle().toStdString()));
    box->exec();
}

} // namespace corvane::platform
