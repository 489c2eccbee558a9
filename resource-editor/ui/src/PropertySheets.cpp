/*
 * Builds a fixed-size, read-only details window from a PropertySheet: a header with an optional
 * picture above rows of captions and values, and an OK button that closes it. The whole layout is
 * made in the constructor from twips. The value labels are also kept by name, so value() can find
 * them afterwards.
 */
#include "corvane/rasq/ui/PropertySheets.h"

#include "corvane/platform/Twips.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/WindowServices.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace corvane::rasq::ui {

namespace {

} // namespace

PropRasqSheet::PropRasqSheet(const std::string& name, const PropertySheet& sheet,
                             const QPixmap& picture, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::fromStdString(name));
    setWindowTitle(QString::fromStdString(sheet.title));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(5295), platform::twipsToPixels(5790));
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName("TabStrip1");
    TabStrip1->addTab("Details");
    platform::placeTwips(*TabStrip1, {120, 120, 5055, 360});
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    // The page starts at 450 while the tab strip ends at 120 + 360 = 480, so the two overlap by 30
    // twips and the tab looks joined to the page.
    platform::placeTwips(*page, {120, 450, 5055, 4725});
    Frame = new QFrame(this);
    Frame->setObjectName("Frame1");
    platform::placeTwips(*Frame, {240, 600, 4815, 4455});
    LabelHeader = new QLabel(Frame);
    LabelHeader->setObjectName("LabelHeader");
    // Plain text keeps Qt from reading angle brackets in a header as markup; the captions and
    // values below are set the same way.
    LabelHeader->setTextFormat(Qt::PlainText);
    LabelHeader->setText(QString::fromStdString(sheet.header));
    platform::placeTwips(*LabelHeader, {960, 120, 3735, 480});
    auto* line = new QFrame(Frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    platform::placeTwips(*line, {120, 720, 4575, 30});
    if (sheet.picture) {
        Pic = new QLabel(Frame);
        Pic->setObjectName("Pic");
        Pic->setPixmap(picture);
        platform::placeTwips(*Pic, {0, 0, 560, 560});
    }
    int top = 1080;
    for (const auto& row : sheet.rows) {
        // A row without a value name draws nothing but still takes its 240 twips, which makes a
        // gap: with the second of three rows empty, the others stand at 1080 and 1560.
        if (!row.valueName.empty()) {
            auto* caption = new QLabel(QString::fromStdString(row.caption), Frame);
            caption->setTextFormat(Qt::PlainText);
            platform::placeTwips(*caption, {120, top, 1500, 240});
            auto* value = new QLabel(QString::fromStdString(row.value), Frame);
            value->setObjectName(QString::fromStdString(row.valueName));
            value->setTextFormat(Qt::PlainText);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            platform::placeTwips(*value, {1680, top, 3015, 240});
            // If two rows share a name, both labels are shown but the map keeps the later one.
            // Frame owns the labels; the map just points to them.
            values_[row.valueName] = value;
        }
        top += 240;
    }
    ButtonOK = new QPushButton("OK", this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    platform::placeTwips(*ButtonOK, {3840, 5280, 1335, 375});
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    support::ApplyFont(this);
    // The header font is taken after ApplyFont, so it keeps the applied face and its 14 points are
    // not overwritten.
    QFont big = LabelHeader->font();
    big.setPointSizeF(14);
    LabelHeader->setFont(big);
}

QLabel* PropRasqSheet::value(const std::string& name) const
{
    // find() is used so that an unknown name gives a null pointer and adds no entry to the map.
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : it->second;
}

} // namespace corvane::rasq::ui
