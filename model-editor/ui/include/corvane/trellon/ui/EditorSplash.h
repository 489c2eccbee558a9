#pragma once
// The editor's own splash window and the load step of its error box. The splash stays topmost
// while the editor starts and closes on a key or a mouse press on it; the error box shows its
// header after a blank and uses the suite font throughout.
#include <QWidget>

#include <array>

class QLabel;

namespace corvane::platform {
class Line;
}
namespace corvane::support {
class KobalEMsg;
struct SupportContext;
} // namespace corvane::support

namespace corvane::trellon::ui {

// Free stand-ins for the design's fonts that are not free: Times New Roman and Small Fonts.
inline constexpr const char* SerifFont = "Nimbus Roman";
inline constexpr const char* SmallFont = "DejaVu Sans";

class frmSplash1 : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash1(QWidget* parent = nullptr);

    // The load event: version text, the shadow's place, topmost.
    void load(const support::SupportContext& ctx);

    std::array<platform::Line*, 4> Line{};
    QLabel* lblCompanyProduct = nullptr;
    std::array<QLabel*, 2> lblProductName{};
    QLabel* Label1 = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    std::array<QLabel*, 4> Label2to5{};
    QLabel* lblWarning = nullptr;
    QLabel* lblLicenseTo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The editor's load step of the suite's error box (support::setErrorBoxLoad).
void loadEditorErrorBox(const support::SupportContext& ctx, support::KobalEMsg& box);

} // namespace corvane::trellon::ui
