#pragma once
// The library's modal error box: icon, right-aligned header, a line, the wrapping message and OK.
#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace corvane::support {

struct SupportContext;

class KobalEMsg : public QDialog
{
    Q_OBJECT
public:
    explicit KobalEMsg(QWidget* parent = nullptr);

    // Fills the box from lib.ErrHeader and lib.ErrMessage (the load handler).
    void load(const SupportContext& ctx);

    QLabel* Icon = nullptr;
    QLabel* ErrorHeader = nullptr;
    QFrame* HeaderLine = nullptr;
    QPlainTextEdit* ErrorMessage = nullptr;
    QPushButton* ButtonOK = nullptr;
};

} // namespace corvane::support
