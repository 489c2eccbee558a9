#pragma once
// The drive list of the suite's windows (VB DriveListBox): one entry per drive of the drive map,
// shown as "c: [label]"; Drive names the chosen one and a change is signalled.
#include <QComboBox>

#include <string>
#include <string_view>

namespace corvane::platform {

class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // Reads the drive map again, keeping the chosen drive when it is still there.
    void refresh();

    // The chosen entry's text ("c: [drive_c]"), and its upper-case letter (0 when none).
    std::string drive() const;
    char driveLetter() const;

    // Chooses the drive of a text that begins with a letter and ":" ("d:", "D:\GAMES",
    // "d: [label]"). False, and nothing changes, when the map has no such drive.
    bool setDrive(std::string_view text);

    // The entry text of a drive as the list shows it.
    static std::string entryText(char letter);

signals:
    void driveChanged(char letter);

private:
    void onIndexChanged(int index);
    char lastLetter_ = 0;
};

} // namespace corvane::platform
