#pragma once
// The value chooser "Select": the named values of a field's list, a number entry that accepts
// only numbers within the field type's range, OK and Cancel. The caller fills it with InitList,
// shows it modal and reads ChosenValue afterwards (unchanged when it was cancelled or closed).
#include "corvane/rasq/ElementEditing.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane::platform {
class ListView;
class ListItemsModel;
} // namespace corvane::platform

namespace corvane::rasq::ui {

class HMEdSelect : public QDialog
{
    Q_OBJECT
public:
    HMEdSelect(RasqState& state, QWidget* parent = nullptr);
    ~HMEdSelect() override;

    void InitList(const std::string& expression, std::int32_t curSel, std::int32_t minv,
                  std::int32_t maxv);

    std::int32_t ChosenValue = 0;

    platform::ListView* ListView1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    // The handlers, also for tests.
    void Text1_Change();
    void ListView1_ItemClick(int row);
    void ListView1_DblClick();
    void Command1_Click();
    void Command2_Click();

private:
    void showValue(std::int32_t n);

    RasqState& state_;
    std::unique_ptr<platform::ListItemsModel> items_;
    std::vector<std::int32_t> tags_;
    std::int32_t minv_ = 0;
    std::int32_t maxv_ = 0;
};

} // namespace corvane::rasq::ui
