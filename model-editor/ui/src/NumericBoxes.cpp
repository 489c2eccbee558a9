#include "corvane/trellon/ui/NumericBoxes.h"

#include "corvane/model/NumericEntry.h"
#include "corvane/platform/Slider.h"
#include "corvane/platform/TextBox.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/trellon/ui/EditorSettings.h"
#include "corvane/trellon/ui/EntryKeys.h"
#include "corvane/trellon/ui/SmallCommands.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QRegularExpressionValidator>

#include <string>

namespace corvane::trellon::ui {

namespace {

using platform::TextBox;

// The slider group's place at the right edge of the point panel (twips).
constexpr int MoveRateGroupWidth = 3000;
constexpr int MoveRateGroupHeight = 1215;

// Pasted or dropped text passes the same characters as typed keys.
void filterKeys(TextBox* box)
{
    box->setKeyAsciiFilter([](int key) {
        return FilterKeyPress(key, NumericKeys, true, [] { QApplication::beep(); });
    });
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), box));
}

TextBox* makeBox(QWidget* parent, const std::string& name, const platform::TwipsRect& r,
                 const char* text)
{
    auto* box = platform::makeControl<TextBox>(parent, name, r);
    box->setText(QString::fromLatin1(text));
    return box;
}

// Keeps the slider group at the right edge of its panel when the panel changes width.
class RightEdgeKeeper : public QObject
{
public:
    RightEdgeKeeper(QWidget* panel, QWidget* group) : QObject(group), panel_(panel), group_(group)
    {
        panel->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == panel_ && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place()
    {
        // Never over the point tools: the splitter and the window's least size leave the panel
        // room for both; should it still be too narrow, the group is cut off at its right edge.
        const int gap = platform::twipsToPixels(design::RightEdgeGap);
        const int width = platform::twipsToPixels(MoveRateGroupWidth);
        group_->move(std::max(toolsRight(*panel_) + gap, panel_->width() - width - gap),
                     group_->y());
    }
    QWidget* panel_;
    QWidget* group_;
};

void createMoveRateSlider(ZoltMainForm& form)
{
    auto* group = platform::makeControl<QFrame>(form.TF[0], "MoveRateFrame",
                                                {0, 30, MoveRateGroupWidth, MoveRateGroupHeight});
    platform::makeControl<QLabel>(group, "LabelMoveRate", {60, 60, 1200, 225},
                                  platform::FontDescription{}, "Move rate:");
    form.MoverateLabel1 = platform::makeControl<QLabel>(
        group, "MoverateLabel1", {1320, 60, 1200, 225}, platform::FontDescription{}, "");
    auto* slider = platform::makeControl<platform::Slider>(group, "MoverateSlider1",
                                                           {0, 345, MoveRateGroupWidth, 540});
    slider->setRange(0, TableSize - 1);
    slider->setToolTip("Adjust Move Rate");
    form.MoverateSlider1 = slider;
    QObject::connect(slider, &platform::Slider::change, &form, [&form](int p) {
        form.MoverateLabel1->setText(QString::fromStdString(MoveRateScroll(p)));
    });
    QObject::connect(slider, &platform::Slider::click, &form, [&form] {
        form.MoverateLabel1->setText(
            QString::fromStdString(MoveRateClick(form, form.MoverateSlider1->value())));
    });
    QObject::connect(slider, &platform::Slider::mouseUp, &form,
                     [&form](int, int) { MoveRateMouseUp(form, form.MoverateSlider1->value()); });
    keepAtRightEdge(*group);
    new RightEdgeKeeper(form.TF[0], group);
}

} // namespace

void NumericBox_GotFocus(ZoltMainForm& form, TextBox* box)
{
    form.ShowStatus("", model::StatusPlain);
    form.state().NumericEntryActive = true;
    form.state().TextBoxFocused = true;
    SelectAllText(box);
}

namespace {

// The text a coordinate box last showed with its value in force (filled from the model, or typed
// and written): an edit the model refuses puts it back, so the box never shows a refused value.
constexpr const char* InForceText = "inForceText";

void keepShown(TextBox& box)
{
    box.setProperty(InForceText, box.text());
}

void showInForce(ZoltMainForm& form, TextBox& box)
{
    auto& s = form.state();
    const bool was = s.BrowserFilling;
    s.BrowserFilling = true; // the change it raises writes nothing
    box.setText(box.property(InForceText).toString());
    s.BrowserFilling = was;
}

// A coordinate box's change: written through write, or put back when refused.
template <typename Write> void writeBox(ZoltMainForm& form, TextBox* box, Write write)
{
    if (!box)
        return;
    const auto& s = form.state();
    if (s.UpdatingControls || s.BrowserFilling) {
        keepShown(*box);
        return;
    }
    if (write(box->text().toStdString()))
        keepShown(*box);
    else
        showInForce(form, *box);
}

} // namespace

void TextPoints_Change(ZoltMainForm& form, int index)
{
    form.state().LastPointBox = index;
    if (index < 1 || index > 3)
        return;
    // Only the typed box: the others show rounded values that must not replace the exact ones.
    writeBox(form, form.TextPoints[static_cast<std::size_t>(index)], [&](const std::string& text) {
        return model::WritePointBox(form.m(), index - 1, text);
    });
}

void TextUV_Change(ZoltMainForm& form, int index)
{
    if (index < 0 || index > 1)
        return;
    writeBox(form, form.TextUV[static_cast<std::size_t>(index)],
             [&](const std::string& text) { return model::WriteUvBox(form.m(), index, text); });
}

void TextPoints_LostFocus(ZoltMainForm& form)
{
    form.ModelChanged(2);
    form.state().NumericEntryActive = false;
    form.state().TextBoxFocused = false;
}

void attachStepBox(ZoltMainForm& form, TextBox* box)
{
    if (!box)
        return;
    filterKeys(box);
    QObject::connect(box, &TextBox::gotFocus, &form, [box] { SelectAllText(box); });
}

void createNumericBoxes(ZoltMainForm& form)
{
    // A column of three boxes at the left of the point and texture-coordinate panels.
    const auto row = [](int i) { return platform::TwipsRect{120, 60 + i * 375, 1100, 315}; };
    for (int i = 1; i <= 3; ++i) {
        auto& box = form.TextPoints[static_cast<std::size_t>(i)];
        if (!box)
            box = makeBox(form.TF[0], platform::arrayName("TextPoints", i), row(i - 1), "");
        filterKeys(box);
        QObject::connect(box, &TextBox::gotFocus, &form,
                         [&form, box] { NumericBox_GotFocus(form, box); });
        QObject::connect(box, &TextBox::change, &form, [&form, i] { TextPoints_Change(form, i); });
        QObject::connect(box, &TextBox::lostFocus, &form, [&form] { TextPoints_LostFocus(form); });
    }
    for (int i = 0; i <= 2; ++i) {
        auto& box = form.TextUV[static_cast<std::size_t>(i)];
        if (!box)
            box = makeBox(form.TF[3], platform::arrayName("TextUV", i), row(i),
                          i == 2 ? "0.100" : "");
        filterKeys(box);
        QObject::connect(box, &TextBox::gotFocus, &form,
                         [&form, box] { NumericBox_GotFocus(form, box); });
        QObject::connect(box, &TextBox::change, &form, [&form, i] { TextUV_Change(form, i); });
        QObject::connect(box, &TextBox::lostFocus, &form, [&form] { TextPoints_LostFocus(form); });
    }
    for (auto* step : {form.TextOPMove, form.TextOPScale, form.TextOPRotate})
        attachStepBox(form, step);
    if (!form.MoverateSlider1)
        createMoveRateSlider(form);
}

void initMoveRateSlider(ZoltMainForm& form)
{
    auto& s = form.state();
    if (!form.MoverateSlider1) {
        form.m().MoveRate = MoveRateValues[static_cast<std::size_t>(s.MoveRatePosition)];
        return;
    }
    form.MoverateSlider1->setValue(s.MoveRatePosition);
    form.MoverateLabel1->setText(
        QString::fromStdString(MoveRateClick(form, form.MoverateSlider1->value())));
}

} // namespace corvane::trellon::ui
