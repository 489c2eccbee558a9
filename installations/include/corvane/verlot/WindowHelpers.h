#pragma once
// What the register's windows share beyond the platform's twips layout: the version list fill,
// the detection into a list and registering with the error box.
#include "corvane/verlot/Register.h"

#include <string>

class QListWidget;
class QPushButton;

namespace corvane::verlot {

// Fills a version list from a detection: the found items, enabled, or the single item
// "No Descent versions found!", disabled. Returns whether something was found.
bool fillVersionList(QListWidget& list, const Detection& found);

// A version chosen in the list enables the button: by a click, as the mouse does, and by any
// change of the selection (arrow keys, Space), so the keyboard can register too.
void enableOnChoice(QListWidget& list, QPushButton& ok);

// The detection of the register into a list, as the windows run it: clears the list, shows
// "Scanning..." while it works, then the result.
bool DetectVersions(VerlotState& state, const std::string& directory, QListWidget& list);

// RegisterVersion for the windows: when nothing could be written (the register file cannot be
// read or replaced), the error box says so instead of the window closing as if registered.
bool registerOrSay(VerlotState& state, const std::string& directory, int k);

} // namespace corvane::verlot
