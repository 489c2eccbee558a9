#pragma once
// Places a window's controls at their twips rectangles, under their control names, with their
// fonts, one call per control.
//
// Usage (in a window's constructor):
//
//   fixWindow(*this, 8055, 3165, WindowKind::InTaskBar);
//   List1 = makeControl<QListWidget>(this, "List1", {120, 60, 7815, 2010});
//   CommandOK = makeControl<QPushButton>(this, "CommandOK", {3000, 1680, 1215, 375}, "&OK");
//   LabelLT0 = makeControl<QLabel>(HAM_Preview, "LabelLT0", {60, 0, 19995, 195},
//                                  FontDescription{.points = 8.25, .bold = true});
//   LabelLT = makeControlArray<QLabel>(HAM_Preview, "LabelLT", 0, 4, [](int i) {
//       return TwipsRect{60, i == 0 ? 0 : 60 + i * 180, 20000, 195}; });  // "LabelLT(0)".."(4)"
//   ...
//   placeTwips(*HAM_Blocks, layout.blocks);   // a resize handler moving a control
//
// Arguments after the rectangle (and the font) go to the control's constructor before its
// parent, as Qt's (text, parent) constructors take them. Rules that compute rectangles stay
// plain functions over TwipsRect (Twips.h), tested without windows.
#include "corvane/platform/Twips.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane::platform {

// A control's font: "Tahoma, 8.25 point, bold".
struct FontDescription
{
    std::string family = "Tahoma";
    double points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
QFont toQFont(const FontDescription& description);

// Moves and sizes a control to a twips rectangle of its parent.
void placeTwips(QWidget& control, const TwipsRect& rect);

// Switched on once at a program's start-up: from then on a label, button, check box, option
// button or frame whose text is wider than the room its rectangle leaves draws it in the largest
// smaller size of its font that fits (half points, not below 6). The fit is made when the control
// is placed or shown, when its text changes and when its font is set, once for each text, size
// and font; controls a layout sizes are left alone.
void fitTextsToTheirRoom();
// A control's rectangle in twips as it stands.
TwipsRect twipsGeometry(const QWidget& control);

namespace detail {
template <typename... A> inline constexpr bool startsWithFont = false;
template <typename F, typename... A>
inline constexpr bool startsWithFont<F, A...> =
    std::is_same_v<std::remove_cvref_t<F>, FontDescription>;
} // namespace detail

template <typename T, typename... Args>
requires(!detail::startsWithFont<Args...>) T* makeControl(QWidget* parent, std::string_view name,
                                                          const TwipsRect& rect, Args&&... args)
{
    T* control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    placeTwips(*control, rect);
    return control;
}

template <typename T, typename... Args>
T* makeControl(QWidget* parent, std::string_view name, const TwipsRect& rect,
               const FontDescription& font, Args&&... args)
{
    T* control = makeControl<T>(parent, name, rect, std::forward<Args>(args)...);
    control->setFont(toQFont(font));
    return control;
}

// The object name of element index of a control array: "LabelLT(2)".
std::string arrayName(std::string_view base, int index);

// A control array: elements first..last, each named arrayName(base, i) and placed at rectOf(i);
// the result is indexed by the array's own index (entries below first stay nullptr).
template <typename T, typename RectOf, typename... Args>
std::vector<T*> makeControlArray(QWidget* parent, std::string_view base, int first, int last,
                                 RectOf rectOf, const Args&... args)
{
    std::vector<T*> controls(static_cast<std::size_t>(last < 0 ? 0 : last + 1), nullptr);
    for (int i = first < 0 ? 0 : first; i <= last; ++i)
        controls[static_cast<std::size_t>(i)] =
            makeControl<T>(parent, arrayName(base, i), rectOf(i), args...);
    return controls;
}

// The window kinds of the suite: every one fixed in size, without minimize and maximize buttons;
// dialogs stay out of the task bar.
enum class WindowKind
{
    Dialog,
    InTaskBar,
};

// Gives the window its fixed outer size (twips), the border and buttons of its kind, and
// centres it on the screen.
void fixWindow(QWidget& window, int widthTwips, int heightTwips, WindowKind kind);
// Centres a window on the primary screen's available area.
void centreOnScreen(QWidget& window);

} // namespace corvane::platform
