#pragma once
// The main window's own drawing surface under its controls: the red frame around the focused
// view is drawn here and stays until the surface is cleared.
#include "corvane/platform/Twips.h"

#include <QWidget>

#include <vector>

namespace corvane::trellon::ui {

class FormSurface : public QWidget
{
    Q_OBJECT
public:
    explicit FormSurface(QWidget* parent = nullptr);
    void clearDrawing();
    // A rectangle outline in twips of the surface, in red with a pen two pixels wide.
    void drawFrame(const platform::TwipsRect& rect);
    const std::vector<platform::TwipsRect>& frames() const { return frames_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<platform::TwipsRect> frames_;
};

} // namespace corvane::trellon::ui
