/*
 * Builds the assistant's dialog pages on a common frame and turns their buttons into the next
 * screen code. A page's handler calls order, which looks up the transition for its screen number,
 * stores it in AssistScreen and closes the dialog; the dispatcher then reads the code. Pages that
 * finish with an existing file enter it into the file table first, because the parse step works on
 * the current file. When entering is refused, the page stays open and orders nothing. An OpenRasq
 * page also needs its pattern and a call of load before it is shown.
 */
#include "corvane/rasq/ui/AssistantPages.h"

#include "corvane/platform/DirListBox.h"
#include "corvane/platform/DriveListBox.h"
#include "corvane/platform/FileListBox.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/rasq/ui/ElementPictures.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <vector>

namespace corvane::rasq::ui {

namespace {

// The right-hand area where a page puts its text and controls.
constexpr int ContentLeft = 2520;
// Leaves a margin of 240 twips at the right edge of the page.
constexpr int ContentWidth = PageWidthTwips - ContentLeft - 240;

} // namespace

// Connects Back and Cancel, which act alike on each page. Next is left to the derived page, since
// its event and choice differ, and without that connection the button does nothing.
AssistantPage::AssistantPage(RasqProgram& program, std::int16_t screen, const char* title,
                             QWidget* parent)
    : QDialog(parent), program_(program), screen_(screen)
{
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(PageWidthTwips), platform::twipsToPixels(PageHeightTwips));
    Picture = new QLabel(this);
    Picture->setObjectName("Picture");
    Picture->setPixmap(assistantPicture());
    // These are pixels, unlike the twips used for the other controls, so the picture does not
    // scale with them.
    Picture->setGeometry(8, 8, 146, 296);
    LabelText = new QLabel(this);
    LabelText->setObjectName("LabelText");
    LabelText->setWordWrap(true);
    LabelText->setTextFormat(Qt::PlainText);
    LabelText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::placeTwips(*LabelText, {ContentLeft, 240, ContentWidth, 1000});
    Line = new QFrame(this);
    Line->setObjectName("Line1");
    Line->setFrameShape(QFrame::HLine);
    Line->setFrameShadow(QFrame::Sunken);
    platform::placeTwips(*Line, {120, PageHeightTwips - 780, PageWidthTwips - 240, 30});
    ButtonBack = new QPushButton("< &Back", this);
    ButtonBack->setObjectName("ButtonBack");
    ButtonNext = new QPushButton("&Next >", this);
    ButtonNext->setObjectName("ButtonNext");
    ButtonNext->setDefault(true);
    ButtonCancel = new QPushButton("&Cancel", this);
    ButtonCancel->setObjectName("ButtonCancel");
    const int top = PageHeightTwips - 600;
    // Back ends at 3720 + 1215 = 4935, exactly where Next begins, so the two touch; Cancel stands
    // 330 twips further right, at 6480 instead of 6150.
    platform::placeTwips(*ButtonBack, {3720, top, 1215, 375});
    platform::placeTwips(*ButtonNext, {4935, top, 1215, 375});
    platform::placeTwips(*ButtonCancel, {6480, top, 1215, 375});
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { order(PageEvent::Cancel); });
    connect(ButtonBack, &QPushButton::clicked, this, [this] { order(PageEvent::Back); });
}

// The code has to be stored before the page closes, as the dispatcher reads it afterwards.
// QDialog::done does not call reject, so the override below cannot wipe the code. Finish on screen
// 3, for example, stores 10 and closes as accepted.
void AssistantPage::order(PageEvent event, PageChoice choice)
{
    program_.state().AssistScreen = pageTransition(screen_, event, choice);
    done(event == PageEvent::Cancel ? QDialog::Rejected : QDialog::Accepted);
}

void AssistantPage::showEvent(QShowEvent* event)
{
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns. Skipping them leaves the focus where the user had it.
    if (!event->spontaneous())
        choicesFirst();
    QDialog::showEvent(event);
}

// Rebuilds the tab order as the page's own controls followed by Back, Next and Cancel, then picks
// the first control to get the focus. It runs at show time because the derived constructors have
// added their controls by then.
void AssistantPage::choicesFirst()
{
    // The base made the buttons before a page adds its choices, so they would come first: the
    // focus would start on Back or Next and Down would walk on to Cancel.
    const std::array<QWidget*, 3> buttons{ButtonBack, ButtonNext, ButtonCancel};
    std::vector<QWidget*> chain;
    // The focus chain is a ring, so the walk ends on coming back to the page. The widgets are
    // collected first, because setTabOrder changes the very chain being walked.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
            std::find(buttons.begin(), buttons.end(), w) == buttons.end())
            chain.push_back(w);
    chain.insert(chain.end(), buttons.begin(), buttons.end());
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // A page without choices of its own keeps the focus on its default button.
    QWidget* first = nullptr;
    // Hidden or disabled controls are passed over, such as the Back button of the Welcome page.
    for (QWidget* w : chain)
        if (w->isVisibleTo(this) && w->isEnabled()) {
            first = w;
            break;
        }
    if (!first || std::find(buttons.begin(), buttons.end(), first) != buttons.end())
        return;
    // Of a group of options the chosen one takes the focus, as Tab brings it there.
    if (qobject_cast<QRadioButton*>(first))
        for (QWidget* w : chain)
            if (auto* r = qobject_cast<QRadioButton*>(w);
                r && r->parentWidget() == first->parentWidget() && r->isChecked() &&
                r->isVisibleTo(this) && r->isEnabled())
                first = r;
    // The Tab reason makes the control behave as if reached by keyboard; a line edit, for one,
    // selects its text.
    first->setFocus(Qt::TabFocusReason);
}

void AssistantPage::closeEvent(QCloseEvent* event)
{
    // Closing by the frame orders nothing: the dispatcher has already set the code to 0.
    QDialog::closeEvent(event);
}

// Esc comes here directly and the frame's close box through QDialog::closeEvent. Both therefore
// end the assistant with code 0, even if something had set another code meanwhile.
void AssistantPage::reject()
{
    program_.state().AssistScreen = 0;
    QDialog::reject();
}

Welcome::Welcome(RasqProgram& program, QWidget* parent)
    : AssistantPage(program, 1, "Welcome", parent)
{
    setObjectName("Welcome");
    LabelText->setText(
        "Welcome to the Corvane HAM/HXM editor. This lets you edit the weapon/robot/polygon-model "
        "resources and create new robots and polygon-models for your custom missions. You can "
        "also look how many shield actually is decreased when you are hit by a specific weapon.");
    // This is the first page, and the transition table has no Back row for screen 1.
    ButtonBack->setEnabled(false);
    OpenHAM = new QRadioButton("Open an existing HAM/HXM file", this);
    OpenHAM->setObjectName("OpenHAM");
    NewHAM = new QRadioButton("Create a new V-HAM/HXM file", this);
    NewHAM->setObjectName("NewHAM");
    OpenD2HAM = new QRadioButton("Open the main DESCENT2.HAM file", this);
    OpenD2HAM->setObjectName("OpenD2HAM");
    const std::array<QRadioButton*, 3> options{OpenHAM, NewHAM, OpenD2HAM};
    // Rows are 720 twips apart, so the third picture stands at 1560 + 1440 = 3000. Its option
    // starts 60 lower, which centres the 360 high button on the 480 high picture.
    for (int i = 0; i < 3; ++i) {
        OptionPicture[static_cast<std::size_t>(i)] = new QLabel(this);
        OptionPicture[static_cast<std::size_t>(i)]->setPixmap(welcomeOptionPicture(i));
        platform::placeTwips(*OptionPicture[static_cast<std::size_t>(i)],
                             {ContentLeft, 1560 + i * 720, 480, 480});
        platform::placeTwips(*options[static_cast<std::size_t>(i)],
                             {ContentLeft + 600, 1620 + i * 720, ContentWidth - 600, 360});
        connect(options[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this] { optionClick(); });
    }
    // setChecked does not emit clicked, so optionClick stays out of it and the button keeps its
    // "Next" text, which suits this option.
    OpenHAM->setChecked(true);
    connect(ButtonNext, &QPushButton::clicked, this, [this] { next(); });
    support::ApplyFont(this);
}

// The third option goes straight to parsing without a further page, so the button reads as
// finishing. The clicked signal comes after the check mark has moved, so isChecked already tells
// the new choice.
void Welcome::optionClick()
{
    ButtonNext->setText(OpenD2HAM->isChecked() ? "Fi&nish" : "&Next >");
}

void Welcome::next()
{
    if (OpenHAM->isChecked()) {
        order(PageEvent::Next, PageChoice::OpenExisting);
    } else if (NewHAM->isChecked()) {
        order(PageEvent::Next, PageChoice::CreateNew);
    } else {
        const auto& descDir = program_.context.lib.DescDir;
        // The box has been shown by then; returning leaves the page open for another choice.
        if (!program_.gameHamFound())
            return;
        // Must come before the order: code 10 parses the current file, and this call is what makes
        // DESCENT2.HAM that file.
        program_.enterFile(descDir, "DESCENT2.HAM");
        order(PageEvent::Finish, PageChoice::OpenGameHam);
    }
}

GetOpenMode::GetOpenMode(RasqProgram& program, QWidget* parent)
    : AssistantPage(program, 2, "Open file", parent)
{
    setObjectName("GetOpenMode");
    LabelText->setText("Corvane can access files in a HOG directly, that means without needing "
                       "to manually extract the HAM/HXM file first. How is the file you want to "
                       "open available?");
    Option1 = new QRadioButton("As a bare HAM or HXM file", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Embedded in a HOG archive", this);
    Option2->setObjectName("Option2");
    platform::placeTwips(*Option1, {ContentLeft + 240, 1680, ContentWidth - 240, 360});
    platform::placeTwips(*Option2, {ContentLeft + 240, 2160, ContentWidth - 240, 360});
    Option1->setChecked(true);
    connect(ButtonNext, &QPushButton::clicked, this, [this] {
        // The choice selects the same page class with another filter: BareFile leads to screen 3,
        // Archive to screen 4.
        order(PageEvent::Next, Option1->isChecked() ? PageChoice::BareFile : PageChoice::Archive);
    });
    support::ApplyFont(this);
}

// Serves both screen 3 and screen 4; the number passed in decides the transitions, and setPattern
// supplies the filter. The font is applied in load, not here.
OpenRasq::OpenRasq(RasqProgram& program, std::int16_t screen, QWidget* parent)
    : AssistantPage(program, screen, "Open file", parent)
{
    setObjectName("OpenRasq");
    LabelText->setText("Specify the path and the file to open:");
    platform::placeTwips(*LabelText, {ContentLeft, 240, ContentWidth, 360});
    Drive1 = new platform::DriveListBox(this);
    Drive1->setObjectName("Drive1");
    Dir1 = new platform::DirListBox(this);
    Dir1->setObjectName("Dir1");
    File1 = new platform::FileListBox(this);
    File1->setObjectName("File1");
    // Two equal columns with a gap of 120 twips. Both lists end 960 above the bottom of the page,
    // 180 above the separating line.
    const int half = (ContentWidth - 120) / 2;
    platform::placeTwips(*Drive1, {ContentLeft, 720, half, 315});
    platform::placeTwips(*Dir1, {ContentLeft, 1140, half, PageHeightTwips - 1140 - 960});
    platform::placeTwips(*File1,
                         {ContentLeft + half + 120, 720, half, PageHeightTwips - 720 - 960});
    ButtonNext->setText("&Finish");
    ButtonNext->setEnabled(false);
    // A change runs down from drive to directory to files. Each stage switches Finish off, since
    // the file chosen before no longer belongs to the directory shown.
    connect(Drive1, &platform::DriveListBox::driveChanged, this, [this](char letter) {
        Dir1->setPath(std::string(1, letter) + ":");
        ButtonNext->setEnabled(false);
    });
    connect(Dir1, &platform::DirListBox::pathChanged, this, [this] {
        File1->setPath(Dir1->path());
        ButtonNext->setEnabled(false);
    });
    connect(File1, &QListWidget::itemClicked, this, [this] { fileClick(); });
    // Arrow keys move the row without a click, so this signal is needed beside itemClicked to keep
    // the button right.
    connect(File1, &QListWidget::currentRowChanged, this, [this] { fileClick(); });
    // A double click must obey the same condition as the button, or it could finish with a file
    // that does not exist.
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] {
        if (ButtonNext->isEnabled())
            finish();
    });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { finish(); });
}

// DescDir is joined without a separator, so it has to end in a backslash. The file list takes its
// path from Dir1 rather than from missions, so both lists agree even if the directory could not be
// set.
void OpenRasq::load()
{
    // The game's mission directory; where that fails the lists keep their defaults.
    const std::string missions = program_.context.lib.DescDir + "MISSIONS";
    Drive1->setDrive(missions);
    Dir1->setPath(missions);
    File1->setPath(Dir1->path());
    support::ApplyFont(this);
}

void OpenRasq::setPattern(const std::string& pattern)
{
    File1->setPattern(pattern);
}

// Asks the disk as well as the list, because a listed file may have been removed since the list
// was filled.
void OpenRasq::fileClick()
{
    const auto name = File1->fileName();
    ButtonNext->setEnabled(!name.empty() &&
                           support::FileExists(support::AddBackslash(Dir1->path()) + name));
}

void OpenRasq::finish()
{
    // On false the box has been shown and the table is unchanged; the page stays open so that
    // another file can be picked.
    if (!program_.enterFile(Dir1->path(), File1->fileName()))
        return;
    order(PageEvent::Finish);
}

} // namespace corvane::rasq::ui
