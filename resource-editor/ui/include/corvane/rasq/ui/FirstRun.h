#pragma once
// The first-run pages: RasqInit1 asks for the element-file and template directories and
// installs the shipped templates, RasqInit2 lists notes on the outside tools; MarkConfigured
// drives them and records in descent.ini that the editor is configured. Cancel on either page
// ends the program.
#include "corvane/rasq/ui/AssistantPages.h"

class QLineEdit;

namespace corvane::rasq::ui {

// The page to show next: 1, 2, or 0 when done.
struct FirstRunState
{
    std::int16_t InitScreen = 0;
};

class RasqInit1 : public AssistantPage
{
    Q_OBJECT
public:
    RasqInit1(RasqProgram& program, FirstRunState& state, QWidget* parent = nullptr);
    void next();
    [[noreturn]] void cancel(); // ends the program

    QLineEdit* DirHMEL = nullptr;
    QLineEdit* DirTmpl = nullptr;

protected:
    void reject() override; // the frame and Esc: the page shows again

private:
    FirstRunState& first_;
};

class RasqInit2 : public AssistantPage
{
    Q_OBJECT
public:
    RasqInit2(RasqProgram& program, FirstRunState& state, QWidget* parent = nullptr);
    [[noreturn]] void cancel();

protected:
    void reject() override;

private:
    FirstRunState& first_;
};

// Shows the pages from firstPage (1 or 2) until one ends the sequence, then writes
// descent.ini [Configured] RASQED32 = 1.
void MarkConfigured(RasqProgram& program, int firstPage);

} // namespace corvane::rasq::ui
