#pragma once
// VB's tab strip: a row of tabs over a framed client area; the window places its own frames over
// that area and shows the one of the selected tab. Tabs are numbered from 1. click() comes when
// the user picks a tab and when the program sets the selected tab (as VB raised Click for
// both), so the one handler shows the right frame either way; picking the tab already selected
// raises nothing.
//
//   TabStrip tabs(window);
//   tabs.setGeometryTwips(120, 120, 5055, 5055);
//   for (auto caption : {"General", "Editor", "QUIB Settings"}) tabs.addTab(caption);
//   connect(&tabs, &TabStrip::click, this, &Options::TabStrip1_Click);
//   QRect area = tabs.clientRectTwips();   // where the frames go (in the window)
#include <QWidget>

class QTabBar;

namespace corvane::platform {

class TabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    int addTab(const QString& caption); // returns its index (1-based)
    int tabCount() const;
    QString caption(int index) const;
    int selectedIndex() const; // 0 when there are no tabs
    void setSelectedIndex(int index);
    QString selectedCaption() const { return caption(selectedIndex()); }

    void setGeometryTwips(int left, int top, int width, int height);
    // The client area (VB ClientLeft/Top/Width/Height), twips in the strip's parent.
    QRect clientRectTwips() const;
    QTabBar* tabBar() const { return bar_; }

signals:
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect clientRect() const;

    QTabBar* bar_;
};

} // namespace corvane::platform
