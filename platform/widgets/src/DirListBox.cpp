/*
 * Shows a directory as an indented chain from its root down to itself, followed by its
 * subdirectories, and moves to an entry when it is activated. A path enters through setPath, gets
 * one spelling from normalisedPath, which also rejects what is not an existing directory, and is
 * kept in path_; fill() then rebuilds the rows from it. ancestorCount_ and subdirCount_ describe
 * the last fill, and listEntry depends on them to turn an index into a row. lastOnDrive_ keeps the
 * latest path for each drive letter.
 */
#include "corvane/platform/DirListBox.h"

#include "corvane/platform/Files.h"
#include "corvane/platform/Paths.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace corvane::platform {

namespace {

// The row text is just an indented name, so the full path sits under this role for onActivated and
// listEntry.
constexpr int PathRole = Qt::UserRole;

std::string rootOf(char letter)
{
    return std::string(1, letter) + ":\\";
}

// "C:\" and "A" give "C:\A", "C:\A" and "B" give "C:\A\B"; an empty dir gives the name alone.
std::string join(const std::string& dir, const std::string& name)
{
    return (dir.empty() || dir.back() == '\\' || dir.back() == '/') ? dir + name
                                                                    : dir + "\\" + name;
}

} // namespace

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, &DirListBox::onActivated);
}

std::string DirListBox::normalisedPath(std::string_view windowsPath)
{
    const auto host = toHostPath(windowsPath);
    if (!host)
        return {};
    // With the error code, a path that cannot be examined counts as no directory instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(*host, ec))
        return {};
    const char letter = driveLetterOf(windowsPath);
    if (!letter) {
        std::string w = toWindowsPath(*host);
        if (w.size() == 2 && w[1] == ':')
            w += '\\';
        return w;
    }
    const auto d = drive(letter);
    if (!d)
        return {};
    // The result is rebuilt from the part below the drive's host root: with C at /srv/c, the host
    // path /srv/c/Docs/./New leaves Docs/New and ends as "C:\Docs\New".
    const auto relative =
        host->lexically_normal().lexically_relative(d->hostRoot.lexically_normal());
    std::string result = rootOf(letter);
    for (const auto& part : relative) {
        const std::string s = part.string();
        if (s.empty() || s == ".")
            continue;
        if (s == "..")
            return {}; // outside its drive
        result = join(result, s);
    }
    return result;
}

bool DirListBox::setPath(std::string_view windowsPath)
{
    std::string normal;
    const char letter = driveLetterOf(windowsPath);
    if (letter && windowsPath.size() == 2) {
        // A bare drive: where this list last was on it (when that still exists), else its root.
        if (const auto it = lastOnDrive_.find(letter); it != lastOnDrive_.end())
            normal = normalisedPath(it->second);
        if (normal.empty())
            normal = normalisedPath(rootOf(letter));
    } else {
        normal = normalisedPath(windowsPath);
    }
    if (normal.empty())
        return false;
    const bool changed = normal != path_;
    path_ = normal;
    if (const char l = driveLetterOf(path_))
        lastOnDrive_[l] = path_;
    // The rows are rebuilt even for an unchanged path, and before the signal, so that a slot
    // already finds the new entries.
    fill();
    if (changed)
        emit pathChanged(QString::fromStdString(path_));
    return true;
}

void DirListBox::refresh()
{
    fill();
}

void DirListBox::fill()
{
    clear();
    // Zeroed before the early return, so that listEntry finds nothing in an empty list.
    subdirCount_ = 0;
    ancestorCount_ = 0;
    if (path_.empty())
        return;
    const QIcon openIcon = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the shown directory.
    std::vector<std::pair<std::string, std::string>> chain; // name, full path
    const char letter = driveLetterOf(path_);
    std::string rest = path_;
    std::string prefix;
    if (letter) {
        prefix = rootOf(letter);
        // normalisedPath ends a bare drive with a backslash, so the three characters dropped here
        // are the root already held in prefix.
        rest = path_.substr(3);
        chain.push_back({prefix, prefix});
    } else {
        prefix = path_.front() == '/' ? "/" : "";
        rest = path_.substr(prefix.size());
        chain.push_back({prefix.empty() ? path_ : prefix, prefix});
    }
    std::string built = prefix;
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string name = rest.substr(start, end - start);
        if (!name.empty()) {
            built = join(built, name);
            chain.push_back({name, built});
        }
        start = end + 1;
    }
    int level = 0;
    for (const auto& [name, full] : chain) {
        auto* item = new QListWidgetItem(
            openIcon, QString(level * 2, ' ') + QString::fromStdString(name), this);
        item->setData(PathRole, QString::fromStdString(full));
        ++level;
    }
    // The chain has at least its root entry. "C:\A\B" makes three entries, so two ancestors, and
    // row 2 is the shown directory.
    ancestorCount_ = static_cast<int>(chain.size()) - 1;
    setCurrentRow(static_cast<int>(chain.size()) - 1);

    // The listing is already in name order without case.
    std::vector<std::string> subdirs;
    for (const auto& e : listDirectory(path_, "*"))
        if (e.attributes.directory && !e.attributes.hidden)
            subdirs.push_back(e.name);
    // level is not raised here: the subdirectories are siblings, one step deeper than the shown
    // directory.
    for (const auto& name : subdirs) {
        auto* item = new QListWidgetItem(
            closedIcon, QString(level * 2, ' ') + QString::fromStdString(name), this);
        item->setData(PathRole, QString::fromStdString(join(path_, name)));
    }
    subdirCount_ = static_cast<int>(subdirs.size());
}

std::string DirListBox::listEntry(int vbIndex) const
{
    // Index 0 is the first subdirectory, -1 the shown directory, -2 its parent. In "C:\A\B"
    // ancestorCount_ is 2, so -2 leads to row 1, "C:\A", and -4 to row -1, which yields an empty
    // string.
    const int currentRow = ancestorCount_;
    const int row = currentRow + 1 + vbIndex;
    if (vbIndex >= subdirCount_ || row < 0 || row >= count())
        return {};
    return item(row)->data(PathRole).toString().toStdString();
}

void DirListBox::keyboardSearch(const QString& search)
{
    if (search.isEmpty() || count() == 0)
        return;
    // The names carry the blanks of their level, which the view's own search would need typed.
    if (!typedAt_.isValid() || typedAt_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    typedAt_.start();
    typed_ += search;
    const int current = std::max(currentRow(), 0);
    // Looks at each row once, wrapping at the end: with 5 rows, current 3 and from 1 the order is
    // 4, 0, 1, 2, 3. The current row thus comes last and is kept if nothing else matches.
    const auto find = [this, current](const QString& prefix, int from) {
        for (int i = 0; i < count(); ++i) {
            const int row = (current + from + i) % count();
            if (item(row)->text().trimmed().startsWith(prefix, Qt::CaseInsensitive))
                return row;
        }
        return -1;
    };
    // A first letter moves on from the current entry; further letters refine it in place.
    int row = find(typed_, typed_.size() == search.size() ? 1 : 0);
    // When the longer text matches nothing, the newest key starts a search of its own: "a" then
    // "b" without an "ab" entry goes to the next "b".
    if (row < 0 && typed_.size() > search.size()) {
        typed_ = search;
        row = find(typed_, 1);
    }
    if (row >= 0)
        setCurrentRow(row);
}

void DirListBox::onActivated(QListWidgetItem* item)
{
    // The path is copied out of the item first, because fill() deletes the items, this one
    // included.
    if (item)
        setPath(item->data(PathRole).toString().toStdString());
}

} // namespace corvane::platform
