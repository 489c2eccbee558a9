#pragma once
// The assistant's pages through which a file is opened: Welcome (screen 1), GetOpenMode (2) and
// the file page OpenRasq (3 and 4). Every page is a modal window of 8,205 x 5,460 twips with the
// assistant's picture at its left, its text and controls at the right and the buttons
// "< &Back", the forward button and "&Cancel" under a line; a button stores the code of what
// follows in AssistScreen and closes the page.
#include "corvane/rasq/ui/Assistant.h"

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace corvane::platform {
class DirListBox;
class DriveListBox;
class FileListBox;
} // namespace corvane::platform

namespace corvane::rasq::ui {

inline constexpr int PageWidthTwips = 8205;
inline constexpr int PageHeightTwips = 5460;

class AssistantPage : public QDialog
{
    Q_OBJECT
public:
    AssistantPage(RasqProgram& program, std::int16_t screen, const char* title, QWidget* parent);

    QLabel* Picture = nullptr;
    QLabel* LabelText = nullptr;
    QFrame* Line = nullptr;
    QPushButton* ButtonBack = nullptr;
    QPushButton* ButtonNext = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    // Stores the code the page's table orders for the button and closes the page.
    void order(PageEvent event, PageChoice choice = PageChoice::None);
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override; // centred on the screen
    void reject() override;                     // Esc and the frame: as Cancel
    // The page's own controls before Back, Next and Cancel in the Tab order; the focus on the
    // first of them.
    void choicesFirst();

    RasqProgram& program_;
    std::int16_t screen_;
};

class Welcome : public AssistantPage
{
    Q_OBJECT
public:
    explicit Welcome(RasqProgram& program, QWidget* parent = nullptr);
    void optionClick();
    void next();

    QRadioButton* OpenHAM = nullptr;
    QRadioButton* NewHAM = nullptr;
    QRadioButton* OpenD2HAM = nullptr;
    std::array<QLabel*, 3> OptionPicture{};
};

class GetOpenMode : public AssistantPage
{
    Q_OBJECT
public:
    explicit GetOpenMode(RasqProgram& program, QWidget* parent = nullptr);
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
};

class OpenRasq : public AssistantPage
{
    Q_OBJECT
public:
    // screen 3 or 4; the dispatcher loads the page, sets the pattern, then shows it.
    OpenRasq(RasqProgram& program, std::int16_t screen, QWidget* parent = nullptr);
    void load();
    void setPattern(const std::string& pattern);
    void fileClick();
    void finish();

    platform::DriveListBox* Drive1 = nullptr;
    platform::DirListBox* Dir1 = nullptr;
    platform::FileListBox* File1 = nullptr;
};

} // namespace corvane::rasq::ui
