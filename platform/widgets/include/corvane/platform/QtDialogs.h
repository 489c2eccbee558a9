#pragma once
// The Qt side of the modal-box service: how a VB message-box style becomes a QMessageBox and how
// a VB file filter becomes a Qt one. Kept apart from the service so that tests can check both
// without showing anything.
#include <string>
#include <string_view>

class QMessageBox;
class QWidget;

namespace corvane::platform {

// A message box with the buttons, icon and default button of a VB style. The caller owns it.
QMessageBox* createMessageBox(QWidget* parent, const std::string& text, int style,
                              const std::string& title);

// The VB answer of the button the user pressed on a box made by createMessageBox; a box closed
// without a button gives the answer of its escape button (vbCancel, vbNo, vbOK as VB would).
int messageBoxAnswer(const QMessageBox& box);

// "Text|*.txt|All|*.*" as "Text (*.txt);;All (*.*)"; a description that already ends in its
// patterns in parentheses is kept as it is. Pattern lists separated by ";" become blank lists.
std::string qtFilterFromVb(std::string_view vbFilter);

// The Qt filter string of the 1-based filter number of a VB filter (empty when out of range),
// and the 1-based number of a Qt filter string within the converted list (1 when not found).
std::string qtFilterAt(std::string_view vbFilter, int index);
int vbFilterIndexOf(std::string_view vbFilter, std::string_view qtFilter);

// How many filters a VB filter lists, and the ";"-separated patterns of the 1-based one ("*.*"
// when out of range).
int vbFilterCount(std::string_view vbFilter);
std::string vbFilterPatterns(std::string_view vbFilter, int index);

} // namespace corvane::platform
