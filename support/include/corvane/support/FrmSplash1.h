#pragma once
// The splash window shown while a program starts: the family name, the program's name with its
// shadow, the version and a status line the program writes its start-up steps into.
#include <QWidget>

#include <array>
#include <string>

class QLabel;

namespace corvane::platform {
class Line;
}

namespace corvane::support {

struct SupportContext;

class frmSplash1 : public QWidget
{
    Q_OBJECT
public:
    // productName: the name the program shows ("ZEZAZUDA" for the resource editor).
    explicit frmSplash1(const std::string& productName, QWidget* parent = nullptr);

    // The load handler: the version text and the shadow's place.
    void load(const SupportContext& ctx);
    void setStatus(const std::string& text);

    QLabel* Picture1 = nullptr;
    std::array<platform::Line*, 4> Line1{};
    QLabel* lblCompanyProduct = nullptr;
    std::array<QLabel*, 2> lblProductName{};
    QLabel* lbl32 = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblLicenseTo = nullptr;
    QLabel* lblCredit = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* LabelStatus = nullptr;

signals:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace corvane::support
