#pragma once
// The About box: the program's name and version, and a tab strip of credits, image credits,
// thanks and links to related tools, whose texts the host program fills each time it opens.
#include <QDialog>

#include <array>
#include <functional>
#include <span>
#include <string>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;

namespace corvane::support {

struct SupportContext;

class About;
// The host's fill routine (the resource editor's FillAboutCredits).
using AboutFill = std::function<void(About&)>;

class About : public QDialog
{
    Q_OBJECT
public:
    explicit About(AboutFill fill = {}, QWidget* parent = nullptr);

    // The opening steps: height, title and version, credits frame, the host's fill, the font.
    void load(const SupportContext& ctx);
    // Shows the frame of a tab caption; a caption that matches none leaves all hidden.
    void tabClick(const QString& caption);
    // Opens the address in the tag of InternetLnk(index).
    void internetLnkClick(int index);

    // A link button's web address.
    static void setTag(QPushButton* button, const std::string& address);
    static std::string tag(const QPushButton* button);

    // How a link is opened (OpenDocument by default); tests replace it.
    std::function<void(const std::string&)> openDocument;

    QLabel* Label1 = nullptr;
    QLabel* version = nullptr;
    QTabBar* TabStrip1 = nullptr;
    QFrame* FrameCredits = nullptr;
    QFrame* FrameImages = nullptr;
    QFrame* FrameThanks = nullptr;
    QFrame* FrameTools = nullptr;
    std::array<QLabel*, 7> LabelCr{};
    std::array<QLabel*, 7> LabelIm{};
    QLabel* LabelThanks = nullptr;
    QListWidget* ThanksList = nullptr;
    std::array<QLabel*, 3> LabelTo{};
    std::array<QPushButton*, 3> InternetLnk{};
    QLabel* Picture1 = nullptr;
    std::array<QLabel*, 2> LabelNotice{};
    QPushButton* Command2 = nullptr;

private:
    void hideFrames();
    AboutFill fill_;
};

// A related tool's line and the web address its "Go there NOW!" button opens.
struct AboutTool
{
    const char* line;
    const char* address;
};

// What a host program's fill routine puts into the box (an empty text leaves its line empty).
struct AboutTexts
{
    std::array<const char*, 7> credits;
    std::array<const char*, 7> imageCredits;
    std::array<AboutTool, 3> tools;
    std::span<const char* const> thanks;
};

// Sets the credit, image-credit and tool lines with the buttons' addresses, and adds the thanks.
void fillAbout(About& about, const AboutTexts& texts);

// Opens the About box modally with the host's fill routine.
void ShowAbout(const SupportContext& ctx, const AboutFill& fill, QWidget* parent = nullptr);

} // namespace corvane::support
