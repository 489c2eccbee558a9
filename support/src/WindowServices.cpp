#include "corvane/support/WindowServices.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Line.h"
#include "corvane/platform/Twips.h"
#include "corvane/support/KobalDirC.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/SupportContext.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace corvane::support {

using platform::pixelsToTwips;
using platform::twipsToPixels;

namespace {

// VB's Val: the leading number of a text, 0 when there is none.
double vbVal(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    std::size_t end = i;
    if (end < s.size() && (s[end] == '+' || s[end] == '-'))
        ++end;
    while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
        ++end;
    if (end < s.size() && s[end] == '.') {
        ++end;
        while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
            ++end;
    }
    std::string_view number = s.substr(i, end - i);
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

// Twips as whole numbers, kept far inside int so that the sums below cannot overflow.
int twipsValue(std::string_view s)
{
    return static_cast<int>(std::lround(std::clamp(vbVal(s), -1.0e8, 1.0e8)));
}

QSize screenTwipsOf(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize px = screen->size();
    return {pixelsToTwips(px.width()), pixelsToTwips(px.height())};
}

int stateOf(const QWidget* window)
{
    if (window->windowState() & Qt::WindowMinimized)
        return 1;
    if (window->windowState() & Qt::WindowMaximized)
        return 2;
    return 0;
}

} // namespace

WindowPlacement placementFromRecord(std::string_view record, int screenWidth, int screenHeight)
{
    FieldList f;
    SplitList(record, f);
    WindowPlacement p;
    p.left = twipsValue(f[2]);
    p.top = twipsValue(f[3]);
    p.width = twipsValue(f[4]);
    p.height = twipsValue(f[5]);
    if (screenWidth < p.left)
        p.left = 0;
    if (screenHeight < p.top)
        p.top = 0;
    if (p.left + p.width > screenWidth)
        p.width = screenWidth - p.left;
    if (p.top + p.height > screenHeight)
        p.height = screenHeight - p.top;
    p.width = std::max(p.width, 100);
    p.height = std::max(p.height, 100);
    p.state = twipsValue(f[1]);
    return p;
}

void SavePosition(const SupportContext& ctx, QWidget* window, std::string_view key)
{
    if (!window)
        return;
    const int state = stateOf(window);
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    const std::string record = std::to_string(state) + "," +
                               std::to_string(pixelsToTwips(window->x())) + "," +
                               std::to_string(pixelsToTwips(window->y())) + "," +
                               std::to_string(pixelsToTwips(window->width())) + "," +
                               std::to_string(pixelsToTwips(window->height()));
    WriteIni(ctx.lib.KobalDir, "kobal.ini", "Positions", key, record);
}

void RestorePosition(const SupportContext& ctx, QWidget* window, std::string_view key)
{
    if (window)
        RestorePosition(ctx, window, key, screenTwipsOf(window));
}

void RestorePosition(const SupportContext& ctx, QWidget* window, std::string_view key,
                     QSize screenTwips)
{
    if (!window)
        return;
    const std::string record = ReadIni(ctx.lib.KobalDir, "kobal.ini", "Positions", key);
    if (!IsFilled(record))
        return;
    const WindowPlacement p =
        placementFromRecord(record, screenTwips.width(), screenTwips.height());
    window->setWindowState(Qt::WindowNoState);
    window->move(twipsToPixels(p.left), twipsToPixels(p.top));
    window->resize(twipsToPixels(p.width), twipsToPixels(p.height));
    if (p.state == 1)
        window->setWindowState(Qt::WindowMinimized);
    else if (p.state == 2)
        window->setWindowState(Qt::WindowMaximized);
}

void SetTopmost(QWidget* window, bool on)
{
    if (!window)
        return;
    const QPoint position = window->pos();
    const QSize size = window->size();
    const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on); // hides the window
    window->move(position);
    window->resize(size);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

void ApplyFont(QWidget* window)
{
    if (!window)
        return;
    const auto setTahoma = [](QWidget* w) {
        QFont f = w->font();
        f.setFamilies({QStringLiteral("Tahoma")});
        w->setFont(f);
    };
    setTahoma(window);
    for (QWidget* child : window->findChildren<QWidget*>())
        setTahoma(child);
}

void ShowFrameLines(platform::Line* left, platform::Line* top, platform::Line* right,
                    platform::Line* bottom, bool visible)
{
    for (platform::Line* l : {left, top, right, bottom})
        if (l)
            l->setVisible(visible);
}

void PlaceFrameLines(const QWidget* picture, platform::Line* left, platform::Line* top,
                     platform::Line* right, platform::Line* bottom)
{
    if (!picture || !left || !top || !right || !bottom)
        return;
    const int px = platform::TwipsPerPixel;
    const int py = platform::TwipsPerPixel;
    const QRect g = picture->geometry();
    const int x = pixelsToTwips(g.x()), y = pixelsToTwips(g.y());
    const int w = pixelsToTwips(g.width()), h = pixelsToTwips(g.height());
    const int l = x - px, r = x + w + px, t = y - py, b = y + h + py;
    top->setLine(l, t, r, t);
    left->setLine(l, t, l, b);
    right->setLine(r, t, r, b);
    bottom->setLine(l + 8, b, r + 8, b);
    ShowFrameLines(left, top, right, bottom, true);
}

void SetIconPictures(const std::vector<QWidget*>& pictures, const std::vector<QPixmap>& disabled,
                     const std::vector<QPixmap>& enabled)
{
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        QWidget* picture = pictures[i];
        if (!picture)
            continue;
        const auto& source = picture->isEnabled() ? enabled : disabled;
        if (i >= source.size())
            continue;
        if (auto* label = qobject_cast<QLabel*>(picture))
            label->setPixmap(source[i]);
        else if (auto* button = qobject_cast<QAbstractButton*>(picture))
            button->setIcon(QIcon(source[i]));
    }
}

void ChooseDir(SupportContext& ctx, std::string& path)
{
    auto& v = ctx.lib;
    const std::string old = v.DirChooserPath;
    v.DirChooserPath = path;
    {
        KobalDirC chooser(ctx);
        chooser.load();
        platform::dialogs().execWindow(&chooser, "KobalDirC");
    }
    path = v.DirChooserPath;
    v.DirChooserPath = old;
}

} // namespace corvane::support
