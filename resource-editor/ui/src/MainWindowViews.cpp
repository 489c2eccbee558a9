// The explorer's tree and list: the tree rebuilt after the assistant, what a node shows in the
// list, the selection and the commands it enables, the four view modes, the list's mouse and
// keys, and the progress label and bar.
#include "MainFormShared.h"
#include "corvane/platform/CommandTable.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TreeNodesModel.h"
#include "corvane/platform/TreeView.h"
#include "corvane/platform/VbEvents.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/ExplorerContent.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/rasq/ui/RasqMainForm.h"

#include <QCursor>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <cstdlib>

namespace corvane::rasq::ui {

using namespace mainform;

// ---- Progress and status ----

void RasqMainForm::ProgressStart(const std::string& text)
{
    Busy = true;
    wwlabel->setText(qs(text));
    // A text that ends in its own dots ("Launching Quib...") is not given three more.
    const bool dotted = text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0;
    MainStatus->setText(1, qs(dotted ? text : text + "..."));
    wwlabel->show();
    setBar(666, 0);
    wwbar->show();
}

void RasqMainForm::setBar(int max, int value)
{
    // Qt draws a shown bar at once for every visible change; it is drawn with the window instead
    // (ProgressStep draws it itself now and then).
    wwbar->setUpdatesEnabled(false);
    wwbar->setRange(0, max);
    wwbar->setValue(value);
    wwbar->setUpdatesEnabled(true);
}

void RasqMainForm::ProgressStep(std::int16_t value, std::int16_t& max)
{
    Busy = true;
    if (max < 1)
        max = 1;
    // The bar is drawn again when it has moved by an eighth: drawn at every step, as Qt does for
    // each visible change, it cost a list of a thousand elements most of its filling time.
    const auto eighth = [](int v, int m) { return m > 0 ? v * 8 / m : 0; };
    const bool moved = eighth(value, max) != eighth(wwbar->value(), wwbar->maximum());
    setBar(max, value);
    if (moved && wwbar->isVisible())
        wwbar->repaint();
}

void RasqMainForm::ProgressEnd()
{
    Busy = false;
    setBar(666, 666);
    wwbar->hide();
    wwlabel->setText({});
    wwlabel->hide();
    MainStatus->setText(1, "Ready");
}

// ---- Tree and list ----

void RasqMainForm::Assistent(std::int16_t screen)
{
    auto& s = program_.state();
    const std::int16_t remembered = s.CurrentFile;
    const std::string firstPath = s.Files[0].Path;
    const auto readAgain = s.ReadAgain;
    const ShownPlace place = shownPlace();
    RunAssistant(program_, *this, screen);
    // A file that another program changed was parsed anew (or closed): what the window shows
    // belongs to the old bytes and is rebuilt whole, whatever the step.
    if (s.ReadAgain != readAgain) {
        showFileAgain(place);
        return;
    }
    if (screen == 11 || screen == 20)
        return;
    rebuildTree(remembered);
    if (s.FileCount > 0 && (s.Files[0].Path != firstPath || s.FileListChanged)) {
        s.FileListChanged = false;
        if (s.FileCount > 1) {
            s.CurrentFile = 0;
            program_.TreeLevel = -1;
        } else {
            s.CurrentFile = 1;
            program_.TreeLevel = 0;
        }
        UpdateCommands("", 0);
        HAM_Blocks_NodeClick(HAM_Blocks->selectedKey().toStdString());
    }
    if (const auto* f = s.currentFile())
        commands_->setEnabled(id(Cmd::FileVornel), f->HogOffset == 0);
}

void RasqMainForm::rebuildTree(std::int16_t remembered)
{
    auto& s = program_.state();
    HAM_Blocks->setImageList(Root16);
    treeNodes->clear();
    if (s.FileCount <= 0)
        return;
    const auto nodes = buildTreeNodes(s, remembered);
    for (const auto& n : nodes)
        treeNodes->add(qs(n.parentKey), qs(n.key), qs(n.text), n.picture);
    for (const auto& n : nodes)
        if (n.scrollTo)
            HAM_Blocks->ensureVisible(qs(n.key));
}

void RasqMainForm::showFileAgain(const ShownPlace& place)
{
    auto& s = program_.state();
    rebuildTree(s.CurrentFile);
    s.FileListChanged = false;
    showAgain(place);
    if (const auto* f = s.currentFile())
        commands_->setEnabled(id(Cmd::FileVornel), f->HogOffset == 0);
}

RasqMainForm::ShownPlace RasqMainForm::shownPlace() const
{
    const auto& s = program_.state();
    ShownPlace place;
    place.block = s.CurrentBlock;
    place.row = HAM_Elements->selectedRow();
    const bool block = s.CurrentBlock > 0 && s.CurrentBlock <= s.NumBlocks;
    if (block)
        place.blockName = s.BlockNames[static_cast<std::size_t>(s.CurrentBlock - 1)];
    if (place.row < 0)
        return place;
    if (block) {
        const auto& b = s.Blocks[static_cast<std::size_t>(s.CurrentBlock - 1)];
        place.number = RealElementNumber(s, b, place.row);
        place.element = parsedElementFile(s, s.CurrentBlock, place.row);
    } else if (place.row < listItems->count()) {
        place.rowText = listItems->cellText(place.row, 0).toStdString();
    }
    return place;
}

namespace {

// The block of the same name: the same one where it still has it, else the first so named.
std::int16_t blockAgain(const RasqState& s, const RasqMainForm::ShownPlace& place)
{
    if (place.block <= 0)
        return place.block;
    if (!s.currentFile())
        return CodeFile;
    const auto named = [&](int b) {
        return s.BlockNames[static_cast<std::size_t>(b - 1)] == place.blockName;
    };
    if (place.block <= s.NumBlocks && named(place.block))
        return place.block;
    for (int b = 1; b <= s.NumBlocks; ++b)
        if (named(b))
            return static_cast<std::int16_t>(b);
    return CodeFile;
}

// Of the rows that qualify, the one nearest the row chosen before; -1 when none does.
template <typename Qualifies> int nearestRow(int count, int before, Qualifies qualifies)
{
    int found = -1;
    for (int i = 0; i < count; ++i)
        if (qualifies(i) && (found < 0 || std::abs(i - before) < std::abs(found - before)))
            found = i;
    return found;
}

} // namespace

int RasqMainForm::rowAgain(const ShownPlace& place, std::int16_t block) const
{
    const auto& s = program_.state();
    if (place.row < 0)
        return -1;
    if (block > 0) {
        // An element whose bytes were not read is not known again.
        if (place.element.empty() || block > s.NumBlocks)
            return -1;
        const auto& b = s.Blocks[static_cast<std::size_t>(block - 1)];
        // The bytes hold the number where it is the record's (HXM) or the index (HAM, V-HAM);
        // the list's number is compared too, for a file of another kind or base.
        return nearestRow(std::min(b.Count, listItems->count()), place.row, [&](int i) {
            return parsedElementFile(s, block, i) == place.element &&
                   RealElementNumber(s, b, i) == place.number;
        });
    }
    if (block != place.block || place.rowText.empty())
        return -1;
    return nearestRow(listItems->count(), place.row, [&](int i) {
        return listItems->cellText(i, 0).toStdString() == place.rowText;
    });
}

void RasqMainForm::showAgain(const ShownPlace& place)
{
    auto& s = program_.state();
    hideElementPreview(true);
    listItems->clear();
    MainStatus->setText(2, {});
    if (s.FileCount <= 0) {
        program_.TreeLevel = -1;
        UpdateCommands("", 0);
        return;
    }
    std::int16_t block = blockAgain(s, place);
    // The archive's own list (no file current) is there while the archive holds several files.
    const std::int16_t file = s.CurrentFile > 0 ? s.CurrentFile : 1;
    auto key = qs(MakeNodeKey(file, block));
    if (!HAM_Blocks->selectKey(key)) {
        block = CodeFile;
        key = qs(MakeNodeKey(file, block));
        HAM_Blocks->selectKey(key);
    }
    // The command that found the change is still busy; the list is filled all the same.
    Busy = false;
    HAM_Blocks_NodeClick(key.toStdString());
    if (const int row = rowAgain(place, block); row >= 0) {
        HAM_Elements->selectRow(row);
        HAM_Elements_ItemClick();
    }
}

void RasqMainForm::HAM_Blocks_NodeClick(const std::string& key)
{
    if (Busy)
        return;
    Busy = true;
    auto& s = program_.state();
    const std::int16_t before = s.CurrentFile;
    std::int16_t file = 0, code = 0;
    ParseNodeKey(key, file, code);
    s.CurrentFile = file;
    s.CurrentBlock = code;
    if (code != CodeHog && s.CurrentFile != before && s.currentFile())
        InitRasq(s, *s.currentFile());
    states_.enabled[static_cast<std::size_t>(Cmd::ElementAddInsert)] = false;
    commands_->refresh();
    if (code > s.NumBlocks) {
        Busy = false;
        return;
    }
    HAM_Elements->hide();
    listItems->clear();
    MainStatus->setText(2, {});
    program_.TreeLevel = code;
    const bool analysis = code >= CodeErrors && code <= CodeRobots;
    switch (code) {
    case CodeFile:
    case CodeAdvanced:
        ListFileBlocks();
        break;
    case CodeHog:
        ListArchiveFiles();
        break;
    case CodeRobots:
    case CodeOthers:
    case CodeErrors:
        if (code == CodeRobots)
            ListReplacedRobots();
        else if (code == CodeOthers)
            ListOtherModels();
        else
            ListErrors();
        HIcon_Click(11);
        break;
    default:
        if (code > 0)
            ListBlockElements();
        break;
    }
    for (Cmd c : {Cmd::ViewLargeIcons, Cmd::ViewSmallIcons, Cmd::ViewList})
        commands_->setEnabled(id(c), !analysis);
    HAM_Elements->show();
    ProgressEnd();
    Busy = false;
    hideElementPreview(true);
}

void RasqMainForm::fillList(const std::vector<ListColumn>& columns,
                            const std::vector<ListRow>& rows)
{
    std::vector<platform::Column> cols;
    for (const auto& c : columns)
        cols.push_back({qs(c.caption), c.widthTwips});
    listItems->setColumns(cols);
    // No item is selected in a list filled anew (after a delete, the deleted element's name).
    MainStatus->setText(2, {});
    std::vector<platform::ListItem> items;
    items.reserve(rows.size());
    for (const auto& r : rows) {
        platform::ListItem item;
        item.texts.reserve(r.cells.size() + 1);
        item.texts.push_back(qs(r.text));
        for (const auto& cell : r.cells)
            item.texts.push_back(qs(cell));
        item.icon = r.picture;
        items.push_back(std::move(item));
    }
    listItems->setItems(std::move(items));
}

void RasqMainForm::ListArchiveFiles()
{
    HAM_Elements->hide();
    ProgressStart("Initializing HOG");
    UpdateCommands("HOG", 0);
    HAM_Elements->setIcons(Root32);
    HAM_Elements->setSmallIcons(Root16);
    fillList(standardColumns(), archiveRows(program_.state()));
    HAM_Elements->show();
}

void RasqMainForm::ListFileBlocks()
{
    HAM_Elements->hide();
    ProgressStart("Loading images");
    UpdateCommands("File", 0);
    HAM_Elements->setIcons(Root32);
    HAM_Elements->setSmallIcons(Root16);
    fillList(standardColumns(), fileBlockRows(program_.state()));
    HAM_Elements->show();
}

void RasqMainForm::ListBlockElements()
{
    auto& s = program_.state();
    const int b = s.CurrentBlock;
    if (b < 1 || b > s.NumBlocks)
        return;
    HAM_Elements->hide();
    ProgressStart("Loading images");
    UpdateCommands("Block", static_cast<std::int16_t>(b));
    HAM_Elements->setIcons(Root32);
    HAM_Elements->setSmallIcons(Root16);
    const auto& block = s.Blocks[static_cast<std::size_t>(b - 1)];
    const auto numbers = elementPictureNumbers(s, b);
    std::int16_t n = static_cast<std::int16_t>(numbers.size()) - 1;
    std::vector<QPixmap> large, small;
    large.reserve(numbers.size());
    small.reserve(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        large.push_back(pictures.ElementPicture(block, numbers[i], 32));
        small.push_back(pictures.ElementPicture(block, numbers[i], 16));
        ProgressStep(static_cast<std::int16_t>(i), n);
    }
    Elms32->assign(large);
    Elms16->assign(small);
    ProgressStart("Assigning elements");
    HAM_Elements->setIcons(Elms32);
    HAM_Elements->setSmallIcons(Elms16);
    fillList(standardColumns(), blockElementRows(s, b));
    std::int16_t last = static_cast<std::int16_t>(std::max(block.Count - 1, 0));
    ProgressStep(last, last);
    hideElementPreview(false);
    HAM_Elements->show();
}

void RasqMainForm::rebuildElementList()
{
    listItems->clear();
    HAM_Elements->hide();
    ListBlockElements();
    // The rebuilt list has no selection: the preview shows nothing either, also after the
    // window is placed again.
    hideElementPreview(true);
    HAM_Elements->show();
    ProgressEnd();
}

void RasqMainForm::ListReplacedRobots()
{
    fillList(robotsColumns(), replacedRobotRows(program_.state()));
    Busy = false;
}

void RasqMainForm::ListOtherModels()
{
    fillList(othersColumns(), otherModelRows(program_.state()));
    Busy = false;
}

void RasqMainForm::ListErrors()
{
    fillList(errorsColumns(), errorRows(program_.state()));
    Busy = false;
}

void RasqMainForm::UpdateCommands(const std::string& kind, std::int16_t index)
{
    auto& s = program_.state();
    program_.SelectionKind = kind;
    s.CurrentElement = index;
    SelectionFacts facts;
    facts.kind = kind;
    if (const auto* f = s.currentFile())
        facts.fileKind = f->Kind;
    const int block = kind == "Block" && s.CurrentBlock <= 0 ? index : s.CurrentBlock;
    if (block >= 1 && block <= s.NumBlocks) {
        const auto& b = s.Blocks[static_cast<std::size_t>(block - 1)];
        facts.blockExtension = b.Extension;
        facts.blockHasCount = b.CountOffset != -1;
    }
    facts.treeLevel = program_.TreeLevel;
    facts.fileCount = s.FileCount;
    states_ = commandStates(facts);
    if (states_.insertVisible >= 0)
        insertVisible_ = states_.insertVisible == 1;
    if (kind == "Block" && s.CurrentBlock > 0 && s.CurrentBlock <= s.NumBlocks) {
        program_.SelectionPicture =
            pictures.ElementPicture(s.Blocks[static_cast<std::size_t>(s.CurrentBlock - 1)], -1, 32);
    } else if (kind == "Element" && s.CurrentBlock > 0 && s.CurrentBlock <= s.NumBlocks) {
        const auto& b = s.Blocks[static_cast<std::size_t>(s.CurrentBlock - 1)];
        program_.SelectionPicture =
            pictures.ElementPicture(b, RealElementNumber(s, b, s.CurrentElement), 32);
    }
    if (treeNodes->count() == 0) {
        states_.enabled[static_cast<std::size_t>(Cmd::LevelUp)] = false;
    } else {
        const auto key = MakeNodeKey(s.CurrentFile, program_.TreeLevel);
        HAM_Blocks->selectKey(qs(key));
    }
    commands_->refresh();
}

void RasqMainForm::MarkViewButton()
{
    for (int i = 8; i <= 11; ++i)
        HIcon[static_cast<std::size_t>(i)]->setBorder(i == 8 + HAM_Elements->view());
}

void RasqMainForm::setListView(int mode)
{
    HAM_Elements->setView(mode);
    MarkViewButton();
    ProgressEnd();
}

// ---- List events ----

namespace {

// The selection step's kinds by what the list shows.
const char* listKind(std::int16_t currentBlock)
{
    switch (currentBlock) {
    case CodeAdvanced:
        return "Advanced";
    case CodeErrors:
        return "Errors";
    case CodeOthers:
        return "Others";
    case CodeRobots:
        return "Robots";
    case CodeHog:
        return "HOG";
    case CodeFile:
        return "Block";
    default:
        return "Element";
    }
}

} // namespace

void RasqMainForm::HAM_Elements_ItemClick()
{
    auto& s = program_.state();
    states_.enabled[static_cast<std::size_t>(Cmd::ElementAddInsert)] = false;
    commands_->refresh();
    const int row = HAM_Elements->selectedRow();
    if (HAM_Elements->count() == 0 || row < 0)
        return;
    MainStatus->setText(2, listItems->cellText(row, 1));
    const int i = row + 1;
    const std::string kind = listKind(s.CurrentBlock);
    if (kind == "Element") {
        UpdateCommands(kind, static_cast<std::int16_t>(i - 1));
        insertPosition_ = static_cast<std::int16_t>(i - 1);
    } else {
        UpdateCommands(kind, static_cast<std::int16_t>(i));
    }
    // A model's preview extracts it: a file changed meanwhile is read again there.
    const auto readAgain = s.ReadAgain;
    const ShownPlace place = shownPlace();
    PreviewShown = seams.showElementPreview(*this);
    if (s.ReadAgain != readAgain) {
        showFileAgain(place);
        return;
    }
    if (PreviewShown)
        TI_Adapt();
}

void RasqMainForm::HAM_Elements_KeyUp()
{
    HAM_Elements_ItemClick();
    formResize();
}

void RasqMainForm::HAM_Elements_DblClick()
{
    auto& s = program_.state();
    const int row = HAM_Elements->selectedRow();
    if (row < 0)
        return;
    const int i = row + 1;
    if (s.CurrentBlock == CodeHog) {
        if (i > s.FileCount)
            return;
        s.CurrentFile = static_cast<std::int16_t>(i);
        program_.TreeLevel = 0;
        s.CurrentBlock = 0;
        InitRasq(s, *s.currentFile());
        UpdateCommands("Block", static_cast<std::int16_t>(i));
        HAM_Blocks_NodeClick(HAM_Blocks->selectedKey().toStdString());
    } else if (s.CurrentBlock == CodeFile) {
        program_.TreeLevel = static_cast<std::int16_t>(i);
        s.CurrentBlock = static_cast<std::int16_t>(i);
        UpdateCommands("Element", static_cast<std::int16_t>(i));
        HAM_Blocks_NodeClick(HAM_Blocks->selectedKey().toStdString());
    } else if (commandEnabled(Cmd::ElementEdit)) {
        runCommand(Cmd::ElementEdit);
    }
}

void RasqMainForm::HAM_Elements_MouseUp(int button)
{
    HAM_Elements_ItemClick();
    if (button == platform::vbRightButton && !Busy) {
        popupOutsideEditors_ = false;
        ShowPopupMenu();
    }
}

void RasqMainForm::HAM_Blocks_MouseDown(int button)
{
    if (button != platform::vbRightButton || Busy)
        return;
    popupOutsideEditors_ = program_.SelectionKind == "File";
    ShowPopupMenu();
}

void RasqMainForm::ShowPopupMenu()
{
    commands_->popup("MenuR", QCursor::pos());
}

void RasqMainForm::ClearIconHover()
{
    HIcons->hideFrame();
    PIcons->hideFrame();
    if (!Busy)
        ProgressEnd();
}

} // namespace corvane::rasq::ui
