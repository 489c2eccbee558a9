// The tool panel: the texture range boxes with their spinners, and the step boxes of the texture
// and corner tools that the two lower strips run.
#include "corvane/glimra/GlimraWindow.h"

#include "corvane/glimra/TextureRange.h"
#include "corvane/glimra/ToolPanelLayout.h"
#include "corvane/glimra/ViewerAlignment.h"
#include "corvane/glimra/ViewerTextureTools.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/ScrollBar.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/Startup.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace corvane::glimra {

void GlimraWindow::buildPanel()
{
    using platform::makeControl;
    const QFontMetrics metrics(font());
    const auto widest = [&metrics](std::initializer_list<const char*> texts) {
        int most = 0;
        for (const char* t : texts)
            most = std::max(most, metrics.horizontalAdvance(QString::fromLatin1(t)));
        return platform::pixelsToTwips(most);
    };
    const ToolPanelRects r = ViewerToolPanelLayout(
        {widest({"First Texture", "Num Textures"}), widest({"Global Settings"}),
         widest({"Move", "Rotate", "Scale"}), widest({"U", "V", "Translate"})});
    Frame3 = makeControl<QGroupBox>(XZView, "Frame3", r.frame, "Global Settings");
    makeControl<QLabel>(Frame3, "Label2", r.firstLabel, "First Texture");
    Text2 = makeControl<QLineEdit>(Frame3, "Text2", r.firstBox, "0");
    VScroll2 = makeControl<platform::ScrollBar>(Frame3, "VScroll2", r.firstSpinner, Qt::Vertical);
    VScroll2->setRange(0, 579);
    makeControl<QLabel>(Frame3, "Label3", r.countLabel, "Num Textures");
    Text3 = makeControl<QLineEdit>(Frame3, "Text3", r.countBox, "0");
    VScroll3 = makeControl<platform::ScrollBar>(Frame3, "VScroll3", r.countSpinner, Qt::Vertical);
    VScroll3->setRange(1, 19);
    // Leaving a box checks it even when it was not edited (the event filter); Return checks it
    // in place.
    connect(Text2, &QLineEdit::returnPressed, this, [this] { applyRange(false); });
    connect(Text3, &QLineEdit::returnPressed, this, [this] { applyRange(true); });
    Text2->installEventFilter(this);
    Text3->installEventFilter(this);
    // A spinner held by the mouse only shows its value in the box; the check, which may open a
    // box, runs once when the button is released.
    connect(VScroll2, &platform::ScrollBar::scroll, this,
            [this](int v) { Text2->setText(QString::number(v)); });
    connect(VScroll3, &platform::ScrollBar::scroll, this,
            [this](int v) { Text3->setText(QString::number(v)); });
    connect(VScroll2, &platform::ScrollBar::change, this,
            [this](int v) { rangeSpinner(false, v); });
    connect(VScroll3, &platform::ScrollBar::change, this, [this](int v) { rangeSpinner(true, v); });

    const char* steps[3] = {"Move", "Rotate", "Scale"};
    const char* stepNames[3] = {"TextOPMove", "TextOPRotate", "TextOPScale"};
    const char* stepTexts[3] = {"0.100", "5.000", "1.100"};
    QLineEdit** stepBoxes[3] = {&TextOPMove, &TextOPRotate, &TextOPScale};
    for (std::size_t i = 0; i < 3; ++i) {
        const int index = static_cast<int>(i);
        makeControl<QLabel>(XZView, platform::arrayName("LabelOP", index), r.stepLabels[i],
                            steps[i]);
        *stepBoxes[i] = makeControl<QLineEdit>(XZView, stepNames[i], r.stepBoxes[i], stepTexts[i]);
    }
    const char* uvLabels[3] = {"U", "V", "Translate"};
    const char* uvTexts[3] = {"", "", "0.100"};
    for (std::size_t i = 0; i < 3; ++i) {
        const int index = static_cast<int>(i);
        LabelUV[i] = makeControl<QLabel>(XZView, platform::arrayName("LabelUV", index),
                                         r.cornerLabels[i], uvLabels[i]);
        TextUV[i] = makeControl<QLineEdit>(XZView, platform::arrayName("TextUV", index),
                                           r.cornerBoxes[i], uvTexts[i]);
        LabelUV[i]->setVisible(false);
        TextUV[i]->setVisible(false);
    }
}

void GlimraWindow::ShowTextureRange()
{
    RangeUpdating = true;
    Text3->setText(QString::number(m_.TextureCount));
    VScroll3->setValue(m_.TextureCount);
    Text2->setText(QString::number(m_.FirstTexture));
    VScroll2->setValue(m_.FirstTexture);
    RangeUpdating = false;
}

bool GlimraWindow::applyRange(bool count)
{
    if (RangeUpdating)
        return true;
    const std::string text = (count ? Text3 : Text2)->text().toStdString();
    const RangeOutcome out =
        count ? ApplyTextureCountText(m_, text) : ApplyFirstTextureText(m_, text);
    if (out.tooLow) {
        support::ShowError(ctx_, {"", std::string(TooLowHeader), std::string(TooLowMessage)});
        Text3->setText(QString::fromStdString(out.countBoxText));
    }
    if (!out.checked)
        return true;
    ShowTextureRange();
    InitializeListV();
    if (out.reloadTextures) {
        reloadTextures();
        RenderAll();
        refreshAlignment();
    }
    commands->refresh();
    return !out.tooLow;
}

bool GlimraWindow::takeRangeBoxes()
{
    // Only a box the user changed: leaving one unchanged would mark the model changed. Both are
    // read first, as the check of one shows the values in force in both.
    const QString first = Text2->text();
    const QString count = Text3->text();
    if (first != QString::number(m_.FirstTexture) && !applyRange(false))
        return false;
    if (count == QString::number(m_.TextureCount))
        return true;
    Text3->setText(count);
    return applyRange(true);
}

void GlimraWindow::rangeSpinner(bool count, int value)
{
    // While the program writes the range the box holds the model's value already, also one the
    // spinner's range cannot take (a count above 19 read from a file).
    if (RangeUpdating)
        return;
    QLineEdit* text = count ? Text3 : Text2;
    if (text->text() != QString::number(value))
        text->setText(QString::number(value));
    applyRange(count);
}

void GlimraWindow::PointBar(int index)
{
    ShowViewerStatus("", 0);
    const ToolOutcome out = PointBarCommand(m_, index, TextUV[2]->text().toStdString());
    if (out.changed) {
        refreshAlignment();
        RenderAll();
    }
    if (!out.status.empty())
        ShowViewerStatus(out.status, out.kind);
    InitBrowser();
    commands->refresh();
}

void GlimraWindow::WholeTextureBar(int index)
{
    ShowViewerStatus("", 0);
    const ToolOutcome out =
        WholeTextureCommand(m_, index,
                            {TextOPMove->text().toStdString(), TextOPRotate->text().toStdString(),
                             TextOPScale->text().toStdString()});
    if (out.changed) {
        RenderAll();
        refreshAlignment();
    }
    if (!out.status.empty())
        ShowViewerStatus(out.status, out.kind);
    commands->refresh();
}

void GlimraWindow::refreshAlignment()
{
    if (auto* w = viewerAlignmentWindow(*this); w && m_.AlignWindowOpen)
        w->RefreshDisplay();
}

} // namespace corvane::glimra
