#pragma once
// VB's status bar: a row of panels, each with a text and an optional picture (16 x 16, left of
// the text), a bevel, an alignment and a width rule: fixed (its width), sized to its contents, or
// a spring that takes a share of what is left; every rule keeps the panel's minimum width.
// Date and time panels show the clock. Panels are numbered from 1 as in VB. A panel that yields
// gives its room to the springs while a spring's text would not fit (the rightmost first), and
// a panel whose text is cut shows it whole as its tooltip.
//
//   StatusBar status(window);
//   status.addPanel({.widthTwips = 3135});                        // 1: messages
//   status.addPanel({.minWidthTwips = 1440, .autoSize = StatusBar::Spring});
//   status.setText(1, "Ready");
//   status.setPicture(2, okPicture);                              // null: no picture
#include <QDateTime>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

namespace corvane::platform {

class StatusBar : public QWidget
{
    Q_OBJECT
public:
    enum Bevel
    {
        NoBevel = 0,
        Inset = 1,
        Raised = 2,
    };
    enum AutoSize
    {
        Fixed = 0,
        Spring = 1,
        Contents = 2,
    };
    enum Style
    {
        Text = 0,
        Date = 6,
        Time = 5,
    };
    struct Panel
    {
        int widthTwips = 1440;
        int minWidthTwips = 0;
        AutoSize autoSize = Fixed;
        Bevel bevel = Inset;
        Qt::Alignment alignment = Qt::AlignLeft;
        Style style = Text;
        QString text{};
        QPixmap picture{};
        bool visible = true;
        bool yields = false; // hidden while a spring's text needs its room
    };

    explicit StatusBar(QWidget* parent = nullptr);

    int addPanel(const Panel& panel); // returns its 1-based index
    int panelCount() const { return static_cast<int>(panels_.size()); }
    // Index outside 1..count: ignored, or an empty answer.
    void setText(int index, const QString& text);
    QString text(int index) const; // date and time panels: the clock's text
    void setPicture(int index, const QPixmap& picture);
    QPixmap picture(int index) const;
    void setPanelVisible(int index, bool visible);
    void setWidthTwips(int index, int twips);
    // Where the panel lies now, in the bar's pixels (empty when hidden, yielded or unknown).
    QRect panelRect(int index) const;

    // The clock the date and time panels read; tests give a fixed one.
    void setClock(std::function<QDateTime()> clock);

    QSize sizeHint() const override;

signals:
    void mouseMove(int button, int shift, double xTwips, double yTwips);
    void panelClick(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool valid(int index) const { return index >= 1 && index <= panelCount(); }
    int contentWidth(int index) const;
    void layoutPanels() const;
    std::vector<int> panelWidths(const std::vector<bool>& yielded) const;

    std::vector<Panel> panels_;
    mutable std::vector<QRect> rects_;
    mutable QSize laidOutSize_;
    std::function<QDateTime()> clock_;
    int clockTimer_ = 0;
};

} // namespace corvane::platform
