/*
 * Offers the known drives in a combo box and reports a change of drive by its letter. refresh()
 * fills the box from drives() and stores the letter as each entry's data, so the text is free to
 * carry a label. User choices and setDrive both pass through onIndexChanged, which compares with
 * lastLetter_ and emits driveChanged for a different letter.
 */
#include "corvane/platform/DriveListBox.h"

#include "corvane/platform/Paths.h"

#include <cctype>

namespace corvane::platform {

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &DriveListBox::onIndexChanged);
    refresh();
}

std::string DriveListBox::entryText(char letter)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::string text;
    text += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    text += ':';
    // Qualified because the member drive() would hide the free function. A local drive C at
    // /srv/Docs reads "c: [Docs]".
    const auto d = ::corvane::platform::drive(upper);
    if (!d)
        return text;
    // Windows shows a volume label, or the share of a network drive; ours shows the host folder
    // the drive stands for (its name, or the whole path for a remote one).
    std::string label =
        d->type == DriveType::Remote ? d->hostRoot.string() : d->hostRoot.filename().string();
    // A host root such as "/" has no last component, so the whole path serves as label.
    if (label.empty())
        label = d->hostRoot.string();
    return text + " [" + label + "]";
}

void DriveListBox::refresh()
{
    const char keep = lastLetter_;
    // Clearing and refilling move the current index. With signals blocked, onIndexChanged does not
    // run, so lastLetter_ must be set by hand below, and falling back to the first entry emits no
    // driveChanged.
    QSignalBlocker block(this);
    clear();
    int keepIndex = -1;
    for (const auto& d : drives()) {
        if (d.letter == keep)
            keepIndex = count();
        addItem(QString::fromStdString(entryText(d.letter)), QVariant(static_cast<int>(d.letter)));
    }
    if (count() == 0) {
        lastLetter_ = 0;
        return;
    }
    setCurrentIndex(keepIndex >= 0 ? keepIndex : 0);
    lastLetter_ = static_cast<char>(currentData().toInt());
}

std::string DriveListBox::drive() const
{
    return currentText().toStdString();
}

char DriveListBox::driveLetter() const
{
    return currentIndex() < 0 ? 0 : static_cast<char>(currentData().toInt());
}

bool DriveListBox::setDrive(std::string_view text)
{
    const char letter = driveLetterOf(text);
    if (!letter)
        return false;
    const int index = findData(QVariant(static_cast<int>(letter)));
    if (index < 0)
        return false;
    // Reaches onIndexChanged, so a new letter is announced here too; choosing the current drive
    // again succeeds without a signal.
    setCurrentIndex(index);
    return true;
}

void DriveListBox::onIndexChanged(int index)
{
    if (index < 0)
        return;
    const char letter = static_cast<char>(itemData(index).toInt());
    if (letter == lastLetter_)
        return;
    lastLetter_ = letter;
    emit driveChanged(letter);
}

} // namespace corvane::platform
