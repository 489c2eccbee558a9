#pragma once
// The icon bars of the suite's windows (VB picture-box arrays used as buttons: toolbars, the
// model editor's nine icon bars). Each icon shows its picture (the disabled picture while it is
// disabled), a tooltip, and a quick-help line (VB Tag) that the bar relays for the status bar.
// The bar owns the four hover-frame lines: moving over an icon lays them around it (one pixel
// outside by default, or by the window's own rule), pressing hides them and gives the icon its
// single border (the pressed look), releasing shows them again and removes the border, and a
// left-button release inside an enabled icon clicks it. Icons are placed in twips inside the
// container.
//
// An icon given a focus policy (setFocusPolicy(Qt::TabFocus)) is reached with Tab, shows a dotted
// focus rectangle, shows its hover frame and quick help as under the pointer, and is pressed with
// Space: the key's press and release act as the left button's (so a key release clicks it).
//
// An icon bound to a command's QAction (CommandTable::action(id)) follows its enabled,
// visible and checked state (checked = the border stays on, a latched icon), takes its tooltip
// and picture where it has none of its own, triggers it on click (which does nothing while the
// command is disabled) and reports hovering through QAction::hover().
//
//   PictureButtonBar bar(toolbarFrame);
//   for (int i = 0; i < 15; ++i) {
//       PictureButton* b = bar.add(i, 12 + 420 * i, 12, 350, 350);
//       b->setPictures(enabled[i], disabled[i]);
//       b->setToolTip(tips[i]);
//       b->setQuickHelp(help[i]);
//   }
//   bar.bindCommand(1, *commands, "MenuFileOpen");
//   connect(&bar, &PictureButtonBar::quickHelp, status, ...);
//   connect(&bar, &PictureButtonBar::clicked, this, &Window::HIcon_Click);
//   bar.hideFrame();                            // the pointer left the bars
#include "corvane/platform/Line.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

class QAction;

namespace corvane::platform {

class CommandTable;

// One icon: a picture box that acts as a button.
class PictureButton : public QWidget
{
    Q_OBJECT
public:
    PictureButton(int index, QWidget* parent);

    int index() const { return index_; }
    // The disabled picture may be null: a greyed form of the enabled one is shown then.
    void setPictures(const QPixmap& enabled, const QPixmap& disabled = {});
    QPixmap enabledPicture() const { return enabled_; }
    QPixmap disabledPicture() const { return disabled_; }
    // The picture the icon shows now.
    QPixmap shownPicture() const;

    // BorderStyle: 1 the fixed single border (pressed or latched look), 0 none.
    void setBorder(bool on);
    bool border() const { return border_; }
    void setBackColor(const QColor& c);
    QColor backColor() const { return back_; }
    // What the border changes besides itself (glimra32's main toolbar): while it is on, the icon
    // is this many twips wider and higher (its left and top stay) on this back colour.
    void setPressedLook(int growWidthTwips, int growHeightTwips, const QColor& back);
    // The quick-help line (VB Tag).
    void setQuickHelp(const QString& text) { quickHelp_ = text; }
    QString quickHelp() const { return quickHelp_; }
    void setGeometryTwips(int left, int top, int width, int height);
    QRect geometryTwips() const;

signals:
    void mouseDown(int button, int shift);
    void mouseMove(int button, int shift);
    // inside: released over the icon, and not the release that ends a double click.
    void mouseUp(int button, int shift, bool inside);
    void dblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int index_;
    void placeForBorder();

    QPixmap enabled_, disabled_;
    bool border_ = false;
    QColor back_;
    QRect releasedTwips_;
    QRect placed_; // the pixels it was last given here, to tell the window's own placing
    int growWidth_ = 0, growHeight_ = 0;
    QColor pressedBack_;
    QString quickHelp_;
    bool afterDoubleClick_ = false;
    bool keyDown_ = false;
};

// Where the hover frame lies around an icon, in twips outward from its edges; the bottom line is
// drawn bottomShift twips further right at both ends, as the suite always drew it.
struct FrameRule
{
    int left = 15, top = 15, right = 15, bottom = 15;
    int bottomShift = 8;
};

class PictureButtonBar : public QObject
{
    Q_OBJECT
public:
    explicit PictureButtonBar(QWidget* container);

    // Adds icon index (indexes may have gaps) at a place in twips inside the container.
    PictureButton* add(int index, int leftTwips, int topTwips, int widthTwips, int heightTwips);
    PictureButton* button(int index) const;
    std::vector<int> indexes() const;

    // Off: the bar only reports presses and releases; the window draws the look itself (the main
    // toolbars whose commands run on the press).
    void setAutoPressLook(bool on) { autoPressLook_ = on; }
    // On: a bound command runs on the press of any button (with the pressed look while it runs,
    // the released look after it, as release() gives), not on the click.
    void setTriggerOnPress(bool on) { triggerOnPress_ = on; }
    void setFrameRule(const FrameRule& rule) { rule_ = rule; }
    // PictureButton::setPressedLook for every icon of the bar, those added later included.
    void setPressedLook(int growWidthTwips, int growHeightTwips, const QColor& back);
    // The strip's own lines (glimra32's strips): one along each long edge of the container, light
    // on its top (left) and dark on its bottom (right), and a grip of four short lines across its
    // start, light and dark in turn. They follow the container's size.
    void setStripLines(Qt::Orientation orientation);
    std::vector<Line*> gripLines() const { return grip_; }
    // Left and top lines, right and bottom lines (a raised look by default).
    void setFrameColors(const QColor& leftTop, const QColor& rightBottom);

    // Lays the four lines around the icon and shows them (PlaceFrameLines).
    void placeFrame(int index);
    void showFrame() { setFrameVisible(true); }
    void hideFrame() { setFrameVisible(false); }
    void setFrameVisible(bool visible); // ShowFrameLines: where they were last placed
    bool frameVisible() const;
    // The icon the frame was last placed around, -1 before the first hover.
    int frameIndex() const { return frameIndex_; }
    enum Side
    {
        LeftLine,
        TopLine,
        RightLine,
        BottomLine,
    };
    Line* frameLine(Side side) const { return lines_[side]; }

    // The release look after a command that ran on the press (H0mup): frame shown again, border
    // off unless the icon is latched by a checked command.
    void release(int index);

    void bindAction(int index, QAction* action);
    // The same by the command's id in the window's table; false for an unknown icon or command.
    bool bindCommand(int index, const CommandTable& commands, std::string_view id);
    QAction* boundAction(int index) const;

signals:
    void hovered(int index);
    void quickHelp(const QString& text);
    void mouseDown(int index, int button, int shift);
    void mouseUp(int index, int button, int shift);
    void clicked(int index);
    void doubleClicked(int index);

private:
    void followAction(PictureButton* b, QAction* action);
    bool latched(int index) const;

    QWidget* container_;
    std::map<int, PictureButton*> buttons_;
    std::map<int, QPointer<QAction>> actions_;
    std::set<std::pair<int, char>> fromAction_; // (index, 't'ooltip or 'p'icture) a command gave
    std::array<Line*, 4> lines_{};
    FrameRule rule_;
    bool autoPressLook_ = true;
    bool triggerOnPress_ = false;
    int frameIndex_ = -1;
    int growWidth_ = 0, growHeight_ = 0;
    QColor pressedBack_;
    Qt::Orientation stripOrientation_ = Qt::Horizontal;
    std::vector<Line*> grip_, edges_;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeStripLines();
};

} // namespace corvane::platform
