// The preview window's own boxes, looked at as they are shown.
#include "QuibWindow.h"
#include "corvane/testing/UiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

namespace corvane::preview {
namespace {

struct ShownBox
{
    bool seen = false;
    QString title;
    QString text;
    Qt::TextFormat boxFormat = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
};

// A command the preview does not know is shown as the text received: whatever a client sends
// is shown as it is, never taken for markup.
TEST(QuibWindow, TheInfoBoxShowsAnUnknownCommandAsPlainText)
{
    // The preview shows its own boxes (it links no box service): the guard steps aside.
    corvane::testing::RealDialogs real;
    QuibState state;
    QuibWindow window(state);
    const std::string text = "999 <b>1</b> <img src=x> &amp; 0";
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.seen = true;
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.boxFormat = box->textFormat();
        if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
            shown.labelFormat = label->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_TRUE(DdeExecute(state, window, text));
    ASSERT_TRUE(shown.seen) << "no box was shown";
    EXPECT_EQ(shown.title.toStdString(), "INFO");
    EXPECT_EQ(shown.text.toStdString(), text);
    EXPECT_EQ(shown.boxFormat, Qt::PlainText);
    EXPECT_EQ(shown.labelFormat, Qt::PlainText);
}

} // namespace
} // namespace corvane::preview
