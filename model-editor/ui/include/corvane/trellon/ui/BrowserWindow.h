#pragma once
// The object browser put into the main window's list: the list's rows from buildBrowser (kept
// and rewritten in place while mode and row count stay), the mode label, and the list's events
// to the browser's handlers.
#include "corvane/trellon/ui/ObjectBrowser.h"

#include <QObject>

namespace corvane::trellon::ui {

class ZoltMainForm;
class BrowserRowsModel;

class BrowserWindow : public QObject
{
    Q_OBJECT
public:
    // Makes itself the window's InitBrowser and takes the list's events.
    explicit BrowserWindow(ZoltMainForm& form);

    void InitBrowser();
    void setMode(int mode);
    int mode() const { return mode_; }
    int browserRow() const { return browserRow_; }
    const BrowserContent& content() const { return content_; }

private:
    ZoltMainForm& form_;
    BrowserRowsModel* rows_;
    BrowserContent content_;
    int mode_ = 0;
    int lastMode_ = 0;
    int browserRow_ = 0;
    int button_ = 0;
};

} // namespace corvane::trellon::ui
