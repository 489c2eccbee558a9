#pragma once
// The number boxes beside the views and the move-rate slider: the current point's X, Y and Z
// (TextPoints 1..3, in the point panel), the current corner's U and V and the corner step
// (TextUV 0..2, in the texture-coordinate panel), and the slider with its "Move rate:" caption
// and value label (in the point panel, at its right edge). Every filtered box takes only the
// keys "0123456789-." plus Backspace and Enter; a typed point or corner value goes into the
// model at once, and the window is refreshed when the box loses the focus.
//
//   createNumericBoxes(form);          // once, after the window's controls exist
//   attachStepBox(form, form.TextOPMove); // a tool step box: key filter and select-all only
namespace corvane::platform {
class TextBox;
}

namespace corvane::trellon::ui {

class ZoltMainForm;

// Makes the boxes and the slider the window does not have yet and wires all of them.
void createNumericBoxes(ZoltMainForm& form);
// The step boxes of the tool bars: select-all on focus and the key filter.
void attachStepBox(ZoltMainForm& form, platform::TextBox* box);

// The boxes' events, as the window raises them (tests call them too).
void TextPoints_Change(ZoltMainForm& form, int index);
void TextUV_Change(ZoltMainForm& form, int index);
void NumericBox_GotFocus(ZoltMainForm& form, platform::TextBox* box);
// Also run by a main toolbar press while a coordinate box is being edited.
void TextPoints_LostFocus(ZoltMainForm& form);

// The load's step: the slider at the stored position, its click taken over.
void initMoveRateSlider(ZoltMainForm& form);

} // namespace corvane::trellon::ui
