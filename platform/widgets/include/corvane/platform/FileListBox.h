#pragma once
// The file list of the suite's windows (VB FileListBox): the plain, visible files of Path that
// match Pattern ("*.hxm;*.ham"), without case, sorted by name.
#include <QListWidget>

#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform {

class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    std::string path() const { return path_; }
    bool setPath(std::string_view windowsPath); // false when the directory cannot be found
    std::string pattern() const { return pattern_; }
    void setPattern(std::string_view pattern);
    void refresh();

    // The chosen file's name, empty when none is chosen.
    std::string fileName() const;
    std::vector<std::string> fileNames() const;

signals:
    void pathChanged(const QString& path);

private:
    std::string path_;
    std::string pattern_ = "*.*";
};

} // namespace corvane::platform
