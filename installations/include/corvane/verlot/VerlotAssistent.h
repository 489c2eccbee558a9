#pragma once
// The first-run assistant: shown while nothing is registered; leads to the manual entry or
// ends the program.
#include "corvane/verlot/VerlotState.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace corvane::verlot {

class VerlotAssistent : public QDialog
{
    Q_OBJECT
public:
    explicit VerlotAssistent(VerlotState& state, QWidget* parent = nullptr);

    QLabel* Label1;
    QRadioButton* ManualEnter;
    QRadioButton* AutoSearch;
    QLabel* Picture1;
    QLabel* Picture2;
    QPushButton* CommandOK;
    QPushButton* CommandQuit;

    void clickOK();
    void clickQuit();

protected:
    void reject() override; // the title bar's close: as "&OK", with the mode chosen
    void keyPressEvent(QKeyEvent* event) override;

private:
    VerlotState& state_;
};

} // namespace corvane::verlot
