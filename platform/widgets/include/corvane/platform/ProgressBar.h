#pragma once
// VB's progress bar: Min, Max and Value set one at a time in any order, as the suite's progress
// procedures do (a Max below the Value no longer empties the bar the way Qt's range check
// would: the value is kept within the range instead), no percentage text.
//
//   ProgressBar wwbar(window);
//   wwbar.setMin(0); wwbar.setMax(666); wwbar.setValue(0);
#include <QProgressBar>

namespace corvane::platform {

class ProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    void setMin(int min);
    void setMax(int max);
    // Held within Min..Max.
    void setBarValue(int value);
    int min() const { return minimum(); }
    int max() const { return maximum(); }
    void setGeometryTwips(int left, int top, int width, int height);

private:
    int wanted_ = 0; // the value last set, applied again when the range allows
};

} // namespace corvane::platform
