#pragma once
// The one service through which programs show message boxes, input prompts, file dialogs and
// the directory choice. Boxes use the Visual Basic styles and answers the suite was written
// with. Tests install a ScriptedResponder that records every box and answers from a queue.
#include <deque>
#include <functional>
#include <optional>
#include <string>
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

// An answer a scripted responder gives.
struct ScriptedAnswer
{
    int button = vbOK;               // message boxes
    std::optional<std::string> text; // input prompts, file and directory dialogs; nullopt = cancel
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
    // filter's 1-based number.
    virtual std::optional<std::string> fileDialog(QWidget* parent, FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseDirectory(QWidget* parent, const std::string& title,
                                                       const std::string& start) = 0;
    // Shows a modal window of the program's own (error box, directory chooser, ...); returns its
    // dialog result. A scripted responder records it and may run a scripted action on it.
    virtual int execWindow(QWidget* window, const std::string& name);
};

// The service programs call; the real Qt one unless a test installed another.
DialogService& dialogs();
// Installs a service (nullptr restores the real one). The caller keeps ownership.
void setDialogService(DialogService* service);

// Short forms.
int MsgBox(const std::string& text, int style = vbOKOnly, const std::string& title = {},
           QWidget* parent = nullptr);
std::optional<std::string> InputBox(const std::string& prompt, const std::string& title = {},
                                    const std::string& defaultText = {}, QWidget* parent = nullptr);

// The test responder: records every box and answers from a queue. A box with no queued answer
// fails the current test (through the handler given at construction) and is answered with its
// default (OK / Cancel / nullopt). Installs itself on construction and uninstalls on destruction.
class ScriptedResponder : public DialogService
{
public:
    using Failure = std::function<void(const std::string& message)>;
    explicit ScriptedResponder(Failure onUnexpected);
    ~ScriptedResponder() override;

    void expectButton(int button);                    // next message box answer
    void expectText(std::optional<std::string> text); // next input / file / directory answer
    // Next modal window: the action runs with the window shown (to click its buttons); the
    // returned value is the dialog result.
    void expectWindow(std::function<int(QWidget*)> action);

    const std::vector<BoxRecord>& boxes() const { return boxes_; }
    bool allAnswersUsed() const { return answers_.empty() && windowActions_.empty(); }

    int messageBox(QWidget* parent, const std::string& text, int style,
                   const std::string& title) override;
    std::optional<std::string> inputBox(QWidget* parent, const std::string& prompt,
                                        const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<std::string> fileDialog(QWidget* parent, FileDialogRequest& request) override;
    std::optional<std::string> chooseDirectory(QWidget* parent, const std::string& title,
                                               const std::string& start) override;
    int execWindow(QWidget* window, const std::string& name) override;

private:
    Failure onUnexpected_;
    std::deque<ScriptedAnswer> answers_;
    std::deque<std::function<int(QWidget*)>> windowActions_;
    std::vector<BoxRecord> boxes_;
};

} // namespace corvane::platform
