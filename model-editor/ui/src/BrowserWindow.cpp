#include "corvane/trellon/ui/BrowserWindow.h"

#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/trellon/ui/ZoltMainForm.h"

#include <QLabel>

namespace corvane::trellon::ui {

class BrowserRowsModel : public platform::ReadOnlyTableModel
{
public:
    using ReadOnlyTableModel::ReadOnlyTableModel;
    const BrowserContent* content = nullptr;
    int rows() const override { return content ? static_cast<int>(content->rows.size()) : 0; }
    QString cellText(int row, int column) const override
    {
        const auto& r = content->rows[static_cast<std::size_t>(row)];
        return column >= 0 && column < static_cast<int>(r.size())
                   ? QString::fromStdString(r[static_cast<std::size_t>(column)])
                   : QString();
    }
    QVariant tag(int row) const override
    {
        const auto& t = content->tags;
        return row < static_cast<int>(t.size()) ? QVariant(t[static_cast<std::size_t>(row)])
                                                : QVariant();
    }
};

BrowserWindow::BrowserWindow(ZoltMainForm& form)
    : QObject(&form), form_(form), rows_(new BrowserRowsModel({}, this))
{
    rows_->content = &content_;
    form.OBList->setModel(rows_);
    form.OBList->setView(platform::ListView::Details);
    form.seams.initBrowser = [this](ZoltMainForm&) { InitBrowser(); };
    auto* list = form.OBList;
    connect(list, &platform::ListView::mouseUp, this,
            [this](int button, int, double, double) { button_ = button; });
    connect(list, &platform::ListView::itemClick, this, [this](int row) {
        BrowserHost host{[this] { form_.ReFocusView(); },
                         [this] { form_.seams.initPolygonToolbar(form_); },
                         {},
                         false};
        if (row < 0 || row >= static_cast<int>(content_.rows.size()))
            return;
        const auto r = static_cast<std::size_t>(row);
        const int tag = r < content_.tags.size() ? content_.tags[r] : -1;
        browserItemClick(form_.m(), host, mode_, row, content_.rows[r][0], tag, browserRow_);
    });
    connect(list, &platform::ListView::click, this, [this] {
        BrowserHost host{[this] { form_.ReFocusView(); },
                         [this] { form_.seams.initPolygonToolbar(form_); },
                         {},
                         false};
        browserClick(form_.m(), host, mode_, button_, form_.OBList->selectedRow(), browserRow_);
    });
    connect(list, &platform::ListView::columnClick, this, [this](int column) {
        BrowserHost host{[this] { form_.ReFocusView(); }, {}, {}, false};
        browserColumnClick(form_.m(), host, mode_, column);
    });
    connect(list, &platform::ListView::mouseMove, this,
            [this](int, int, double, double) { form_.ResetIconHighlights(); });
}

void BrowserWindow::setMode(int mode)
{
    if (mode >= 0 && mode <= 4)
        mode_ = mode;
    InitBrowser();
}

void BrowserWindow::InitBrowser()
{
    auto& s = form_.state();
    s.BrowserFilling = true;
    const int oldCount = static_cast<int>(content_.rows.size());
    auto next = buildBrowser(form_.m(), mode_);
    const bool reuse =
        reuseBrowserRows(static_cast<int>(next.rows.size()), oldCount, mode_, lastMode_);
    lastMode_ = mode_;
    content_ = std::move(next);
    if (!reuse) {
        std::vector<platform::Column> columns;
        for (const auto& c : content_.columns)
            columns.push_back(
                {c.header, c.widthTwips, c.centred ? Qt::AlignHCenter : Qt::AlignLeft});
        rows_->setColumns(std::move(columns));
        rows_->reload();
    } else if (!content_.rows.empty()) {
        rows_->rowsChanged(0, static_cast<int>(content_.rows.size()) - 1);
    }
    form_.OBList->selectRow(content_.selectedRow);
    if (mode_ == BrowserUvVectors && content_.selectedRow >= 0)
        browserRow_ = content_.selectedRow + 1;
    if (form_.LabelMode)
        form_.LabelMode->setText(QString::fromStdString(content_.modeLabel));
    for (std::size_t i = 0; i < form_.TF.size(); ++i) {
        if (form_.TF[i])
            form_.TF[i]->setVisible(static_cast<int>(i) == mode_);
        if (form_.TH[i])
            form_.TH[i]->setVisible(static_cast<int>(i) == mode_);
    }
    s.BrowserFilling = false;
}

} // namespace corvane::trellon::ui
