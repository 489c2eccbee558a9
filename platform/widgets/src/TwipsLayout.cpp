#include "corvane/platform/TwipsLayout.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvane::platform {

QFont toQFont(const FontDescription& description)
{
    QFont font(QString::fromStdString(description.family));
    font.setPointSizeF(description.points);
    font.setBold(description.bold);
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    return font;
}

std::string arrayName(std::string_view base, int index)
{
    return std::string(base) + "(" + std::to_string(index) + ")";
}

void placeTwips(QWidget& control, const TwipsRect& rect)
{
    control.setGeometry(toPixels(rect));
}

TwipsRect twipsGeometry(const QWidget& control)
{
    return toTwips(control.geometry());
}

void fixWindow(QWidget& window, int widthTwips, int heightTwips, WindowKind kind)
{
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    flags |= kind == WindowKind::InTaskBar ? Qt::Window : Qt::Dialog;
    window.setWindowFlags(flags);
    window.setFixedSize(toPixels({0, 0, widthTwips, heightTwips}).size());
    centreOnScreen(window);
}

void centreOnScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(centredIn(screen->availableGeometry(), window.size()));
}

} // namespace corvane::platform
