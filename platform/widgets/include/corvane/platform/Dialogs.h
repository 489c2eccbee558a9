#pragma once
// The one service through which programs show message boxes, input prompts, file dialogs and
// the directory choice. Boxes use the Visual Basic styles and answers the suite was written
// with. Tests install a ScriptedResponder that records every box and answers from a queue.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace corvane::platform {

// Buttons and icon of a message box, as the VB MsgBox style numbers combine them.
enum MsgStyle : int
{
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgAnswer : int
{
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct FileDialogRequest
{
    bool save = false;
    std::string title;
    std::string filter;     // VB form: "Description|*.ext|Other|*.a;*.b"
    int filterIndex = 1;    // 1-based
    std::string initialDir; // Windows path
    std::string fileName;   // initial name
    bool overwritePrompt = false;
    bool fileMustExist = false;
};

// What a box or dialog looked like, for tests and logs.
struct BoxRecord
{
    std::string kind; // "message", "input", "open", "save", "directory", "window"
    std::string title;
    std::string text;
    int style = 0;
};

// What a scripted answer expects of its box: a text that must equal the box's, or, made by
// containing(), a part the box's text must hold. An empty expectation takes any box.
struct BoxText
{
    BoxText() = default;
    BoxText(std::string t) : text(std::move(t)) {}
    BoxText(const char* t) : text(t) {}
    std::string text;
    bool part = false;
    bool matches(const std::string& actual) const;
    std::string describe() const;
};
BoxText containing(std::string part);

// An answer a scripted responder gives.
struct ScriptedAnswer
{
    int button = vbOK;               // message boxes
    std::optional<std::string> text; // input prompts, file and directory dialogs; nullopt = cancel
    std::string kind;                // the box it is for: "message", or "text" for any text box,
                                     // or "input", "open", "save", "directory"
    BoxText title;                   // what the box must show
    BoxText message;                 // its text, prompt, filter or start directory
};

class DialogService
{
public:
    virtual ~DialogService() = default;
    virtual int messageBox(QWidget* parent, const std::string& text, int style,
                           const std::string& title) = 0;
    // nullopt when the user cancels.
    virtual std::optional<std::string> inputBox(QWidget* parent, const std::string& prompt,
                                                const std::string& title,
                                                const std::string& defaultText) = 0;
    // The chosen file as a Windows path, nullopt on cancel; filterIndex receives the chosen
    // filter's 1-based number. A name saved without an extension takes the chosen filter's.
    std::optional<std::string> fileDialog(QWidget* parent, FileDialogRequest& request);
    // The dialog itself, as fileDialog asks it.
    virtual std::optional<std::string> showFileDialog(QWidget* parent,
                                                      FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseDirectory(QWidget* parent, const std::string& title,
                                                       const std::string& start) = 0;
    // Shows a modal window of the program's own (error box, directory chooser, ...); returns its
    // dialog result. A scripted responder records it and may run a scripted action on it.
    virtual int execWindow(QWidget* window, const std::string& name);
};

// The extension a save under the 1-based filter of a VB filter gives a name typed without one
// (".pol" for "*.pol"); empty where the filter names no single extension.
std::string filterExtension(std::string_view filter, int filterIndex);

// The service programs call; the real Qt one unless a test installed another.
DialogService& dialogs();
// The service installed now (nullptr: the real one).
DialogService* installedDialogService();
// Installs a service (nullptr restores the real one). The caller keeps ownership.
void setDialogService(DialogService* service);

// Short forms.
int MsgBox(const std::string& text, int style = vbOKOnly, const std::string& title = {},
           QWidget* parent = nullptr);
std::optional<std::string> InputBox(const std::string& prompt, const std::string& title = {},
                                    const std::string& defaultText = {}, QWidget* parent = nullptr);

// The test responder: records every box and answers from a queue. A box with no queued answer
// for its kind, one that does not match the title and text its answer expects, or an answer the
// box has no button for, fails the current test (through the handler given at construction)
// and is answered with its default (OK / Cancel / nullopt). Answers left when the responder
// ends fail too. It installs itself on
// construction and puts back the service it replaced on destruction, so responders nest.
class ScriptedResponder : public DialogService
{
public:
    using Failure = std::function<void(const std::string& message)>;
    explicit ScriptedResponder(Failure onUnexpected);
    ~ScriptedResponder() override;
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    // Answers for the next box of their kind, matched to the box they expect.
    void expectMessage(BoxText title, BoxText text, int button);
    void expectInput(BoxText title, BoxText prompt, std::optional<std::string> answer);
    void expectOpen(BoxText title, std::optional<std::string> answer);
    void expectSave(BoxText title, std::optional<std::string> answer);
    void expectDirectory(BoxText title, std::optional<std::string> answer);
    // Next modal window of that name: the action runs with the window shown (to click its
    // buttons); the returned value is the dialog result.
    void expectWindow(std::string name, std::function<int(QWidget*)> action);

    // Answers that take any box of their kind.
    void expectButton(int button);                    // next message box answer
    void expectText(std::optional<std::string> text); // next input / file / directory answer
    void expectWindow(std::function<int(QWidget*)> action);

    const std::vector<BoxRecord>& boxes() const { return boxes_; }
    bool allAnswersUsed() const { return answers_.empty() && windows_.empty(); }
    // A window shown now by a scripted window answer (execWindow).
    bool isScriptedWindow(const QWidget* window) const;
    // The answers no box has taken yet, described; dropped afterwards, so each is told once.
    std::vector<std::string> takeLeftovers();

    int messageBox(QWidget* parent, const std::string& text, int style,
                   const std::string& title) override;
    std::optional<std::string> inputBox(QWidget* parent, const std::string& prompt,
                                        const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<std::string> showFileDialog(QWidget* parent, FileDialogRequest& request) override;
    std::optional<std::string> chooseDirectory(QWidget* parent, const std::string& title,
                                               const std::string& start) override;
    int execWindow(QWidget* window, const std::string& name) override;

private:
    struct WindowAnswer
    {
        std::string name; // empty: any window
        std::function<int(QWidget*)> action;
    };
    // The front answer for a box, or nullopt (the failure already reported).
    std::optional<ScriptedAnswer> take(const std::string& kind, const std::string& title,
                                       const std::string& text);

    Failure onUnexpected_;
    DialogService* previous_;
    std::deque<ScriptedAnswer> answers_;
    std::deque<WindowAnswer> windows_;
    std::vector<BoxRecord> boxes_;
    std::vector<const QWidget*> scripted_;
};

} // namespace corvane::platform
