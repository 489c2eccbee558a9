/*
 * Lists the names of the files in one directory that match a semicolon-separated set of wildcards.
 * setPath and setPattern store their value and call refresh(), which reads the directory again;
 * without a path the list stays empty.
 */
#include "corvane/platform/FileListBox.h"

#include "corvane/platform/DirListBox.h"
#include "corvane/platform/Files.h"

#include <algorithm>

namespace corvane::platform {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {}

bool FileListBox::setPath(std::string_view windowsPath)
{
    // The same normalisation as in the directory list, so both spell a directory alike. On failure
    // the old path and rows stay.
    const std::string normal = DirListBox::normalisedPath(windowsPath);
    if (normal.empty())
        return false;
    const bool changed = normal != path_;
    path_ = normal;
    refresh();
    if (changed)
        emit pathChanged(QString::fromStdString(path_));
    return true;
}

void FileListBox::setPattern(std::string_view pattern)
{
    pattern_ = pattern.empty() ? std::string("*.*") : std::string(pattern);
    refresh();
}

void FileListBox::refresh()
{
    clear();
    if (path_.empty())
        return;
    std::vector<std::string> patterns;
    std::size_t start = 0;
    // "*.txt; *.doc" gives "*.txt" and, once trimmed, "*.doc". A piece of blanks becomes empty and
    // is dropped; if no piece is left, no file matches.
    while (start <= pattern_.size()) {
        std::size_t end = pattern_.find(';', start);
        if (end == std::string::npos)
            end = pattern_.size();
        std::string p = pattern_.substr(start, end - start);
        p.erase(0, p.find_first_not_of(' '));
        p.erase(p.find_last_not_of(' ') + 1);
        if (!p.empty())
            patterns.push_back(p);
        start = end + 1;
    }
    // The listing is already in name order without case.
    std::vector<std::string> names;
    for (const auto& e : listDirectory(path_, "*")) {
        if (e.attributes.directory || e.attributes.hidden || e.attributes.system)
            continue;
        // Stops at the first matching pattern, so a file that fits several is listed once.
        if (std::any_of(patterns.begin(), patterns.end(),
                        [&](const std::string& p) { return wildcardMatch(p, e.name); }))
            names.push_back(e.name);
    }
    for (const auto& n : names)
        addItem(QString::fromStdString(n));
}

std::string FileListBox::fileName() const
{
    const auto* item = currentItem();
    return item ? item->text().toStdString() : std::string();
}

std::vector<std::string> FileListBox::fileNames() const
{
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(item(i)->text().toStdString());
    return out;
}

} // namespace corvane::platform
