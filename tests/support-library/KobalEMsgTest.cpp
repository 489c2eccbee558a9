/*
 * Checks the error box and the functions that show it. ShowError stores code, header and message
 * in the shared library values and opens the box, which takes its texts from there; NotImplemented
 * does the same with fixed texts, and FatalError ends the program once the box has closed. The
 * checks run partly in the responder's callback, while the box is open, and partly afterwards on
 * the copied texts. Only the layout test builds the box directly.
 */
#include "corvane/support/KobalEMsg.h"

#include "corvane/platform/Twips.h"
#include "corvane/support/Startup.h"

#include "SupportFixture.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace corvane;
using namespace corvane::support;
using namespace corvane::testing;

namespace {
class ErrorBox : public SupportTest
{
};

// Collects the texts in a fixed order: window title, labels, text fields, buttons. Within a kind
// they come in child order, so for this box index 1 is the icon's empty label, 2 the header and 3
// the message; other tests count on these positions.
std::vector<std::string> visibleTexts(QWidget* w)
{
    std::vector<std::string> texts{w->windowTitle().toStdString()};
    for (auto* l : w->findChildren<QLabel*>())
        texts.push_back(l->text().toStdString());
    for (auto* e : w->findChildren<QPlainTextEdit*>())
        texts.push_back(e->toPlainText().toStdString());
    for (auto* b : w->findChildren<QPushButton*>())
        texts.push_back(b->text().toStdString());
    return texts;
}
} // namespace

TEST_F(ErrorBox, ShowsHeaderWithOneBlankAndTheMessageButNotTheCode)
{
    std::vector<std::string> texts;
    bool modal = false;
    responder.expectWindow([&](QWidget* w) {
        texts = visibleTexts(w);
        modal = w->isModal();
        auto* box = qobject_cast<KobalEMsg*>(w);
        EXPECT_TRUE(box->ButtonOK->isDefault());
        // The click has to close the box before the callback returns, which the next line checks.
        box->ButtonOK->click();
        EXPECT_FALSE(w->isVisible());
        return 1;
    });
    ShowError(ctx, {"HAM0005", "File error", "The file could not be read."});
    // The header gains one blank at its end on screen, while ErrHeader below keeps the text
    // without it. HAM0005 must not be in the list, since the code is only stored.
    EXPECT_EQ(texts, (std::vector<std::string>{"Error", "", "File error ",
                                               "The file could not be read.", "&OK"}));
    EXPECT_TRUE(modal);
    EXPECT_EQ(ctx.lib.ErrCode, "HAM0005");
    EXPECT_EQ(ctx.lib.ErrHeader, "File error");
    EXPECT_EQ(ctx.lib.ErrMessage, "The file could not be read.");
    ASSERT_EQ(responder.boxes().size(), 1u);
    // For a window the responder records the form's name where a message box would have its text.
    EXPECT_EQ(responder.boxes()[0].text, "KobalEMsg");
}

TEST_F(ErrorBox, IsLaidOutInTwips)
{
    KobalEMsg box;
    using platform::twipsToPixels;
    EXPECT_EQ(box.size(), QSize(twipsToPixels(5145), twipsToPixels(2835)));
    EXPECT_EQ(box.Icon->size(), QSize(twipsToPixels(480), twipsToPixels(480)));
    EXPECT_EQ(box.ErrorMessage->size(), QSize(twipsToPixels(4695), twipsToPixels(1155)));
    // The alignment is a set of flags, so one bit is tested instead of the whole value.
    EXPECT_TRUE(box.ErrorHeader->alignment() & Qt::AlignRight);
    EXPECT_EQ(box.ErrorHeader->font().family(), "Tahoma");
    EXPECT_DOUBLE_EQ(box.ErrorHeader->font().pointSizeF(), 15.75);
    EXPECT_TRUE(box.ErrorHeader->font().bold());
    EXPECT_TRUE(box.ErrorHeader->font().italic());
    EXPECT_DOUBLE_EQ(box.ErrorMessage->font().pointSizeF(), 8.25);
    EXPECT_TRUE(box.ErrorMessage->isReadOnly());
    EXPECT_EQ(box.ErrorMessage->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(box.ErrorMessage->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(box.windowTitle(), "Error");
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Header, line and message must follow one another downwards without overlapping, and the
    // button must fit inside the window.
    EXPECT_LE(box.ErrorHeader->geometry().bottom(), box.HeaderLine->geometry().top());
    EXPECT_LE(box.HeaderLine->geometry().bottom(), box.ErrorMessage->geometry().top());
    EXPECT_LE(box.ButtonOK->geometry().bottom(), box.height());
}

TEST_F(ErrorBox, NotImplementedShowsTheBetaBox)
{
    std::vector<std::string> texts;
    responder.expectWindow([&](QWidget* w) {
        texts = visibleTexts(w);
        return 1;
    });
    NotImplemented(ctx);
    EXPECT_EQ(texts[2], "Alpha/Beta version ");
    EXPECT_EQ(texts[3], "Not yet implemented!");
    EXPECT_EQ(ctx.lib.ErrCode, "BET0000");
}

TEST_F(ErrorBox, HeaderAndMessageAreShownAsTheyAreNotAsMarkup)
{
    bool plain = false;
    std::string header, message;
    responder.expectWindow([&](QWidget* w) {
        auto* box = qobject_cast<KobalEMsg*>(w);
        // text() returns the string as it was set even when the label would render it as markup,
        // so the format has to be checked as well. A QLabel left at its default guesses from the
        // content and would take the tags here for rich text.
        plain = box->ErrorHeader->textFormat() == Qt::PlainText;
        header = box->ErrorHeader->text().toStdString();
        message = box->ErrorMessage->toPlainText().toStdString();
        return 1;
    });
    ShowError(ctx, {"xxx", "<b>C:\\a&b.ham</b>", "<i>C:\\x.pol</i> could not be read."});
    EXPECT_TRUE(plain);
    EXPECT_EQ(header, "<b>C:\\a&b.ham</b> ");
    EXPECT_EQ(message, "<i>C:\\x.pol</i> could not be read.");
}

TEST_F(ErrorBox, ASecondErrorReplacesABoxStillShown)
{
    QWidget* first = nullptr;
    bool firstVisibleAfterSecond = true;
    std::string secondHeader;
    responder.expectWindow([&](QWidget* w) {
        first = w;
        // The second error is raised while the first box is still open, so the two calls are
        // nested. This one uses up the second callback queued below before it returns here.
        ShowError(ctx, {"", "Second", "two"});
        // Read after the nested call: the first box has to be gone by then, not just covered.
        firstVisibleAfterSecond = w->isVisible();
        return 1;
    });
    responder.expectWindow([&](QWidget* w) {
        secondHeader = qobject_cast<KobalEMsg*>(w)->ErrorHeader->text().toStdString();
        return 1;
    });
    ShowError(ctx, {"", "First", "one"});
    EXPECT_NE(first, nullptr);
    EXPECT_FALSE(firstVisibleAfterSecond);
    EXPECT_EQ(secondHeader, "Second ");
    // The shared values belong to the latest error and are not set back to the first when the
    // nested call ends.
    EXPECT_EQ(ctx.lib.ErrHeader, "Second");
}

TEST_F(ErrorBox, FatalErrorEndsTheProgramOnlyAfterTheBoxClosed)
{
    bool boxShown = false;
    responder.expectWindow([&](QWidget*) {
        boxShown = true;
        return 1;
    });
    // Starts at 0 so that the check below also fails if FatalError returns without throwing.
    int code = 0;
    try {
        FatalError(ctx, {"Verlot0001", "Verlot error", "gone"});
    } catch (const ProgramEnded& e) {
        code = e.code;
    }
    // Shows that the box came up before the program ended, not that it merely ended.
    EXPECT_TRUE(boxShown);
    EXPECT_NE(code, 0);
    EXPECT_EQ(ctx.lib.ErrCode, "Verlot0001");
}
