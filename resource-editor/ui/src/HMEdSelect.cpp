#include "corvane/rasq/ui/HMEdSelect.h"

#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/WindowServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvane::rasq::ui {

namespace {

} // namespace

HMEdSelect::HMEdSelect(RasqState& state, QWidget* parent)
    : QDialog(parent), state_(state), items_(std::make_unique<platform::ListItemsModel>(
                                          std::vector<platform::Column>{{"Value", 4200}}))
{
    setObjectName("HMEdSelect");
    setWindowTitle("Select");
    setModal(true);
    using platform::twipsToPixels;
    setFixedSize(twipsToPixels(4800), twipsToPixels(4500));

    ListView1 = new platform::ListView(this);
    ListView1->setObjectName("ListView1");
    ListView1->setModel(items_.get());
    ListView1->setView(platform::ListView::Details);
    platform::placeTwips(*ListView1, {120, 120, 4560, 2520});

    Label1 = new QLabel("&DirectEnter:", this);
    Label1->setObjectName("Label1");
    platform::placeTwips(*Label1, {120, 2800, 1200, 285});
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    platform::placeTwips(*Text1, {1380, 2760, 1500, 315});
    Label1->setBuddy(Text1);

    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setTextFormat(Qt::PlainText);
    platform::placeTwips(*Label2, {120, 3200, 4560, 255});
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->setTextFormat(Qt::PlainText);
    platform::placeTwips(*Label3, {120, 3480, 4560, 255});

    Command1 = new QPushButton("&OK", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command1->setEnabled(false);
    platform::placeTwips(*Command1, {2280, 3900, 1140, 375});
    Command2 = new QPushButton("&Cancel", this);
    Command2->setObjectName("Command2");
    platform::placeTwips(*Command2, {3540, 3900, 1140, 375});

    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(ListView1, &platform::ListView::itemClick, this,
            [this](int row) { ListView1_ItemClick(row); });
    connect(ListView1, &platform::ListView::dblClick, this, [this] { ListView1_DblClick(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    support::ApplyFont(this);
}

HMEdSelect::~HMEdSelect() = default;

void HMEdSelect::InitList(const std::string& expression, std::int32_t curSel, std::int32_t minv,
                          std::int32_t maxv)
{
    Label2->setText(QString::fromStdString(expression));
    ChosenValue = curSel;
    items_->clear();
    tags_.clear();
    int selected = -1;
    for (const auto& item : chooserItems(state_, expression)) {
        const int row = items_->add(QString::fromStdString(item.text), 0, item.tag);
        tags_.push_back(item.tag);
        if (item.tag == curSel)
            selected = row;
    }
    ListView1->selectRow(selected);
    if (selected >= 0)
        ListView1->ensureVisible(selected);
    minv_ = minv;
    maxv_ = maxv;
    const auto text = QString::number(curSel);
    if (Text1->text() == text)
        Text1_Change();
    else
        Text1->setText(text);
}

void HMEdSelect::Text1_Change()
{
    Command1->setEnabled(false);
    Label3->clear();
    std::int32_t n = 0;
    if (chooserAccepts(Text1->text().toStdString(), minv_, maxv_, n)) {
        Command1->setEnabled(true);
        showValue(n);
    }
}

void HMEdSelect::showValue(std::int32_t n)
{
    Label3->setText(QString::number(n));
    ListView1->selectRow(-1);
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        if (tags_[i] != n)
            continue;
        const int row = static_cast<int>(i);
        ListView1->selectRow(row);
        ListView1->ensureVisible(row);
        Label3->setText(items_->cellText(row, 0));
    }
}

void HMEdSelect::ListView1_ItemClick(int row)
{
    if (row >= 0 && row < static_cast<int>(tags_.size()))
        Text1->setText(QString::number(tags_[static_cast<std::size_t>(row)]));
}

void HMEdSelect::ListView1_DblClick()
{
    // The click before it has put the item's number into the entry; a number outside the
    // field's range keeps OK disabled, and so is not taken.
    if (Command1->isEnabled())
        Command1_Click();
}

void HMEdSelect::Command1_Click()
{
    std::int32_t n = 0;
    if (!chooserAccepts(Text1->text().toStdString(), minv_, maxv_, n))
        return;
    ChosenValue = n;
    accept();
}

void HMEdSelect::Command2_Click()
{
    reject();
}

} // namespace corvane::rasq::ui
