#pragma once
// The walk of AutoSearch over one drive, without windows: depth first, a directory before the
// directories below it, each directory's subdirectories in listing order. Hidden (dot) names
// are skipped and symbolic links to directories are not followed, so link loops end. Each
// directory is listed once; its plain files go to the visitor, its subdirectories to the walk.
#include "corvane/verlot/Register.h"

#include <functional>
#include <string>
#include <vector>

namespace corvane::verlot {

struct WalkVisitor
{
    // Asked before each directory is entered; true stops the walk at once.
    std::function<bool()> cancelled;
    // Called for each directory entered: its Windows path (with a final separator) and its
    // plain, not hidden files.
    std::function<void(const std::string& windowsDir, const std::vector<ListedFile>& files)> visit;
};

// Walks the tree below windowsRoot (for example "C:\"); returns the number of directories
// entered. An unreadable directory is entered (and counted) but yields nothing; a root that
// does not resolve is not entered.
long long walkTree(const std::string& windowsRoot, const WalkVisitor& visitor);

// The drives AutoSearch looks through: the fixed drives of the drive map from C to Z.
std::vector<char> searchDrives();

} // namespace corvane::verlot
