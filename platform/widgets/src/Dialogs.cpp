#include "corvane/platform/Dialogs.h"

#include "corvane/platform/CommonFileDialog.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <vector>

namespace corvane::platform {

namespace {

DialogService* installed = nullptr;

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

struct FilterEntry
{
    std::string description;
    std::string patterns; // as given, ";"-separated
};

std::vector<FilterEntry> parseVbFilter(std::string_view filter)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    std::vector<FilterEntry> entries;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        entries.push_back({parts[i], parts[i + 1]});
    // A description without patterns (odd count) matches everything, as the common dialog does.
    if (parts.size() % 2 == 1 && !parts.back().empty())
        entries.push_back({parts.back(), "*"});
    return entries;
}

std::string qtEntry(const FilterEntry& e)
{
    std::string patterns;
    for (char c : e.patterns)
        patterns += (c == ';') ? ' ' : c;
    while (!patterns.empty() && patterns.back() == ' ')
        patterns.pop_back();
    const std::string suffix = "(" + patterns + ")";
    if (e.description.size() >= suffix.size() &&
        e.description.compare(e.description.size() - suffix.size(), suffix.size(), suffix) == 0)
        return e.description;
    return e.description + " " + suffix;
}

// Runs a window that is not a QDialog modally until it is hidden or closed.
class ModalLoop : public QObject
{
public:
    explicit ModalLoop(QWidget* w) : window_(w) { w->installEventFilter(this); }
    ~ModalLoop() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    void run()
    {
        QWidget* w = window_.data();
        if (!w)
            return;
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        // Showing may already have closed it.
        if (QWidget* still = window_.data(); still && still->isVisible())
            loop_.exec();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
            loop_.quit();
        return false;
    }

private:
    QPointer<QWidget> window_;
    QEventLoop loop_;
};

class QtDialogService final : public DialogService
{
public:
    int messageBox(QWidget* parent, const std::string& text, int style,
                   const std::string& title) override
    {
        std::unique_ptr<QMessageBox> box(createMessageBox(parent, text, style, title));
        box->exec();
        return messageBoxAnswer(*box);
    }

    std::optional<std::string> inputBox(QWidget* parent, const std::string& prompt,
                                        const std::string& title,
                                        const std::string& defaultText) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title.empty() ? QApplication::applicationName() : qs(title));
        dialog.setLabelText(qs(prompt));
        for (QLabel* label : dialog.findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText); // a prompt is never markup
        dialog.setTextValue(qs(defaultText));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue().toStdString();
    }

    std::optional<std::string> showFileDialog(QWidget* parent, FileDialogRequest& request) override
    {
        CommonFileDialog dialog(request, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        request.filterIndex = dialog.filterIndex();
        return dialog.chosenPath();
    }

    std::optional<std::string> chooseDirectory(QWidget* parent, const std::string& title,
                                               const std::string& start) override
    {
        QString dir;
        if (auto host = toHostPath(start))
            dir = QString::fromStdString(host->string());
        const QString chosen = QFileDialog::getExistingDirectory(parent, qs(title), dir);
        if (chosen.isEmpty())
            return std::nullopt;
        return toWindowsPath(std::filesystem::path(chosen.toStdString()));
    }
};

QtDialogService& qtService()
{
    static QtDialogService service;
    return service;
}

int defaultAnswer(int style)
{
    switch (style & 7) {
    case vbOKOnly:
        return vbOK;
    case vbYesNo:
        return vbNo;
    case vbAbortRetryIgnore:
        return vbAbort;
    default:
        return vbCancel;
    }
}

bool hasButton(int style, int answer)
{
    switch (style & 7) {
    case vbOKOnly:
        return answer == vbOK;
    case vbOKCancel:
        return answer == vbOK || answer == vbCancel;
    case vbAbortRetryIgnore:
        return answer == vbAbort || answer == vbRetry || answer == vbIgnore;
    case vbYesNoCancel:
        return answer == vbYes || answer == vbNo || answer == vbCancel;
    case vbYesNo:
        return answer == vbYes || answer == vbNo;
    case vbRetryCancel:
        return answer == vbRetry || answer == vbCancel;
    default:
        return answer == vbOK; // other numbers show an OK box, as createMessageBox does
    }
}

} // namespace

std::string filterExtension(std::string_view filter, int filterIndex)
{
    const auto entries = parseVbFilter(filter);
    if (filterIndex < 1 || filterIndex > static_cast<int>(entries.size()))
        return {};
    const std::string& patterns = entries[static_cast<std::size_t>(filterIndex - 1)].patterns;
    const std::string first = patterns.substr(0, patterns.find(';'));
    if (first.size() < 3 || first.compare(0, 2, "*.") != 0)
        return {};
    const std::string ext = first.substr(1);
    if (ext.find_first_of("*? ") != std::string::npos)
        return {};
    return ext;
}

std::optional<std::string> DialogService::fileDialog(QWidget* parent, FileDialogRequest& request)
{
    auto chosen = showFileDialog(parent, request);
    if (!chosen || !request.save)
        return chosen;
    const auto slash = chosen->find_last_of("\\/");
    const std::string name = slash == std::string::npos ? *chosen : chosen->substr(slash + 1);
    if (!name.empty() && name.find('.') == std::string::npos)
        *chosen += filterExtension(request.filter, request.filterIndex);
    return chosen;
}

int DialogService::execWindow(QWidget* window, const std::string& /*name*/)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        return dialog->exec();
    ModalLoop loop(window);
    loop.run();
    return 0;
}

void setDialogService(DialogService* service)
{
    installed = service;
}

DialogService& dialogs()
{
    return installed ? *installed : qtService();
}

int MsgBox(const std::string& text, int style, const std::string& title, QWidget* parent)
{
    return dialogs().messageBox(parent, text, style, title);
}

std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& defaultText, QWidget* parent)
{
    return dialogs().inputBox(parent, prompt, title, defaultText);
}

// --- message boxes and filters --------------------------------------------------------------

QMessageBox* createMessageBox(QWidget* parent, const std::string& text, int style,
                              const std::string& title)
{
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(title.empty() ? QApplication::applicationName() : qs(title));
    // Messages carry file names and other outside texts: shown as they are, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(qs(text));
    switch (style & 0x70) {
    case vbCritical:
        box->setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box->setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    std::vector<QMessageBox::StandardButton> buttons;
    switch (style & 7) {
    case vbOKCancel:
        buttons = {QMessageBox::Ok, QMessageBox::Cancel};
        break;
    case vbAbortRetryIgnore:
        buttons = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
        break;
    case vbYesNoCancel:
        buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        break;
    case vbYesNo:
        buttons = {QMessageBox::Yes, QMessageBox::No};
        break;
    case vbRetryCancel:
        buttons = {QMessageBox::Retry, QMessageBox::Cancel};
        break;
    default:
        buttons = {QMessageBox::Ok};
        break;
    }
    for (auto b : buttons)
        box->addButton(b);
    std::size_t def = 0;
    if (style & vbDefaultButton3)
        def = 2;
    else if (style & vbDefaultButton2)
        def = 1;
    if (def >= buttons.size())
        def = 0;
    box->setDefaultButton(buttons[def]);
    // VB boxes close by Escape or the title bar only when they have a Cancel button (or just OK).
    if (box->button(QMessageBox::Cancel))
        box->setEscapeButton(QMessageBox::Cancel);
    else if (buttons.size() == 1)
        box->setEscapeButton(buttons.front());
    return box;
}

int messageBoxAnswer(const QMessageBox& box)
{
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        clicked = box.escapeButton();
    switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
    case QMessageBox::Ok:
        return vbOK;
    case QMessageBox::Cancel:
        return vbCancel;
    case QMessageBox::Abort:
        return vbAbort;
    case QMessageBox::Retry:
        return vbRetry;
    case QMessageBox::Ignore:
        return vbIgnore;
    case QMessageBox::Yes:
        return vbYes;
    case QMessageBox::No:
        return vbNo;
    default:
        return box.button(QMessageBox::Cancel) ? vbCancel : vbOK;
    }
}

std::string qtFilterFromVb(std::string_view vbFilter)
{
    std::string out;
    for (const auto& e : parseVbFilter(vbFilter)) {
        if (!out.empty())
            out += ";;";
        out += qtEntry(e);
    }
    return out;
}

std::string qtFilterAt(std::string_view vbFilter, int index)
{
    const auto entries = parseVbFilter(vbFilter);
    if (index < 1 || index > static_cast<int>(entries.size()))
        return {};
    return qtEntry(entries[static_cast<std::size_t>(index - 1)]);
}

int vbFilterCount(std::string_view vbFilter)
{
    return static_cast<int>(parseVbFilter(vbFilter).size());
}

std::string vbFilterPatterns(std::string_view vbFilter, int index)
{
    const auto entries = parseVbFilter(vbFilter);
    if (index < 1 || index > static_cast<int>(entries.size()))
        return "*.*";
    return entries[static_cast<std::size_t>(index - 1)].patterns;
}

int vbFilterIndexOf(std::string_view vbFilter, std::string_view qtFilter)
{
    const auto entries = parseVbFilter(vbFilter);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (qtEntry(entries[i]) == qtFilter)
            return static_cast<int>(i) + 1;
    return 1;
}

// --- the scripted responder -----------------------------------------------------------------

bool BoxText::matches(const std::string& actual) const
{
    if (text.empty())
        return true;
    return part ? actual.find(text) != std::string::npos : actual == text;
}

std::string BoxText::describe() const
{
    if (text.empty())
        return "anything";
    return (part ? "containing \"" : "\"") + text + "\"";
}

BoxText containing(std::string part)
{
    BoxText t(std::move(part));
    t.part = true;
    return t;
}

DialogService* installedDialogService()
{
    return installed;
}

ScriptedResponder::ScriptedResponder(Failure onUnexpected)
    : onUnexpected_(std::move(onUnexpected)), previous_(installed)
{
    setDialogService(this);
}

ScriptedResponder::~ScriptedResponder()
{
    for (const auto& left : takeLeftovers())
        onUnexpected_("scripted answer never asked for: " + left);
    if (installed == this)
        setDialogService(previous_);
}

void ScriptedResponder::expectMessage(BoxText title, BoxText text, int button)
{
    answers_.push_back({button, std::nullopt, "message", std::move(title), std::move(text)});
}

void ScriptedResponder::expectInput(BoxText title, BoxText prompt,
                                    std::optional<std::string> answer)
{
    answers_.push_back({0, std::move(answer), "input", std::move(title), std::move(prompt)});
}

void ScriptedResponder::expectOpen(BoxText title, std::optional<std::string> answer)
{
    answers_.push_back({0, std::move(answer), "open", std::move(title), {}});
}

void ScriptedResponder::expectSave(BoxText title, std::optional<std::string> answer)
{
    answers_.push_back({0, std::move(answer), "save", std::move(title), {}});
}

void ScriptedResponder::expectDirectory(BoxText title, std::optional<std::string> answer)
{
    answers_.push_back({0, std::move(answer), "directory", std::move(title), {}});
}

void ScriptedResponder::expectWindow(std::string name, std::function<int(QWidget*)> action)
{
    windows_.push_back({std::move(name), std::move(action)});
}

void ScriptedResponder::expectButton(int button)
{
    answers_.push_back({button, std::nullopt, "message", {}, {}});
}

void ScriptedResponder::expectText(std::optional<std::string> text)
{
    answers_.push_back({0, std::move(text), "text", {}, {}});
}

void ScriptedResponder::expectWindow(std::function<int(QWidget*)> action)
{
    windows_.push_back({{}, std::move(action)});
}

bool ScriptedResponder::isScriptedWindow(const QWidget* window) const
{
    for (const QWidget* w : scripted_)
        if (w == window)
            return true;
    return false;
}

std::vector<std::string> ScriptedResponder::takeLeftovers()
{
    std::vector<std::string> out;
    for (const auto& a : answers_) {
        std::string d = (a.kind == "text" ? std::string("text box") : a.kind + " box") +
                        " titled " + a.title.describe();
        if (!a.message.text.empty())
            d += " saying " + a.message.describe();
        out.push_back(d);
    }
    for (const auto& w : windows_)
        out.push_back("window " + (w.name.empty() ? std::string("(any)") : w.name));
    answers_.clear();
    windows_.clear();
    return out;
}

std::optional<ScriptedAnswer>
ScriptedResponder::take(const std::string& kind, const std::string& title, const std::string& text)
{
    const std::string what = kind + " box \"" + title + "\": " + text;
    if (answers_.empty()) {
        onUnexpected_("no answer scripted for " + what);
        return std::nullopt;
    }
    const ScriptedAnswer& front = answers_.front();
    const bool kindFits = front.kind == kind || (front.kind == "text" && kind != "message");
    if (!kindFits) {
        // Left in the queue: the box it is for may still come.
        onUnexpected_("no answer scripted for " + what + " (the next answer is for a " +
                      front.kind + " box)");
        return std::nullopt;
    }
    ScriptedAnswer answer = front;
    answers_.pop_front();
    if (!answer.title.matches(title) || !answer.message.matches(text)) {
        onUnexpected_(what + "\n  does not match the scripted " + answer.kind + " box titled " +
                      answer.title.describe() + " saying " + answer.message.describe());
        return std::nullopt;
    }
    return answer;
}

int ScriptedResponder::messageBox(QWidget*, const std::string& text, int style,
                                  const std::string& title)
{
    boxes_.push_back({"message", title, text, style});
    const auto answer = take("message", title, text);
    if (!answer)
        return defaultAnswer(style);
    // A user can only press a button the box has.
    if (!hasButton(style, answer->button)) {
        onUnexpected_("scripted answer " + std::to_string(answer->button) +
                      " is not a button of the message box \"" + title + "\": " + text);
        return defaultAnswer(style);
    }
    return answer->button;
}

std::optional<std::string> ScriptedResponder::inputBox(QWidget*, const std::string& prompt,
                                                       const std::string& title, const std::string&)
{
    boxes_.push_back({"input", title, prompt, 0});
    const auto answer = take("input", title, prompt);
    return answer ? answer->text : std::nullopt;
}

std::optional<std::string> ScriptedResponder::showFileDialog(QWidget*, FileDialogRequest& request)
{
    const std::string kind = request.save ? "save" : "open";
    boxes_.push_back({kind, request.title, request.filter, 0});
    const auto answer = take(kind, request.title, request.filter);
    return answer ? answer->text : std::nullopt;
}

std::optional<std::string> ScriptedResponder::chooseDirectory(QWidget*, const std::string& title,
                                                              const std::string& start)
{
    boxes_.push_back({"directory", title, start, 0});
    const auto answer = take("directory", title, start);
    return answer ? answer->text : std::nullopt;
}

int ScriptedResponder::execWindow(QWidget* window, const std::string& name)
{
    boxes_.push_back(
        {"window", window ? window->windowTitle().toStdString() : std::string(), name, 0});
    if (windows_.empty() || !window) {
        onUnexpected_("no answer scripted for window " + name);
        return 0;
    }
    WindowAnswer next = std::move(windows_.front());
    windows_.pop_front();
    if (!next.name.empty() && next.name != name) {
        onUnexpected_("window " + name + " does not match the scripted window " + next.name);
        return 0;
    }
    QPointer<QWidget> guard(window);
    scripted_.push_back(window);
    window->show();
    QApplication::processEvents();
    const int result = next.action(window);
    scripted_.pop_back();
    if (QWidget* still = guard.data(); still && still->isVisible())
        still->close();
    return result;
}

} // namespace corvane::platform
