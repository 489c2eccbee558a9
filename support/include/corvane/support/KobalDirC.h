#pragma once
// The modal directory chooser: a drive list over a directory list, the directory shown at the
// bottom beside "&OK". There is no Cancel: closing it any way keeps the directory shown.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace corvane::platform {
class DirListBox;
class DriveListBox;
} // namespace corvane::platform

namespace corvane::support {

struct SupportContext;

class KobalDirC : public QDialog
{
    Q_OBJECT
public:
    explicit KobalDirC(SupportContext& ctx, QWidget* parent = nullptr);

    // The load handler: shows lib.DirChooserPath.
    void load();

    QLabel* Label1 = nullptr;
    platform::DriveListBox* Drive1 = nullptr;
    platform::DirListBox* Dir1 = nullptr;
    QLabel* LabelDir = nullptr;
    QPushButton* CommandOK = nullptr;

public slots:
    void reject() override; // the title bar's close: the same as OK

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void dirChange(const QString& path);
    void driveChange(char letter);

    SupportContext& ctx_;
    std::string opened_; // the path it was opened with, kept by Escape
};

} // namespace corvane::support
