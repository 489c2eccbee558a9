/*
 * Shows the part of the model picked by the browser mode as list rows and keeps the panels around
 * the list in step with it. InitBrowser builds a new BrowserContent, gives it to the list through
 * BrowserRowsModel and fills the panels from the same content. Clicks and key moves travel the
 * other way, to browserItemClick and browserClick, with the model, a BrowserHost of callbacks and
 * the row kept in the form's state. BrowserFilling in that shared state is set while boxes and
 * combos are written, so that handlers which look at it can tell a refill from an edit.
 */
#include "corvane/trellon/ui/BrowserWindow.h"

#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/TextBox.h"
#include "corvane/trellon/ui/IconBars.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QComboBox>
#include <QLabel>

namespace corvane::trellon::ui {

// Reads the window's content in place and keeps no copy, so a change to the content has to be
// followed by reload or rowsChanged before the list is right again.
class BrowserRowsModel : public platform::ReadOnlyTableModel
{
public:
    using ReadOnlyTableModel::ReadOnlyTableModel;
    // Borrowed from the window. While it is null there are zero rows, and cellText and tag must
    // not be called.
    const BrowserContent* content = nullptr;
    int rows() const override { return content ? static_cast<int>(content->rows.size()) : 0; }
    QString cellText(int row, int column) const override
    {
        // The row has to be below rows(); the column is checked, so a row with fewer cells than
        // the list has columns shows blanks at its end.
        const auto& r = content->rows[static_cast<std::size_t>(row)];
        return column >= 0 && column < static_cast<int>(r.size())
                   ? QString::fromStdString(r[static_cast<std::size_t>(column)])
                   : QString();
    }
    QVariant tag(int row) const override
    {
        // There may be fewer tags than rows; a row past the last tag gets an empty QVariant.
        const auto& t = content->tags;
        return row < static_cast<int>(t.size()) ? QVariant(t[static_cast<std::size_t>(row)])
                                                : QVariant();
    }
};

BrowserWindow::BrowserWindow(ZoltMainForm& form)
    : QObject(&form), form_(form), rows_(new BrowserRowsModel({}, this))
{
    // InitBrowser assigns new values into content_ and never moves the member itself, so setting
    // this pointer once is enough.
    rows_->content = &content_;
    form.OBList->setModel(rows_);
    form.OBList->setView(platform::ListView::Details);
    // Tools reach the rebuild through this seam, as toolHost in the icon bars does, and need not
    // know this class.
    form.seams.initBrowser = [this](ZoltMainForm&) { InitBrowser(); };
    auto* list = form.OBList;
    // The click signal carries no button, so the one from the release is remembered for clickRow.
    // This relies on mouseUp arriving before click.
    connect(list, &platform::ListView::mouseUp, this,
            [this](int button, int, double, double) { button_ = button; });
    connect(list, &platform::ListView::itemClick, this, [this](int row) {
        auto host = browserHost();
        if (row < 0 || row >= static_cast<int>(content_.rows.size()))
            return;
        // Moved by a key, the list keeps the focus so that the next key goes on from here.
        const bool keyed = keying_;
        if (keyed)
            host.reFocusView = {};
        const auto r = static_cast<std::size_t>(row);
        // A row without a tag is passed on as -1.
        const int tag = r < content_.tags.size() ? content_.tags[r] : -1;
        // Hands over the row's first cell, so a row must have at least one cell.
        browserItemClick(form_.m(), host, mode(), row, content_.rows[r][0], tag,
                         form_.state().BrowserRow);
        if (mode() == BrowserUvVectors)
            showCurrentCorner();
        // A clicked submodel is the one "In current submodel" puts the points in.
        if (mode() == BrowserSubmodels)
            form_.SubmodelCaptions();
        // After a key move the click step is run from here, with button 1 instead of the button
        // remembered from the mouse.
        if (keyed)
            clickRow(1);
    });
    connect(list, &platform::ListView::click, this, [this] { clickRow(button_); });
    // Item clicks that arrive between key down and key up count as key moves.
    connect(list, &platform::ListView::keyDown, this, [this](int, int) { keying_ = true; });
    connect(list, &platform::ListView::keyUp, this, [this](int, int) { keying_ = false; });
    connect(list, &platform::ListView::columnClick, this, [this](int column) {
        // Sorting by a column gets a host with just the focus callback; the other callbacks stay
        // empty and the alignment window counts as closed.
        BrowserHost host{[this] { form_.ReFocusView(); }, {}, {}, false};
        browserColumnClick(form_.m(), host, mode(), column);
    });
    connect(list, &platform::ListView::mouseMove, this,
            [this](int, int, double, double) { form_.ResetIconHighlights(); });
}

int BrowserWindow::mode() const
{
    return form_.state().BrowserMode;
}

int BrowserWindow::browserRow() const
{
    return form_.state().BrowserRow;
}

void BrowserWindow::setMode(int mode)
{
    // A mode outside 0 to 4 leaves the stored mode alone but still rebuilds: setMode(7) while in
    // mode 2 rebuilds mode 2.
    if (mode >= 0 && mode <= 4)
        form_.state().BrowserMode = mode;
    InitBrowser();
}

// Works on the list's selected row, not on a row passed in, so the selection must already be up to
// date when this runs.
void BrowserWindow::clickRow(int button)
{
    auto host = browserHost();
    browserClick(form_.m(), host, mode(), button, form_.OBList->selectedRow(),
                 form_.state().BrowserRow);
    if (mode() == BrowserSubmodels)
        showSubmodelFields();
}

BrowserHost BrowserWindow::browserHost()
{
    // Made anew for each use, because alignmentShown is a snapshot of the state. The callbacks
    // look up their seams when they run, so a seam that is set later is still found.
    BrowserHost host;
    host.reFocusView = [this] { form_.ReFocusView(); };
    host.initPolygonToolbar = [this] {
        if (form_.seams.initPolygonToolbar)
            form_.seams.initPolygonToolbar(form_);
    };
    host.refreshAlignment = [this] {
        if (form_.seams.refreshAlignment)
            form_.seams.refreshAlignment(form_);
    };
    // The alignment window redraws only while it is open (its own window says when minimised).
    host.alignmentShown = form_.state().AlignWindowOpen;
    return host;
}

void BrowserWindow::showSubmodelFields()
{
    // The clicked submodel's fields, nothing written back. Its parent can only be one of the
    // submodels before it, so both lists are refilled for it.
    auto& s = form_.state();
    // The earlier value is put back instead of false, so that a call made during another fill does
    // not end that fill's guard.
    const bool was = s.BrowserFilling;
    s.BrowserFilling = true;
    // Uses a temporary content; content_ and the list rows stay as they are.
    fillSubmodelLists(buildBrowser(form_.m(), BrowserSubmodels));
    s.BrowserFilling = was;
}

void BrowserWindow::InitBrowser()
{
    auto& s = form_.state();
    s.BrowserFilling = true;
    // The old row count and lastMode_ have to be read before both are overwritten below, since the
    // choice between reuse and reload needs old and new values.
    const int oldCount = static_cast<int>(content_.rows.size());
    const int mode_ = mode();
    auto next = buildBrowser(form_.m(), mode_);
    const bool reuse =
        reuseBrowserRows(static_cast<int>(next.rows.size()), oldCount, mode_, lastMode_);
    lastMode_ = mode_;
    content_ = std::move(next);
    // A reload sets the columns before the rows are read again, as another mode can bring other
    // columns.
    if (!reuse) {
        std::vector<platform::Column> columns;
        for (const auto& c : content_.columns)
            columns.push_back(
                {c.header, c.widthTwips, c.centred ? Qt::AlignHCenter : Qt::AlignLeft});
        rows_->setColumns(std::move(columns));
        rows_->reload();
    } else if (!content_.rows.empty()) {
        // The range includes both ends, so 12 rows give 0 to 11. An empty list is skipped because
        // its range would end at -1.
        rows_->rowsChanged(0, static_cast<int>(content_.rows.size()) - 1);
    }
    form_.OBList->selectRow(content_.selectedRow);
    // BrowserRow counts from 1 here and selectedRow from 0, so selected row 2 is stored as 3.
    if (mode_ == BrowserUvVectors && content_.selectedRow >= 0)
        s.BrowserRow = content_.selectedRow + 1;
    // toolClick passes this count to the texture-coordinate tools; in the other modes the last
    // value stays.
    if (mode_ == BrowserPointOrder || mode_ == BrowserUvVectors)
        s.CurrentVertexCount = content_.vertexCount;
    if (form_.LabelMode)
        form_.LabelMode->setText(QString::fromStdString(content_.modeLabel));
    // The panel arrays are indexed by mode: in mode 3 just TF[3] and TH[3] show. TH is read with
    // TF's index and so must be as long.
    for (std::size_t i = 0; i < form_.TF.size(); ++i) {
        if (form_.TF[i])
            form_.TF[i]->setVisible(static_cast<int>(i) == mode_);
        if (form_.TH[i])
            form_.TH[i]->setVisible(static_cast<int>(i) == mode_);
    }
    // Has to run before the flag is cleared, since it writes into the boxes and combos.
    fillPanels();
    s.BrowserFilling = false;
}

namespace {

void setText(QLabel* label, const std::string& text)
{
    if (label)
        label->setText(QString::fromStdString(text));
}

void setText(QLineEdit* box, const std::string& text)
{
    if (box)
        box->setText(QString::fromStdString(text));
}

void fillCombo(QComboBox* box, const std::vector<std::string>& entries, int selected)
{
    box->clear();
    for (const auto& e : entries)
        box->addItem(QString::fromStdString(e));
    // An index of -1 leaves nothing chosen. The combos' handlers listen to activated, which Qt
    // sends for a user's choice and not for this call.
    box->setCurrentIndex(selected);
}

} // namespace

void BrowserWindow::fillPanels()
{
    // Without the icon bars nothing here is refreshed, not even the boxes that belong to the form.
    auto* bars = form_.bars;
    if (!bars)
        return;
    const auto& c = content_;
    const int m = mode();
    // The mode's icon is latched with a white background; the others show the button face.
    for (int i = 0; i <= 4; ++i)
        if (auto* b = bars->icon(IconBar::BrowserMode, i)) {
            b->setBorder(i == m);
            b->setBackColor(i == m ? QColor(255, 255, 255) : QPalette().button().color());
        }
    // The indicator icon tells whether the current item is marked, by its border and by its quick
    // help text.
    const auto markIndicator = [&](IconBar bar, int index) {
        if (auto* b = bars->icon(bar, index)) {
            b->setBorder(c.currentMarked);
            b->setQuickHelp(c.currentMarked ? "On" : "");
        }
    };
    switch (m) {
    case BrowserPoints:
        setText(bars->LabelPointsHeader1, c.header1);
        setText(bars->LabelPointsHeader2, c.header2);
        setText(bars->LabelPointsCurrent, c.currentLabel);
        // Values 0 to 2 go into TextPoints 1 to 3; TextPoints[0] is not touched.
        for (std::size_t i = 0; i < 3; ++i)
            setText(form_.TextPoints[i + 1], c.pointBoxes[i]);
        markIndicator(IconBar::PointTools, 10);
        break;
    case BrowserPolygons:
        setText(bars->LabelPolygonsHeader1, c.header1);
        setText(bars->LabelPolygonsHeader2, c.header2);
        setText(bars->LabelPolygonsCurrent, c.currentLabel);
        // The two frames are alternatives, chosen by the content's flat flag.
        if (form_.FrameFlat)
            form_.FrameFlat->setVisible(c.flat);
        if (form_.FrameTextured)
            form_.FrameTextured->setVisible(!c.flat);
        markIndicator(IconBar::PolygonTools, 12);
        break;
    case BrowserPointOrder:
        setText(bars->LabelJointsHeader, c.header1);
        setText(bars->LabelJointsCurrent, c.currentLabel);
        for (int i = 0; i < 3; ++i)
            if (auto* b = bars->icon(IconBar::PointOrder, i)) {
                const auto k = static_cast<std::size_t>(i);
                // The white outlines are the disabled look themselves.
                const QPixmap picture = iconPicture(iconResource(c.orderIcons[k]), b->size());
                b->setPictures(picture, picture);
                b->setEnabled(c.orderEnabled[k]);
            }
        break;
    case BrowserUvVectors:
        setText(bars->LabelSidesHeader1, c.header1);
        setText(bars->LabelSidesCurrent, c.currentLabel);
        setText(form_.TextUV[0], c.uvBoxes[0]);
        setText(form_.TextUV[1], c.uvBoxes[1]);
        break;
    case BrowserSubmodels:
        setText(bars->LabelSubmodelsHeader, c.header1);
        fillSubmodelLists(c);
        break;
    default:
        break;
    }
}

// Serves both the full rebuild and showSubmodelFields, which set BrowserFilling around the call.
void BrowserWindow::fillSubmodelLists(const BrowserContent& c)
{
    auto* bars = form_.bars;
    if (!bars)
        return;
    setText(bars->LabelSubmodelsCurrent, c.currentLabel);
    fillCombo(bars->ComboSorting, c.sortingEntries, c.sortingSelected);
    // The root's list holds only "-", which it shows.
    fillCombo(bars->ComboParent, c.parentEntries, c.parentEnabled ? c.parentSelected : 0);
    bars->ComboParent->setEnabled(c.parentEnabled);
}

void BrowserWindow::showCurrentCorner()
{
    // The boxes edit the current corner, so they show its values, not the last rebuild's.
    auto* bars = form_.bars;
    if (!bars)
        return;
    auto& s = form_.state();
    const bool was = s.BrowserFilling;
    s.BrowserFilling = true;
    // Built just to read the current corner's label and values; the list and content_ are not
    // replaced.
    const auto c = buildBrowser(form_.m(), BrowserUvVectors);
    setText(bars->LabelSidesCurrent, c.currentLabel);
    setText(form_.TextUV[0], c.uvBoxes[0]);
    setText(form_.TextUV[1], c.uvBoxes[1]);
    s.BrowserFilling = was;
}

} // namespace corvane::trellon::ui
