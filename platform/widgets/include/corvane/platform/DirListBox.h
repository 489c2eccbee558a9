#pragma once
// The directory list of the suite's windows (VB DirListBox): the chosen directory with its
// parents above it and its subdirectories below it. Path is a Windows path without a final
// separator except at a drive's root ("C:\", "C:\GAMES"); setting it signals a change.
#include <QElapsedTimer>
#include <QListWidget>

#include <map>
#include <string>
#include <string_view>

namespace corvane::platform {

class DirListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    std::string path() const { return path_; }

    // Shows a directory. A bare drive ("d:") goes to the directory this list last showed on
    // that drive, else its root. False, and nothing changes, when the directory does not exist,
    // the drive is unknown or cannot be read, or the path leaves its drive.
    bool setPath(std::string_view windowsPath);

    // Lists the directory again (after something was created or deleted).
    void refresh();

    // VB numbering: listCount() subdirectories listed as 0 .. listCount()-1; -1 is the shown
    // directory, -2 its parent and so on up to the root. Empty text outside that range.
    int listCount() const { return subdirCount_; }
    std::string listEntry(int vbIndex) const;

    // The Windows form of a host directory as this list names it (same rules as path()).
    static std::string normalisedPath(std::string_view windowsPath);

    // Type-ahead: typed letters select the next entry whose name (without its indent) begins
    // with them.
    void keyboardSearch(const QString& search) override;

signals:
    void pathChanged(const QString& path);

private:
    void fill();
    void onActivated(QListWidgetItem* item);

    std::string path_;
    int subdirCount_ = 0;
    int ancestorCount_ = 0; // entries above the shown directory
    std::map<char, std::string> lastOnDrive_;
    QString typed_;
    QElapsedTimer typedAt_;
};

} // namespace corvane::platform
