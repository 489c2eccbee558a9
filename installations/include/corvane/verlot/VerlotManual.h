#pragma once
// Manual entry of an installation directory: drive list, directory list and the versions
// detected in the chosen directory.
#include "corvane/verlot/VerlotState.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace corvane::platform {
class DriveListBox;
class DirListBox;
} // namespace corvane::platform

namespace corvane::verlot {

class VerlotManual : public QDialog
{
    Q_OBJECT
public:
    explicit VerlotManual(VerlotState& state, QWidget* parent = nullptr);

    platform::DriveListBox* Drive1;
    platform::DirListBox* Dir1;
    QListWidget* ListEXEs;
    QPushButton* CommandOK;
    QPushButton* CommandCancel;

    void driveChange(char letter);
    void dirChange();
    void clickOK();
    void clickCancel();

protected:
    void reject() override;

private:
    VerlotState& state_;
};

} // namespace corvane::verlot
