#pragma once
// The AutoSearch window: walks every fixed drive and offers each directory with a detected
// version for registration. Cancelling closes it at once, also in the middle of the walk.
#include "corvane/verlot/Register.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace corvane::verlot {

class VerlotAutoS : public QWidget
{
    Q_OBJECT
public:
    explicit VerlotAutoS(VerlotState& state, QWidget* parent = nullptr);
    ~VerlotAutoS() override;

    void SearchDrives();
    // Searches one directory and everything below it.
    void SearchPaths(const std::string& directory);

    QLabel* Picture1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* CommandCancel;
    QListWidget* ListEXEs;

    std::int32_t ScanCount = 0;
    std::int32_t FoundCount = 0;
    bool SearchGoing = true;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void offer(const std::string& directory, const std::vector<ListedFile>& files);
    VerlotState& state_;
};

} // namespace corvane::verlot
