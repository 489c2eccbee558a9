#pragma once
// The first-run pages of the polygon-model editor and the texturing viewer: a welcome page
// (ZoltInit1), the editor's view-mode page (ZoltInit2) and the directory page (ZoltInit3). One
// set of pages; a program's FirstRunProgram says what differs (texts, which pages, what Finish
// writes).
//
// Usage (a program's start-up):
//
//   int step = 1;
//   const auto program = trellonFirstRun([&] { return screenWidthTwips(); });
//   while (step != 0)
//       ShowFirstRunPage(ctx, program, step);   // Cancel ends the program
#include "corvane/platform/UserMessage.h"
#include "corvane/support/SupportContext.h"

#include <QDialog>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvane::modeldialogs {

// What the directory page proposes when it opens.
struct DirectoryProposal
{
    std::string dirHMEL;
    bool hmelLocked = false; // a directory is stored already: it is shown, not changed here
    std::string dirD2;
};
// Reads descent.ini [Directories] HMEL and the game directory; creates drive\VIDUDAV and
// drive\VIDUDAV\_MYDATA (drive: the first two characters of the module directory), errors
// ignored.
DirectoryProposal loadDirectoryPage(const support::LibraryValues& v);

// The editor's first splitter positions ("splitterh", "splitterv") by screen width in twips.
std::pair<const char*, const char*> firstRunSplitters(double screenWidthTwips);

// The editor's view-mode choice (1 manual, 2 automatic update): IsoMode and the grid and snap
// defaults in trellon32.ini.
void trellonChooseMode(const support::LibraryValues& v, int mode);
// The editor's Finish: refuses a game directory without GROUPA.PIG (nothing written); else writes
// the element-file directory, the preview's PIG set, the suite's preview defaults when not yet
// configured and the editor's first settings, each write on its own.
std::optional<platform::UserMessage> trellonFinish(support::SupportContext& ctx,
                                                   const std::string& dirD2,
                                                   const std::string& dirHMEL,
                                                   double screenWidthTwips);
// The viewer's own first settings, written into its module directory.
using WriteDefaults = std::function<void(const std::string& moduleDir)>;
// The viewer's Finish: the element-file directory, then the viewer's defaults; checks nothing.
void glimraFinish(const support::LibraryValues& v, const std::string& dirHMEL,
                  const WriteDefaults& writeDefaults);

// What a program's pages say and do.
struct FirstRunProgram
{
    std::string welcomeText;   // page 1, first text
    std::string secondText;    // page 1, second text
    std::string directoryText; // page 3, first text
    std::string hmelText;      // page 3, in the HMEL frame
    bool showGameDirectory = true;
    bool hasModePage = true; // page 1's Next leads to page 2, else to page 3
    std::function<void(support::SupportContext&, int mode)> chooseMode;
    // nullopt: finished; a message: shown in the error box, the page stays.
    std::function<std::optional<platform::UserMessage>(
        support::SupportContext&, const std::string& dirD2, const std::string& dirHMEL)>
        finish;
};
FirstRunProgram trellonFirstRun(std::function<double()> screenWidthTwips);
FirstRunProgram glimraFirstRun(WriteDefaults writeDefaults);

// Shows page step (1..3) modally; the page sets step to the page that follows (0: finished).
// Cancel (the button, Escape or the frame's close) ends the program through the fatal box.
void ShowFirstRunPage(support::SupportContext& ctx, const FirstRunProgram& program, int& step,
                      QWidget* parent = nullptr);

// The frame of every page: caption "Welcome", picture, texts and the three buttons.
class FirstRunPage : public QDialog
{
    Q_OBJECT
public:
    FirstRunPage(support::SupportContext& ctx, const FirstRunProgram& program, int& step,
                 QWidget* parent);
    bool cancelled() const { return cancelled_; }

    QLabel* Picture = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* ButtonBack = nullptr;
    QPushButton* ButtonNext = nullptr;
    QPushButton* Command3 = nullptr; // Cancel

protected:
    void go(int next);
    // Tab runs through the page's own controls first, then Back, Next and Cancel; the focus
    // starts on the first of them that takes it.
    void orderTabs(std::initializer_list<QWidget*> content);
    void reject() override;
    support::SupportContext& ctx_;
    const FirstRunProgram& program_;
    int& step_;

private:
    bool cancelled_ = false;
};

class ZoltInit1 : public FirstRunPage
{
    Q_OBJECT
public:
    ZoltInit1(support::SupportContext& ctx, const FirstRunProgram& program, int& step,
              QWidget* parent = nullptr);
    QLabel* Label2 = nullptr;
};

class ZoltInit2 : public FirstRunPage
{
    Q_OBJECT
public:
    ZoltInit2(support::SupportContext& ctx, const FirstRunProgram& program, int& step,
              QWidget* parent = nullptr);
    QRadioButton* OptionMode1 = nullptr; // manual update
    QRadioButton* OptionMode2 = nullptr; // automatic update

private:
    void modeClick(int mode);
};

class ZoltInit3 : public FirstRunPage
{
    Q_OBJECT
public:
    ZoltInit3(support::SupportContext& ctx, const FirstRunProgram& program, int& step,
              QWidget* parent = nullptr);
    QGroupBox* Frame1 = nullptr; // HMEL Directory
    QGroupBox* Frame2 = nullptr; // PIG Directory
    QLineEdit* DirHMEL = nullptr;
    QLineEdit* DirD2 = nullptr;

private:
    void finish();
};

} // namespace corvane::modeldialogs
