#pragma once
// The three property sheets of the Details command (File, Block and Element Details): a fixed
// window with one "Details" tab, a large header, caption and value rows and OK; they only show.
#include "corvane/rasq/ui/ExplorerContent.h"

#include <QDialog>
#include <QPixmap>

#include <map>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTabBar;

namespace corvane::rasq::ui {

class PropRasqSheet : public QDialog
{
    Q_OBJECT
public:
    // name: PropRasqFile, PropRasqBlock or PropRasqElement.
    PropRasqSheet(const std::string& name, const PropertySheet& sheet, const QPixmap& picture,
                  QWidget* parent = nullptr);

    // A value label by its control name ("LabelType"), nullptr when the sheet has none.
    QLabel* value(const std::string& name) const;

    QTabBar* TabStrip1 = nullptr;
    QFrame* Frame = nullptr;
    QLabel* LabelHeader = nullptr;
    QLabel* Pic = nullptr;
    QPushButton* ButtonOK = nullptr;

private:
    std::map<std::string, QLabel*> values_;
};

} // namespace corvane::rasq::ui
