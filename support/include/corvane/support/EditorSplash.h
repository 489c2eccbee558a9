#pragma once
// The splash window and the error box's load step of the two editing programs (the polygon-model
// editor and the texturing viewer). One window for both: each program hands in its design (the
// product name's place and colours, the label colours, its texts and background picture). The
// splash stays topmost while the program starts and closes on a key or a mouse press on its own
// surface; the error box shows its header after a blank and uses the suite font throughout.
#include <QColor>
#include <QWidget>

#include <array>
#include <string>

class QLabel;

namespace corvane::platform {
class Line;
}

namespace corvane::support {

class KobalEMsg;
struct SupportContext;

// Free stand-ins for the splash's fonts that are not free: Times New Roman and Small Fonts.
inline constexpr const char* SerifFont = "Nimbus Roman";
inline constexpr const char* SmallFont = "DejaVu Sans";

struct EditorSplashDesign
{
    std::string productName;
    int productLeft = 3615; // twips; Top and Height are the same in both programs
    int productWidth = 3570;
    QColor productColour; // index 0; index 1 is the black shadow
    QColor companyColour;
    // Label1, lblPlatform, lblVersion, lblCopyright, lblWarning, lblLicenseTo (and Label4, or
    // Label3 to Label5 where creditsColoured); invalid: the default text colour.
    QColor textColour;
    bool creditsColoured = false;
    std::string platformText;
    int platformLeft = 4710;
    int platformWidth = 2415;
    std::array<std::string, 4> credits; // Label2 to Label5
    // The background picture: a diagonal gradient through three colours.
    std::array<QColor, 3> background;
};

// The two programs' designs.
EditorSplashDesign modelEditorSplashDesign();
EditorSplashDesign texturingViewerSplashDesign();

class EditorSplash : public QWidget
{
    Q_OBJECT
public:
    explicit EditorSplash(const EditorSplashDesign& design, QWidget* parent = nullptr);

    // The load event: version text, the shadow's place, topmost.
    void load(const SupportContext& ctx);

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

private:
    std::array<QColor, 3> background_;
};

// The editing programs' load step of the suite's error box (SupportContext::errorBoxLoad).
void loadEditorErrorBox(const SupportContext& ctx, KobalEMsg& box);

} // namespace corvane::support
