#include "corvane/verlot/AutoSearch.h"

#include "corvane/platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace corvane::verlot {

namespace {

struct Pending
{
    std::string host;
    std::string windows; // with a final separator
};

// Lists one directory: plain files (with their sizes, following file links) and real
// subdirectories (links to directories are not followed).
void listOne(const std::string& host, std::vector<ListedFile>& files,
             std::vector<std::string>& subdirs)
{
    files.clear();
    subdirs.clear();
    DIR* dir = ::opendir(host.c_str());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.')
            continue; // ".", ".." and hidden names
        unsigned char type = e->d_type;
        struct stat st
        {
        };
        if (type == DT_UNKNOWN) {
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        if (type == DT_DIR) {
            subdirs.emplace_back(name);
        } else if (type == DT_REG || type == DT_LNK) {
            // A link counts as the file it points to; a link to a directory is neither.
            if (::fstatat(fd, name, &st, 0) == 0 && S_ISREG(st.st_mode))
                files.push_back({name, static_cast<std::uint64_t>(st.st_size)});
        }
    }
    ::closedir(dir);
}

} // namespace

long long walkTree(const std::string& windowsRoot, const WalkVisitor& visitor)
{
    const auto hostRoot = platform::toHostPath(windowsRoot);
    struct stat rootStat
    {
    };
    // A drive whose folder has gone is not entered.
    if (!hostRoot || ::stat(hostRoot->c_str(), &rootStat) != 0 || !S_ISDIR(rootStat.st_mode))
        return 0;
    std::string rootWindows = windowsRoot;
    if (!rootWindows.empty() && rootWindows.back() != '\\' && rootWindows.back() != '/')
        rootWindows += '\\';

    long long entered = 0;
    std::vector<Pending> stack{{hostRoot->string(), rootWindows}};
    std::vector<ListedFile> files;
    std::vector<std::string> subdirs;
    while (!stack.empty()) {
        if (visitor.cancelled && visitor.cancelled())
            break;
        Pending here = std::move(stack.back());
        stack.pop_back();
        ++entered;
        listOne(here.host, files, subdirs);
        if (visitor.visit)
            visitor.visit(here.windows, files);
        // Pushed in reverse so that they are searched in listing order.
        const std::string hostPrefix = here.host.back() == '/' ? here.host : here.host + '/';
        for (auto it = subdirs.rbegin(); it != subdirs.rend(); ++it)
            stack.push_back({hostPrefix + *it, here.windows + *it + '\\'});
    }
    return entered;
}

std::vector<char> searchDrives()
{
    std::vector<char> letters;
    for (const auto& d : platform::drives())
        if (d.letter >= 'C' && d.letter <= 'Z' && d.type == platform::DriveType::Fixed)
            letters.push_back(d.letter);
    std::sort(letters.begin(), letters.end());
    return letters;
}

} // namespace corvane::verlot
