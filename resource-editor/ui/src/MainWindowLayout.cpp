// The explorer's layout applied: the window's size in twips, the splitter, and the controls
// placed again on every resize.
#include "MainFormShared.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/SplitterBar.h"
#include "corvane/platform/TreeView.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/rasq/ui/RasqMainForm.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace corvane::rasq::ui {

using namespace mainform;

int RasqMainForm::windowWidthTwips() const
{
    return outerFromClient(0, 0, client->width(), client->height() + statusBar()->height()).width;
}

int RasqMainForm::windowHeightTwips() const
{
    return outerFromClient(0, 0, client->width(), client->height() + statusBar()->height()).height;
}

void RasqMainForm::applyLayout()
{
    platform::placeTwips(*HAM_Blocks, layout.blocks);
    splitter->setGrabGeometryTwips(layout.splitter.left, layout.splitter.top, layout.splitter.width,
                                   layout.splitter.height);
    platform::placeTwips(*HAM_Elements, layout.elements);
    platform::placeTwips(*HAM_Preview, layout.preview);
    if (layout.progressWidth > 0) {
        platform::placeTwips(
            *wwbar, {ProgressLeft, ProgressBarTop, layout.progressWidth, ProgressBarHeight});
        platform::placeTwips(
            *wwlabel, {ProgressLeft, ProgressLabelTop, layout.progressWidth, ProgressLabelHeight});
    }
    for (auto* b : PIcon)
        b->move(platform::twipsToPixels(layout.previewButtonsLeft), b->y());
}

void RasqMainForm::SizeControls(double& x)
{
    support::WriteIni(program_.context.lib.KobalDir, KobalIni, "ZIVERIVE32", "Splitter",
                      std::to_string(static_cast<long long>(x)));
    ui::SizeControls(layout, x, windowWidthTwips());
    applyLayout();
}

void RasqMainForm::formResize()
{
    if (isMinimized() || !client)
        return;
    const auto stored =
        support::ReadIni(program_.context.lib.KobalDir, KobalIni, "ZIVERIVE32", "Splitter");
    const double passed = resizeLayout(layout, windowWidthTwips(), windowHeightTwips(), stored,
                                       statusBar()->height() * platform::TwipsPerPixel);
    support::WriteIni(program_.context.lib.KobalDir, KobalIni, "ZIVERIVE32", "Splitter",
                      std::to_string(static_cast<long long>(passed)));
    applyLayout();
    TI_Adapt();
}

void RasqMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    formResize();
}

void RasqMainForm::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The embedded preview is a window of its own: it follows when this one moves.
    TI_Adapt();
}

void RasqMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        formResize();
}

} // namespace corvane::rasq::ui
