/*
 * Checks the About box: its texts, its four tabbed frames, its link buttons and what happens when
 * it is opened again. The host program hands over a callback that writes its own lines into the
 * box, and load runs it after the box is built. Some tests load a box directly without showing it;
 * the reopening test goes through ShowAbout, where the scripted responder acts as the user.
 */
#include "corvane/support/About.h"

#include "corvane/platform/Twips.h"

#include "SupportFixture.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

using namespace corvane;
using namespace corvane::support;
using namespace corvane::testing;

namespace {

class AboutBox : public SupportTest
{
protected:
    // The title and version come from the shared library values, so they have to be set before a
    // box is loaded.
    AboutBox()
    {
        ctx.lib.ProgramTitle = "ZIVERIVE32";
        ctx.lib.VersionText = "3.1";
        ctx.lib.BuildDate = "2026-12-17";
    }
    static std::vector<QFrame*> frames(About& a)
    {
        return {a.FrameCredits, a.FrameImages, a.FrameThanks, a.FrameTools};
    }
    // Returns the one frame not hidden, or null if there is none, and reports a failure if there
    // are two. It asks isHidden, not isVisible, because the tests load the box without showing it,
    // and isVisible is false for a child of an unshown window.
    static QFrame* visibleFrame(About& a)
    {
        QFrame* shown = nullptr;
        for (QFrame* f : frames(a))
            if (!f->isHidden()) {
                EXPECT_EQ(shown, nullptr) << "two frames shown";
                shown = f;
            }
        return shown;
    }
};

// Plays the host's callback. It fills one slot of each kind and leaves others alone, so the tests
// can also see what an unfilled line or link does.
void fillSome(About& a)
{
    a.LabelCr[0]->setText("Code: The Corvane developers");
    a.LabelIm[6]->setText("Game images belong to their owners.");
    a.LabelTo[1]->setText("GLIMRA32 - to texture your models easy");
    About::setTag(a.InternetLnk[1], "https://corvane.example.org/glimra");
    a.ThanksList->addItem("Everyone who tested");
}

} // namespace

TEST_F(AboutBox, OpensOnTheCreditsWithTitleVersionAndTheHostsTexts)
{
    int fills = 0;
    About a([&](About& box) {
        ++fills;
        fillSome(box);
    });
    a.load(ctx);
    EXPECT_EQ(a.windowTitle(), "About");
    EXPECT_EQ(a.height(), platform::twipsToPixels(4365));
    EXPECT_EQ(a.Label1->text(), "Corvane for Windows 32 - ZIVERIVE32");
    EXPECT_EQ(a.version->text(), "Version 3.1 - 2026-12-17");
    EXPECT_EQ(visibleFrame(a), a.FrameCredits);
    // One load must run the callback once; a second run would add the thanks entry twice.
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(a.LabelCr[0]->text(), "Code: The Corvane developers");
    EXPECT_EQ(a.LabelCr[5]->text(), ""); // unfilled lines stay empty
    EXPECT_EQ(a.LabelThanks->text(),
              "Special thanks go out to the following people, who helped on this project:");
    EXPECT_EQ(a.font().family(), "Tahoma");
    EXPECT_EQ(a.InternetLnk[2]->font().family(), "Tahoma");
    // The four frames share one position, so only hiding the others decides which is seen.
    for (QFrame* f : frames(a))
        EXPECT_EQ(f->pos(), QPoint(platform::twipsToPixels(240), platform::twipsToPixels(1440)));
}

TEST_F(AboutBox, TabsShowTheirFramesOneAtATime)
{
    About a(fillSome);
    a.load(ctx);
    // Credits comes after the other tabs so that going back to it is tested too. A caption no tab
    // has must leave no frame shown.
    const std::vector<std::pair<QString, QFrame*>> rows = {
        {"Images", a.FrameImages},
        {"Thanks", a.FrameThanks},
        {"Useful related tools", a.FrameTools},
        {"Credits", a.FrameCredits},
        {"Nothing", nullptr},
    };
    for (const auto& [caption, frame] : rows) {
        a.tabClick(caption);
        EXPECT_EQ(visibleFrame(a), frame) << caption.toStdString();
    }
    // Tabs count from 0: Credits, Images, Thanks, Useful related tools. Index 2 is therefore
    // Thanks.
    a.TabStrip1->setCurrentIndex(2); // through the strip itself
    EXPECT_EQ(visibleFrame(a), a.FrameThanks);
    ASSERT_EQ(a.TabStrip1->count(), 4);
    EXPECT_EQ(a.TabStrip1->tabText(3), "Useful related tools");
}

TEST_F(AboutBox, ReopeningStartsOnTheCreditsWithTheListsFilledAnew)
{
    std::vector<std::string> opened;
    // This first visit leaves the box on the last tab, so the second can show that neither the tab
    // nor the list entry is carried over: the count must be 1 again, not 2.
    responder.expectWindow([&](QWidget* w) {
        auto* a = qobject_cast<About*>(w);
        EXPECT_EQ(visibleFrame(*a), a->FrameCredits);
        EXPECT_EQ(a->ThanksList->count(), 1);
        a->TabStrip1->setCurrentIndex(3);
        a->Command2->click();
        return 1;
    });
    responder.expectWindow([&](QWidget* w) {
        auto* a = qobject_cast<About*>(w);
        EXPECT_EQ(visibleFrame(*a), a->FrameCredits);
        EXPECT_EQ(a->TabStrip1->currentIndex(), 0);
        EXPECT_EQ(a->ThanksList->count(), 1);
        return 1;
    });
    ShowAbout(ctx, fillSome);
    ShowAbout(ctx, fillSome);
    // The checks sit inside the callbacks, so without this line the test would pass even if a
    // window never opened.
    EXPECT_TRUE(responder.allAnswersUsed());
}

TEST_F(AboutBox, LinkButtonsOpenTheAddressInTheirTag)
{
    About a(fillSome);
    std::vector<std::string> opened;
    // Records the address instead of opening it.
    a.openDocument = [&](const std::string& address) { opened.push_back(address); };
    a.load(ctx);
    EXPECT_EQ(a.InternetLnk[1]->text(), "Go there NOW!");
    a.InternetLnk[1]->click();
    a.InternetLnk[0]->click(); // no address: nothing to open
    // No tag was set for index 7 either, so this call must add nothing to the list.
    a.internetLnkClick(7);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://corvane.example.org/glimra"}));
}
