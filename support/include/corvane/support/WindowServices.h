#pragma once
// Services the suite's windows share: positions remembered in kobal.ini, topmost, the Tahoma
// font, the hover frame around toolbar pictures, enabled/disabled toolbar pictures, and the
// directory chooser.
#include <QPixmap>
#include <QSize>

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace corvane::platform {
class Line;
}

namespace corvane::support {

struct SupportContext;

// A stored window record: state (0 normal, 1 minimized, 2 maximized) and the normal-state
// rectangle, all in twips.
struct WindowPlacement
{
    int state = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

// "state,left,top,width,height" as RestorePosition applies it on a screen of the given size in
// twips: kept on the screen, at least 100 twips wide and high; missing numbers count as 0.
WindowPlacement placementFromRecord(std::string_view record, int screenWidth, int screenHeight);

void SavePosition(const SupportContext& ctx, QWidget* window, std::string_view key);
// Nothing happens when no record is stored under key. The screen is the window's own.
void RestorePosition(const SupportContext& ctx, QWidget* window, std::string_view key);
void RestorePosition(const SupportContext& ctx, QWidget* window, std::string_view key,
                     QSize screenTwips);

void SetTopmost(QWidget* window, bool on);
void ApplyFont(QWidget* window);

void ShowFrameLines(platform::Line* left, platform::Line* top, platform::Line* right,
                    platform::Line* bottom, bool visible);
void PlaceFrameLines(const QWidget* picture, platform::Line* left, platform::Line* top,
                     platform::Line* right, platform::Line* bottom);

// Picture controls are labels (their pixmap) or buttons (their icon); a missing control or
// picture at an index is skipped.
void SetIconPictures(const std::vector<QWidget*>& pictures, const std::vector<QPixmap>& disabled,
                     const std::vector<QPixmap>& enabled);

// Shows the directory chooser at path; path receives the directory shown when it closed.
void ChooseDir(SupportContext& ctx, std::string& path);

} // namespace corvane::support
