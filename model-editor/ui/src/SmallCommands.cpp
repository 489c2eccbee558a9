#include "corvane/trellon/ui/SmallCommands.h"

#include "corvane/model/PasteBuffer.h"
#include "corvane/model/SubmodelTools.h"
#include "corvane/platform/VbEvents.h"
#include "corvane/support/Procedures.h"
#include "corvane/trellon/ui/EditorSettings.h"
#include "corvane/trellon/ui/Views.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTextEdit>

#include <algorithm>

namespace corvane::trellon::ui {

namespace {

std::size_t position(int p)
{
    return static_cast<std::size_t>(std::clamp(p, 0, TableSize - 1));
}

} // namespace

void CheckSubMenu_Click(ZoltMainForm& form)
{
    model::CheckSubmodels(form.m());
}

void CopyPointsMenu_Click(ZoltMainForm& form)
{
    model::CopyPoints(form.m());
}

void CopyPolyMenu_Click(ZoltMainForm& form)
{
    model::CopyPolygons(form.m());
}

void ToggleTextureMode(model::ModelTables& m)
{
    // With no polygon the slot is still a table slot: the toggle writes there, harmlessly.
    const int q = std::clamp<int>(m.CurrentPolygon, 0, model::MaxPolygons - 1);
    auto& poly = m.ModelPolygons[static_cast<std::size_t>(q)];
    poly.Texture = static_cast<std::int16_t>(poly.Texture == -1 ? 0 : -1);
    // The file stores the polygon's kind: discarding it now asks first.
    if (model::isPolygon(m, m.CurrentPolygon))
        m.Modified = true;
}

void CommandTextureMode_Click(ZoltMainForm& form)
{
    ToggleTextureMode(form.m());
    if (form.seams.initPolygonToolbar)
        form.seams.initPolygonToolbar(form);
    form.ModelChanged(0);
    form.UpdatePreview();
    form.ReFocusView();
}

std::string MoveRateScroll(int p)
{
    // The float's value to seven significant digits, with "." whatever the user's locale.
    return QString::number(MoveRateValues[position(p)], 'g', 7).toStdString();
}

std::string MoveRateClick(ZoltMainForm& form, int p)
{
    form.m().MoveRate = MoveRateValues[position(p)];
    return MoveRateTexts[position(p)];
}

void MoveRateMouseUp(ZoltMainForm& form, int p)
{
    form.m().MoveRate = MoveRateValues[position(p)];
    form.state().MoveRatePosition = static_cast<int>(position(p));
    support::WriteIni(form.ctx().lib.ModuleDir, IniFile, "Options", "MoveRate",
                      std::to_string(position(p)));
    form.ReFocusView();
}

namespace {

// A control that takes keys of its own: what it leaves over (arrows and Insert in a number box,
// Page Up on the slider, letters in the browser) is no key for the views.
bool takesKeysItself(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

} // namespace

void ZoltMainForm::keyPressEvent(QKeyEvent* event)
{
    if (!takesKeysItself(focusWidget()))
        formKeyDown(*this, platform::vbKeyCode(event), platform::vbShift(event->modifiers()));
    QMainWindow::keyPressEvent(event);
}

} // namespace corvane::trellon::ui
