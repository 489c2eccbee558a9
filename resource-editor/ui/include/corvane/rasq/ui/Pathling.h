#pragma once
// The help assistant Pathling: a small figure near the lower right corner of the screen whose
// left click (or F1) shows and hides the topic index of the help package, whose right click
// opens its menu (sounds, always on top, the Internet version, two information boxes), and
// which plays a short sound when it becomes active and when a topic opens. PathlingIndex is
// the topic index: the outline of index.plx as a tree, topic viewing and ten bookmarks.
#include "corvane/rasq/ui/HelpIndex.h"
#include "corvane/rasq/ui/WavePlayer.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace corvane::platform {
class ImageList;
class TreeNodesModel;
class TreeView;
} // namespace corvane::platform

namespace corvane::rasq::ui {

class Pathling;

class PathlingIndex : public QWidget
{
    Q_OBJECT
public:
    PathlingIndex(Pathling& assistant, QWidget* owner);

    void setAssistant(Pathling& assistant) { assistant_ = &assistant; }
    void InitPLXFile(const std::string& dir);
    void Select(const std::string& key);
    void View();
    void Branch();
    void Hide();
    // Builds the bookmarks menu for the current topic (shown by the Bookmarks button).
    void prepareBookmarks();
    void MenuAdd_Click();
    void MenuDelete_Click();
    void BM_Click(int slot);

    QPushButton* CommandBookmark = nullptr;
    QPushButton* CommandView = nullptr;
    QPushButton* CommandBranch = nullptr;
    QPushButton* CommandHide = nullptr;
    platform::TreeView* TreeView1 = nullptr;
    platform::TreeNodesModel* nodes = nullptr;
    platform::ImageList* ImageList1 = nullptr;
    QMenu* MenuPL = nullptr;
    QAction* MenuAdd = nullptr;
    QAction* MenuDelete = nullptr;
    std::array<QAction*, BookmarkSlots> BM{};

    std::string HelpDir;
    std::string CurrentTopicFile;
    std::string CurrentTopicTitle;
    std::vector<HelpTopic> topics;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const HelpTopic* topicOf(const std::string& key) const;
    Pathling* assistant_;
    int deleteSlot_ = 0;
};

class Pathling : public QWidget
{
    Q_OBJECT
public:
    Pathling(support::SupportContext& ctx, QWidget* owner);
    support::SupportContext& context() { return ctx_; }
    ~Pathling() override;

    void load();
    void WAV(int mode);
    void showHideIndex(); // a left click on the figure, F1, "Show/hide Index"
    void MenuPlaySounds_Click();
    void MenuAOT_Click();
    void MenuInternet_Click();
    void MenuAboutHelp_Click();
    void MenuAboutPL_Click();
    void keyDown(int windowsKey);
    int visiblePicture() const; // 0 to 2, -1 none

    std::array<QLabel*, 3> Image1{};
    QMenu* MenuPL = nullptr;
    QAction* MenuIndex = nullptr;
    QAction* MenuPlaySounds = nullptr;
    QAction* MenuAOT = nullptr;
    QAction* MenuInternet = nullptr;
    QAction* MenuAboutHelp = nullptr;
    QAction* MenuAboutPL = nullptr;
    QPointer<PathlingIndex> index;

    std::string HelpDir;
    bool HelpInstalled = false;
    bool SoundsOn = true;
    bool OnTop = false;
    TypedKeys typed;
    // The sound asked for last ("plactive", "plfound"; empty: stopped or none) and the file that
    // was handed to the player.
    std::string lastSound;
    std::string lastSoundFile;
    // How documents and addresses are opened (the desktop's handler; tests record instead).
    std::function<bool(const std::string&)> openDocument;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void NoHelp();
    support::SupportContext& ctx_;
    WavePlayer player_;
};

// Shows the assistant (loading it when it is not loaded) as a modeless window owned by owner.
Pathling* showPathling(support::SupportContext& ctx, QWidget* owner);

} // namespace corvane::rasq::ui
