/*
 * Runs the dialog steps that extract, add, delete, assign, import and replace one element of a
 * parsed game file. The pages and the step functions talk through the shared program state:
 * ElementFilePath carries the chosen element file, AssistScreen the confirmed or following step,
 * and CurrentBlock with CurrentElement the element that is meant. Blocks count from 1, with 0 for
 * none, while elements count from 0. Most pages only collect a choice, but the assign page writes
 * through Rasq_Assign and the import page runs nested extract and add steps. Import lends the
 * current file's slot to the game's HAM, so RestoreCurrentFile has to run before the user's file
 * is worked on again.
 */
#include "corvane/rasq/ui/ElementPages.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/FileListBox.h"
#include "corvane/platform/ImageList.h"
#include "corvane/platform/TreeNodesModel.h"
#include "corvane/platform/TreeView.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/rasq/ElementFiles.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/ElementPictures.h"
#include "corvane/rasq/ui/RasqProgram.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace corvane::rasq::ui {

namespace {

// Values for the state's AssistScreen and for RunAssistant. DeleteScreen doubles as the "yes"
// answer of the delete page, so it must differ from the 0 that AssistConfirmDelete sets
// beforehand.
constexpr std::int16_t ParseScreen = 10;
constexpr std::int16_t ExtractScreen = 11;
constexpr std::int16_t AddScreen = 12;
constexpr std::int16_t DeleteScreen = 13;

// The right-hand area of an assistant page.
constexpr int ContentLeft = 2520;
// Leaves a margin of 240 twips at the right edge of the page.
constexpr int ContentWidth = PageWidthTwips - ContentLeft - 240;

constexpr int AssignWidthTwips = 6825;
constexpr int AssignHeightTwips = 4650;

// The exchange file through which an element comes over from the game's HAM. Its extension is
// the element's kind, which the insert checks against the block ("C:\TEMPPOL.POL" for a model).
std::string importFile(const std::string& extension)
{
    return "C:\\TEMPPOL." + extension;
}
const char* const GameHam = "DESCENT2.HAM";

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // Element names are shown in these labels; plain text keeps Qt from reading markup into a name
    // that happens to contain it.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Turns the 1-based block number into a record, or nullptr for 0 and for numbers beyond NumBlocks.
// The pointer leads into the state's table, which InitRasq fills anew, so take a copy of the
// record if it is needed after a parse.
const BlockRecord* blockRecord(const RasqState& s, int block)
{
    if (block < 1 || block > s.NumBlocks)
        return nullptr;
    return &s.Blocks[static_cast<std::size_t>(block - 1)];
}

// A tree node's key and text: "Nr!" and the index; the element's name and the index.
QString nodeKey(int index)
{
    return QString("Nr!%1").arg(index);
}

// With a filled name "Laser" at index 7 the text is "Laser (7)". An index outside ElementNames is
// allowed and takes the unnamed form, which matters for numbers typed freely into the assign page.
QString nodeText(const BlockRecord& b, int index)
{
    // A named element keeps its number beside the name; an unnamed one is its kind and number.
    const bool named = index >= 0 && index < static_cast<int>(b.ElementNames.size()) &&
                       support::IsFilled(b.ElementNames[static_cast<std::size_t>(index)]);
    const std::string name = elementName(b, index);
    return QString::fromStdString(named ? name + " (" + std::to_string(index) + ")" : name);
}

// Reverses nodeKey by dropping the three characters "Nr!" and reading the number, so "Nr!12" gives
// 12. The 3 has to change together with that prefix.
int nodeIndex(const QString& key)
{
    std::string k = key.toStdString();
    support::CutLeft(k, 3);
    return static_cast<int>(support::leadingInteger(k));
}

// The tree of a page: nodes 0..count-1, node i with picture i + 1 (the rule that gives a kind's
// group picture outside its range).
void fillElementTree(platform::TreeView* tree, platform::TreeNodesModel* nodes,
                     platform::ImageList* images, ElementPictures& pictures,
                     const BlockRecord& block, int count)
{
    // Nodes and pictures are cleared together because a node refers to its picture by position
    // only; keeping old pictures would shift the new ones. Positions start at 1, so the picture
    // added for element 0 is number 1. A count of 0 leaves an empty tree.
    nodes->clear();
    images->clear();
    for (int i = 0; i < count; ++i)
        images->add(pictures.ElementPicture(block, i, 16));
    tree->setImageList(images);
    for (int i = 0; i < count; ++i)
        nodes->add({}, nodeKey(i), nodeText(block, i), i + 1);
}

// The three objects are handed back through reference parameters and belong to the parent widget,
// which deletes them. The tree stays empty until fillElementTree runs.
void makeTree(QWidget* parent, platform::TreeView*& tree, platform::TreeNodesModel*& nodes,
              platform::ImageList*& images)
{
    tree = new platform::TreeView(parent);
    tree->setObjectName("ElementList");
    nodes = new platform::TreeNodesModel(parent);
    images = new platform::ImageList(QSize(16, 16), parent);
    images->setObjectName("ILElements16");
    tree->setNodes(nodes);
    tree->setImageList(images);
    tree->setRootIsDecorated(false); // a flat list of elements
}

// VB's Val rounded to a whole number: the leading decimal number of the text, 0 when there is
// none; nullopt when it does not fit a 32-bit integer.
std::optional<std::int32_t> leadingWholeNumber(const std::string& text)
{
    const std::string t = trimAll(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    double value = 0;
    bool any = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, any = true)
        value = value * 10 + (t[i] - '0');
    // Digits may stand on either side of the point, so ".75" counts as a number and rounds to 1. A
    // lone "." sets no digit flag and falls to the 0 below.
    if (i < t.size() && t[i] == '.') {
        double scale = 0.1;
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, scale /= 10, any = true)
            value += (t[i] - '0') * scale;
    }
    if (!any)
        return 0;
    value = std::nearbyint(negative ? -value : value); // to the even neighbour at .5, as CLng
    // The range is tested on the rounded double, before the cast, because converting a double that
    // does not fit an int32 is undefined in C++. A very long digit string grows beyond the limit
    // and is caught here as well.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

// ---- HMExtract ----

HMExtract::HMExtract(RasqProgram& program, QWidget* parent)
    : AssistantPage(program, 20, "Extract Element", parent)
{
    setObjectName("HMExtract");
    LabelText->setText("Please enter a filename (without extension) for the extracted element:");
    HMFileName = new QLineEdit(this);
    HMFileName->setObjectName("HMFileName");
    HMFileName->setMaxLength(8);
    HMExt = label(this, "HMExt", {});
    platform::placeTwips(*HMFileName, {ContentLeft, 1440, 2400, 315});
    platform::placeTwips(*HMExt, {ContentLeft + 2460, 1470, 1200, 285});
    ButtonBack->setEnabled(false);
    // The check hangs on textChanged, so it also runs for the name that load() proposes and Next
    // needs no separate setup there.
    connect(HMFileName, &QLineEdit::textChanged, this, [this](const QString& text) {
        ButtonNext->setEnabled(support::IsValidName(text.toStdString()));
    });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { next(); });
}

// Proposes "HMEL" and the element's real number, for instance HMEL12, with the block's extension
// shown beside the field as a fixed part. The user can edit only the name, so the extension always
// fits the block.
void HMExtract::load()
{
    auto& s = program_.state();
    if (const auto* b = blockRecord(s, s.CurrentBlock)) {
        HMExt->setText(QString::fromStdString("." + b->Extension));
        HMFileName->setText(QString::fromStdString(
            "HMEL" + std::to_string(RealElementNumber(s, *b, s.CurrentElement))));
    }
    support::ApplyFont(this);
}

// Stores the target path and closes the page; AssistExtract takes the stored path as the sign of
// success. A missing directory or a refused replacement returns early, leaving the page open and
// ElementFilePath untouched so that another name can be tried.
void HMExtract::next()
{
    const auto dir = GetHmelDir(program_);
    if (dir.empty())
        return;
    const auto path = dir + HMFileName->text().toStdString() + HMExt->text().toStdString();
    // The proposed name is the element's number, the same for this element of every file: an
    // earlier, perhaps edited, element file is kept unless the user says otherwise.
    if (support::FileExists(path) &&
        platform::MsgBox("The element file " + path + " exists already. Do you want to replace it?",
                         platform::vbYesNo | platform::vbQuestion, "Extract Element",
                         this) != platform::vbYes)
        return;
    program_.state().ElementFilePath = path;
    accept();
}

// ---- HMAdd ----

HMAdd::HMAdd(RasqProgram& program, int block, QWidget* parent)
    : AssistantPage(program, 21, "Add Element", parent), block_(block)
{
    setObjectName("HMAdd");
    LabelText->setText("Please choose the HMEL file to add:");
    platform::placeTwips(*LabelText, {ContentLeft, 240, ContentWidth, 360});
    LabelDir = label(this, "LabelDir", {});
    ButtonDir = new QPushButton("&Directory", this);
    ButtonDir->setObjectName("ButtonDir");
    FileBoxAdd = new platform::FileListBox(this);
    FileBoxAdd->setObjectName("FileBoxAdd");
    platform::placeTwips(*LabelDir, {ContentLeft, 720, ContentWidth - 1335, 285});
    // The button is 1215 wide and ends at the right edge of the content area; the label gives up
    // 1335, which leaves a gap of 120 between them.
    platform::placeTwips(*ButtonDir, {ContentLeft + ContentWidth - 1215, 660, 1215, 375});
    platform::placeTwips(*FileBoxAdd,
                         {ContentLeft, 1140, ContentWidth, PageHeightTwips - 1140 - 960});
    ButtonBack->setEnabled(false);
    ButtonNext->setText("&Finish");
    ButtonNext->setEnabled(false);
    connect(ButtonDir, &QPushButton::clicked, this, [this] { chooseDirectory(); });
    connect(FileBoxAdd, &QListWidget::itemClicked, this,
            [this] { ButtonNext->setEnabled(!FileBoxAdd->fileName().empty()); });
    // The row can change without a click, for example by the arrow keys, so Finish follows this
    // signal too.
    connect(FileBoxAdd, &QListWidget::currentRowChanged, this,
            [this] { ButtonNext->setEnabled(!FileBoxAdd->fileName().empty()); });
    connect(FileBoxAdd, &QListWidget::itemDoubleClicked, this, [this] {
        if (ButtonNext->isEnabled())
            finish();
    });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { finish(); });
}

void HMAdd::load()
{
    AddDir = GetHmelDir(program_);
    ShowAddDirectory();
    support::ApplyFont(this);
}

// Shows the files of AddDir that carry the block's extension, so an element of another kind is not
// offered. The button is set again at the end because a new directory or pattern can leave no file
// selected.
void HMAdd::ShowAddDirectory()
{
    const auto* b = blockRecord(program_.state(), block_);
    FileBoxAdd->setPath(AddDir);
    FileBoxAdd->setPattern("*." + (b ? b->Extension : std::string()));
    LabelDir->setText(QString::fromStdString("Directory: " + AddDir));
    ButtonNext->setEnabled(!FileBoxAdd->fileName().empty());
}

void HMAdd::chooseDirectory()
{
    support::ChooseDir(program_.context, AddDir);
    ShowAddDirectory();
}

void HMAdd::finish()
{
    const auto name = FileBoxAdd->fileName();
    if (name.empty())
        return;
    // AddDir may have come from the directory dialog instead of GetHmelDir, so the separator is
    // ensured before the name is joined on.
    program_.state().ElementFilePath = support::AddBackslash(AddDir) + name;
    accept();
}

// ---- HMDelete ----

HMDelete::HMDelete(RasqProgram& program, QWidget* parent)
    : AssistantPage(program, 22, "Delete Element", parent)
{
    setObjectName("HMDelete");
    LabelText->setText("Are you sure you want to delete this element?");
    LabelWarning = new QLabel("WARNING: This operation can't be made undone!", this);
    LabelWarning->setObjectName("LabelWarning");
    LabelWarning->setWordWrap(true);
    platform::placeTwips(*LabelWarning, {ContentLeft, 1440, ContentWidth, 600});
    ButtonBack->setEnabled(false);
    ButtonNext->setText("&Yes");
    // Only Yes writes DeleteScreen. Every other way of closing leaves the 0 that
    // AssistConfirmDelete put there, which counts as a cancel.
    connect(ButtonNext, &QPushButton::clicked, this, [this] {
        program_.state().AssistScreen = DeleteScreen;
        accept();
    });
    support::ApplyFont(this);
}

// ---- RasqAssign ----

RasqAssign::RasqAssign(RasqProgram& program, ElementPictures& pictures, QWidget* parent)
    : QDialog(parent), program_(program), pictures_(pictures)
{
    setObjectName("RasqAssign");
    setWindowTitle("Assign Element");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPixels(AssignWidthTwips),
                 platform::twipsToPixels(AssignHeightTwips));
    LabelText = label(this, "LabelText",
                      "Select the element number that shall be replaced by your custom element:");
    LabelText->setWordWrap(true);
    platform::placeTwips(*LabelText, {120, 120, AssignWidthTwips - 240, 480});
    makeTree(this, ElementList, nodes, ILElements16);
    platform::placeTwips(*ElementList, {120, 660, 3240, AssignHeightTwips - 780});
    // The right column starts 120 twips after the tree, which ends at 120 + 3240 = 3360. Its
    // full-width labels of 3225 end at 6705, again 120 short of the dialog's width.
    const int right = 3480;
    platform::placeTwips(*label(this, "LabelOld", "<- Old selection"), {right, 660, 3225, 285});
    PictureElementOld = label(this, "PictureElementOld", {});
    platform::placeTwips(*PictureElementOld, {right, 990, 480, 480});
    LabelElementOld = label(this, "LabelElementOld", {});
    platform::placeTwips(*LabelElementOld, {right + 600, 1080, 2625, 285});
    platform::placeTwips(*label(this, "LabelNew", "New selection ->"), {right, 1620, 3225, 285});
    PictureElementNew = label(this, "PictureElementNew", {});
    platform::placeTwips(*PictureElementNew, {right, 1950, 480, 480});
    LabelElementNew = label(this, "LabelElementNew", {});
    platform::placeTwips(*LabelElementNew, {right + 600, 2040, 2625, 285});
    platform::placeTwips(*label(this, "LabelDirect", "DirectEnter:"), {right, 2700, 1200, 285});
    TextNr = new QLineEdit(this);
    TextNr->setObjectName("TextNr");
    platform::placeTwips(*TextNr, {right + 1260, 2660, 1215, 315});
    ButtonOK = new QPushButton("&OK", this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton("&Cancel", this);
    ButtonCancel->setObjectName("ButtonCancel");
    platform::placeTwips(*ButtonOK, {right, AssignHeightTwips - 495, 1215, 375});
    platform::placeTwips(*ButtonCancel, {right + 1335, AssignHeightTwips - 495, 1215, 375});
    connect(ElementList, &platform::TreeView::nodeClick, this,
            [this](const QString& key) { nodeClick(key); });
    connect(ElementList, &QTreeView::doubleClicked, this, [this] {
        if (ButtonOK->isEnabled())
            ok();
    });
    connect(TextNr, &QLineEdit::textChanged, this, [this] { TextNr_Change(); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Fills the tree and both selections from the current block. Without a valid block it returns with
// the page unfilled; AssistAssign rules that out before it opens the page.
void RasqAssign::load()
{
    auto& s = program_.state();
    const auto* b = blockRecord(s, s.CurrentBlock);
    if (!b)
        return;
    // The page works on its own copy, so the names and picture range it shows do not depend on the
    // state's table staying in place.
    BlockCopy = *b;
    // One entry per picture of the kind, that is per standard element of the game; a kind
    // without pictures offers the numbers that have names.
    const int entries = BlockCopy.FirstPicture > 0 && BlockCopy.LastPicture > BlockCopy.FirstPicture
                            ? BlockCopy.LastPicture - BlockCopy.FirstPicture + 1
                            : static_cast<int>(BlockCopy.ElementNames.size());
    fillElementTree(ElementList, nodes, ILElements16, pictures_, BlockCopy, entries);
    OldNumber = RealElementNumber(s, BlockCopy, s.CurrentElement);
    LabelElementOld->setText(nodeText(BlockCopy, OldNumber));
    PictureElementOld->setPixmap(pictures_.ElementPicture(BlockCopy, OldNumber, 32));
    NewNumber = OldNumber;
    // Setting the text fires TextNr_Change, which fills the label and picture of the new
    // selection. The page therefore opens with the new selection equal to the old one.
    TextNr->setText(QString::number(NewNumber));
    support::ApplyFont(this);
}

void RasqAssign::nodeClick(const QString& key)
{
    NewNumber = nodeIndex(key);
    TextNr->setText(QString::number(NewNumber));
    // Label and picture are set here too, since the text field sends no signal when it already
    // holds the clicked number.
    LabelElementNew->setText(nodes->textOf(key));
    PictureElementNew->setPixmap(pictures_.ElementPicture(BlockCopy, NewNumber, 32));
}

// Lets the user enter a number that the tree does not list. Because leadingWholeNumber gives 0 for
// text without digits, emptying the field selects element 0.
void RasqAssign::TextNr_Change()
{
    const auto n = leadingWholeNumber(TextNr->text().toStdString());
    if (!n)
        return; // too large for the record: the number stays as it was
    NewNumber = *n;
    // The label is refreshed for numbers from 0 to 255; the picture below is looked up for the
    // entered number in either case.
    if (NewNumber >= 0 && NewNumber <= 255)
        LabelElementNew->setText(nodeText(BlockCopy, NewNumber));
    PictureElementNew->setPixmap(pictures_.ElementPicture(BlockCopy, NewNumber, 32));
}

// Writes NewNumber for the current element and closes the page when the write succeeds. If it
// fails and the file was not parsed again meanwhile, the page stays open for another try or a
// cancel.
void RasqAssign::ok()
{
    auto& s = program_.state();
    auto* file = s.currentFile();
    if (!file) {
        ShowEditorError(s, "The number could not be written into the file.", -1);
        return;
    }
    // Written by the engine's checked rewrite; a file that another program changed since it was
    // parsed is read again there, and the page has nothing left to write into.
    const auto parsed = s.ParsedStamp;
    if (Rasq_Assign(s, *file, s.CurrentBlock, s.CurrentElement, NewNumber) ||
        s.ParsedStamp != parsed)
        accept();
}

// ---- HMImport ----

HMImport::HMImport(RasqProgram& program, AssistantPages& pages, ElementPictures& pictures,
                   QWidget* parent)
    : AssistantPage(program, 24, "Import Element", parent), pages_(pages), pictures_(pictures)
{
    setObjectName("HMImport");
    LabelText->setText("Select the element to import from DESCENT2.HAM:");
    platform::placeTwips(*LabelText, {ContentLeft, 240, ContentWidth, 360});
    makeTree(this, ElementList, nodes, ILElements16);
    platform::placeTwips(*ElementList,
                         {ContentLeft, 720, ContentWidth, PageHeightTwips - 720 - 960});
    ButtonBack->setEnabled(false);
    // Cancel puts the user's file back, as every way out of the page does.
    disconnect(ButtonCancel, &QPushButton::clicked, this, nullptr);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(ElementList, &platform::TreeView::nodeClick, this,
            [this](const QString& key) { nodeClick(key); });
    connect(ElementList, &QTreeView::doubleClicked, this, [this] {
        if (ButtonNext->isEnabled())
            next();
    });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { next(); });
}

// Swaps the game's HAM into the current file's slot, parses it and lists its block of the same
// kind as the target block. Returns false after cancel() has run when there is no target, the
// parse fails or the HAM lacks such a block; the caller must then not show the page.
bool HMImport::load()
{
    auto& s = program_.state();
    auto* file = s.currentFile();
    const int target = TargetBlock(program_);
    if (!file || !target) {
        cancel();
        return false;
    }
    // File, block, element and extension must be saved before the slot is overwritten and InitRasq
    // replaces the block table. CurrentBlock is saved as it is, even if it is 0 and the target
    // came from the block list.
    SavedFile = *file;
    SavedBlock = s.CurrentBlock;
    SavedElement = s.CurrentElement;
    SavedExtension = s.Blocks[static_cast<std::size_t>(target - 1)].Extension;
    ImportIndex = 0;
    restored_ = false;

    const auto& descDir = program_.context.lib.DescDir;
    FileRecord game;
    game.Dir = descDir;
    game.Path = descDir + GameHam;
    game.Name = GameHam;
    game.HogOffset = 0;
    *file = game;
    // InitRasq reports a failed parse by setting AssistScreen to 1, so the value is cleared first
    // and again after it has been read.
    s.AssistScreen = 0;
    InitRasq(s, *file);
    const bool parsed = s.AssistScreen != 1; // else the parser has said why
    s.AssistScreen = 0;
    s.CurrentBlock = 0;
    // Searches from the last block down, so among several blocks with this extension the highest
    // number wins. After a failed parse the loop starts at 0 and does not run, leaving
    // CurrentBlock at 0.
    for (int i = parsed ? s.NumBlocks : 0; i >= 1; --i) {
        if (s.Blocks[static_cast<std::size_t>(i - 1)].Extension == SavedExtension) {
            s.CurrentBlock = static_cast<std::int16_t>(i);
            break;
        }
    }
    if (!s.CurrentBlock) {
        if (parsed)
            support::ShowError(program_.context, {"", "Block does not exist ",
                                                  "This block does not exist in DESCENT2.HAM!"});
        cancel();
        return false;
    }
    BlockCopy = s.Blocks[static_cast<std::size_t>(s.CurrentBlock - 1)];
    // Lists Count entries, the elements the HAM's block holds, and not the picture range that the
    // assign page uses.
    fillElementTree(ElementList, nodes, ILElements16, pictures_, BlockCopy, BlockCopy.Count);
    support::ApplyFont(this);
    return true;
}

// Only notes the choice; next() applies it. Until a node is clicked the index is the 0 set by
// load(), so Next then imports the first element.
void HMImport::nodeClick(const QString& key)
{
    ImportIndex = static_cast<std::int16_t>(nodeIndex(key));
}

// Puts the user's file record and selection back and parses that file again, because the block
// tables still describe the HAM. The restored_ flag is set so that cancel() and AssistImport do
// not do this a second time.
void HMImport::RestoreCurrentFile()
{
    auto& s = program_.state();
    if (auto* file = s.currentFile())
        *file = SavedFile;
    s.CurrentBlock = SavedBlock;
    // The element index meant an element of the game's HAM; the user's selection comes back.
    s.CurrentElement = SavedElement;
    restored_ = true;
    if (auto* file = s.currentFile())
        InitRasq(s, *file);
}

// Extracts from the HAM into the exchange file, switches back to the user's file, then adds the
// exchange file there. The order is essential: both nested steps work on whatever file is current.
void HMImport::next()
{
    auto& s = program_.state();
    const auto exchange = importFile(SavedExtension);
    s.CurrentElement = ImportIndex;
    s.ElementFilePath = exchange;
    // A file left from an earlier use must not be inserted when this extract fails.
    support::KillIfExists(exchange);
    RunAssistant(program_, pages_, ExtractScreen);
    RestoreCurrentFile();
    // The file's existence is the only sign that the extract worked. The path is set anew because
    // a nested step and a parse have run since it was first stored.
    if (support::FileExists(exchange)) {
        s.ElementFilePath = exchange;
        // The import appends; a position an earlier Insert left belongs to another selection.
        s.InsertIndex = -1;
        RunAssistant(program_, pages_, AddScreen);
    }
    support::KillIfExists(exchange);
    s.AssistScreen = ParseScreen;
    accept();
}

void HMImport::cancel()
{
    if (!restored_)
        RestoreCurrentFile();
    program_.state().AssistScreen = ParseScreen;
    // Calls the base class directly; the page's own reject() leads back to cancel() and would
    // recurse without end.
    QDialog::reject();
}

// Qt sends Escape and the window's close button through this virtual method, so these exits
// restore the user's file just as the Cancel button does.
void HMImport::reject()
{
    cancel();
}

// ---- Steps ----

int TargetBlock(const RasqProgram& program)
{
    const auto& s = program.state();
    if (blockRecord(s, s.CurrentBlock))
        return s.CurrentBlock;
    // A file's block list: the row clicked there is the block.
    if (s.CurrentBlock == 0 && program.SelectionKind == "Block" && blockRecord(s, s.CurrentElement))
        return s.CurrentElement;
    return 0;
}

// Reads the element directory from descent.ini on each call, so a change in the options takes
// effect at once. The result ends in a backslash and can be joined directly; an empty result means
// that the error has already been shown.
std::string GetHmelDir(RasqProgram& program)
{
    const auto dir =
        support::ReadIni(program.context.lib.KobalDir, "descent.ini", "Directories", "HMEL");
    if (!support::IsFilled(dir)) {
        ShowEditorError(program.state(),
                        "No or invalid HMEL-Directory defined. Please define one at the layer "
                        "'Directories' in the Options dialog (Menu 'Extras')",
                        -1);
        return {};
    }
    return support::AddBackslash(dir);
}

// Returns true when the step must stop, after telling the user. It applies only while
// MultiplayerProtection is on and the current file is a full HAM; without a current file it
// returns false, so callers still need their own check for one.
bool RefuseGameHam(RasqProgram& program)
{
    auto& s = program.state();
    const auto* file = s.currentFile();
    if (!program.MultiplayerProtection || !file || file->Kind != KindHam)
        return false;
    // Any full HAM is the game's, whatever the user named the copy.
    ShowEditorError(s, "Deleting from " + file->Name + " is not supported!", -1);
    return true;
}

// Lets the user name the output file; true means that ElementFilePath holds the path. The
// directory is checked first so that no page opens without a place to write to.
bool AssistExtract(RasqProgram& program, QWidget* parent)
{
    auto& s = program.state();
    if (GetHmelDir(program).empty())
        return false;
    s.ElementFilePath.clear(); // Cancel and the frame leave it empty
    if (blockRecord(s, s.CurrentBlock) && s.currentFile()) {
        HMExtract page(program, parent);
        page.load();
        platform::dialogs().execWindow(&page, "HMExtract");
    }
    return support::IsFilled(s.ElementFilePath);
}

// Returns the chosen file's path, or an empty string after a refusal, a missing directory, a
// missing block or a cancel. Clearing ElementFilePath first keeps a path from an earlier step from
// passing as a choice.
std::string AssistChooseAdd(RasqProgram& program, QWidget* parent)
{
    auto& s = program.state();
    if (RefuseGameHam(program))
        return {};
    if (GetHmelDir(program).empty()) {
        s.AssistScreen = 0;
        return {};
    }
    s.ElementFilePath.clear();
    if (const int block = TargetBlock(program)) {
        HMAdd page(program, block, parent);
        page.load();
        platform::dialogs().execWindow(&page, "HMAdd");
    }
    return s.ElementFilePath;
}

// Inserts the file named by ElementFilePath. All conditions are tested here again, so the step
// does not depend on AssistChooseAdd having run just before; the import, for one, sets the path
// itself.
bool AssistAdd(RasqProgram& program)
{
    if (RefuseGameHam(program))
        return false;
    auto& s = program.state();
    auto* file = s.currentFile();
    const int block = TargetBlock(program);
    if (!file || !block) {
        ShowEditorError(s, "There is no block to add the element to.", -1);
        return false;
    }
    const auto count = s.Blocks[static_cast<std::size_t>(block - 1)].Count;
    // An index of -1 means append. For a block with 5 elements -1 and 0 to 5 pass, while 6 is
    // refused before the file is touched.
    if (s.InsertIndex < -1 || s.InsertIndex > count) {
        ShowEditorError(s, "The insert position lies outside the block.", -1);
        return false;
    }
    return Rasq_Insert(s, *file, s.ElementFilePath, block, s.InsertIndex);
}

bool AssistConfirmDelete(RasqProgram& program, QWidget* parent)
{
    if (RefuseGameHam(program))
        return false;
    auto& s = program.state();
    // Only the exact value "0" skips the question; a missing or different setting shows the page.
    const auto confirm = support::ReadIni(program.context.lib.ModuleDir, "rasqed32.ini", "General",
                                          "ConfirmateDelete");
    if (confirm == "0") {
        s.AssistScreen = DeleteScreen;
    } else {
        s.AssistScreen = 0; // a page closed any other way is a cancel
        HMDelete page(program, parent);
        platform::dialogs().execWindow(&page, "HMDelete");
    }
    return s.AssistScreen == DeleteScreen;
}

bool AssistDelete(RasqProgram& program)
{
    if (RefuseGameHam(program))
        return false;
    auto& s = program.state();
    auto* file = s.currentFile();
    if (!file)
        return false;
    // The engine has reported a failure itself; the file is unchanged and needs no new parse.
    return Rasq_Delete(s, *file, s.CurrentBlock, s.CurrentElement);
}

// Asks for a parse afterwards whether the page was confirmed, cancelled or not shown at all.
void AssistAssign(RasqProgram& program, ElementPictures& pictures, QWidget* parent)
{
    auto& s = program.state();
    if (blockRecord(s, s.CurrentBlock) && s.currentFile()) {
        RasqAssign page(program, pictures, parent);
        page.load();
        platform::dialogs().execWindow(&page, "RasqAssign");
    }
    s.AssistScreen = ParseScreen;
}

void AssistImport(RasqProgram& program, AssistantPages& pages, ElementPictures& pictures,
                  QWidget* parent)
{
    {
        HMImport page(program, pages, pictures, parent);
        // When load() returns false it has already cancelled the page, so the window is not
        // opened.
        if (page.load())
            platform::dialogs().execWindow(&page, "HMImport");
        // Covers a window that ended without passing through next() or cancel(); otherwise the HAM
        // would remain in the user's slot.
        if (!page.restored())
            page.RestoreCurrentFile();
    }
    program.state().AssistScreen = ParseScreen;
}

bool ReplaceCurrentElement(RasqProgram& program, const std::string& elementFile)
{
    const auto& s = program.state();
    return ReplaceElement(program, elementFile, s.CurrentBlock, s.CurrentElement);
}

bool ReplaceElement(RasqProgram& program, const std::string& elementFile, int block, int element)
{
    if (RefuseGameHam(program))
        return false;
    auto& s = program.state();
    auto* file = s.currentFile();
    if (!file || !blockRecord(s, block))
        return false;
    // Noted before the call, since the comparison below detects whether Rasq_Replace itself caused
    // a new read. Parsing again in that case would repeat the work or act on a file that was
    // closed.
    const auto readAgain = s.ReadAgain;
    const bool replaced = Rasq_Replace(s, *file, elementFile, block, element);
    // Replace leaves the tables describing an intermediate state: the file is read again either
    // way, unless the refusal of a changed file has read it already (or closed it).
    if (s.ReadAgain == readAgain)
        InitRasq(s, *file);
    return replaced;
}

} // namespace corvane::rasq::ui
