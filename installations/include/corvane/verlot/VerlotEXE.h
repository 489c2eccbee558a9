#pragma once
// The choice of the executable (the detected version) for one directory: from the main list's
// "&Chg. E&XE" and from AutoSearch for each directory with a detected version.
#include "corvane/verlot/VerlotState.h"

#include <QDialog>

#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace corvane::verlot {

class VerlotEXE : public QDialog
{
    Q_OBJECT
public:
    explicit VerlotEXE(VerlotState& state, QWidget* parent = nullptr);
    ~VerlotEXE() override;

    // The directory the window works on (the form's tag).
    std::string tag;

    // Detects the versions of tag's directory into the list.
    void initlist();

    QLabel* Label1;
    QListWidget* ListEXEs;
    QPushButton* CommandOK;
    QPushButton* CommandSkip;

    void clickOK();
    void clickCancel();

private:
    VerlotState& state_;
};

} // namespace corvane::verlot
