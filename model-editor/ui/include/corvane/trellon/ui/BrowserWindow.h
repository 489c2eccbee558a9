#pragma once
// The object browser put into the main window's list: the list's rows from buildBrowser (kept
// and rewritten in place while mode and row count stay), the mode label, the mode's header and
// tool panels (labels, boxes, point-order icons, mark indicators, submodel lists), and the list's
// events to the browser's handlers.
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
    // BrowserMode and BrowserRow live in the editor's state.
    void setMode(int mode);
    int mode() const;
    int browserRow() const;
    const BrowserContent& content() const { return content_; }

private:
    BrowserHost browserHost();
    // Labels, boxes, icons and lists of the mode's panels from the content.
    void fillPanels();
    void fillSubmodelLists(const BrowserContent& c);
    void showSubmodelFields();
    void showCurrentCorner();
    // A click's second half: OBList_Click for the button of the last release.
    void clickRow(int button);

    ZoltMainForm& form_;
    BrowserRowsModel* rows_;
    BrowserContent content_;
    int lastMode_ = 0;
    int button_ = 0;
    // A key is down in the list: a selection it moves is picked as a left click picks it.
    bool keying_ = false;
};

} // namespace corvane::trellon::ui
