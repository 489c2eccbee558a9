/*
 * Lists the templates named in template.ini, creates a new resource file from one, and stores the
 * current file as a further one. Three assistant pages gather the input into program.newFile and
 * then send a PageEvent; CreateFromTemplate and SaveTemplate do the disk work and set AssistScreen
 * to what comes next. For a new file NewRasq must run before NewHDest, since it sets the template
 * path and the extension. newFile.TemplateFile has two meanings: a full path when creating, a bare
 * name without .LIB when saving.
 */
#include "corvane/rasq/ui/Templates.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/rasq/ui/RasqMainForm.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace corvane::rasq::ui {

namespace {

constexpr const char* TemplateIni = "template.ini";
// The right-hand area of a page, as the other assistant pages place their controls.
constexpr int ContentLeft = 2520;
constexpr int ContentWidth = PageWidthTwips - ContentLeft - 240;

int numberOf(const std::string& value)
{
    // The clamp works on the long long before the cast, so a huge number cannot overflow the int:
    // 5000000 becomes 1000000, and -7 becomes -1, which both callers raise to 0.
    return static_cast<int>(std::clamp<long long>(support::leadingInteger(value), -1, 1'000'000));
}

// The bytes of the current file as a template holds them: an archive's entry alone, a plain
// file whole. nullopt when they cannot be read.
std::optional<std::string> resourceFileBytes(const FileRecord& file)
{
    auto bytes = platform::readWholeFile(file.Path);
    if (!bytes)
        return std::nullopt;
    // A negative HogSize with offset 0 marks a bare file, the form CreateFromTemplate records.
    if (file.HogSize < 0 && file.HogOffset == 0)
        return bytes;
    const auto offset = static_cast<std::size_t>(std::max(file.HogOffset, 0));
    // With no size given, the entry runs to the end: offset 40 in a 100-byte file leaves 60. The
    // min keeps an offset past the end from wrapping the unsigned subtraction.
    const auto size = file.HogSize < 0 ? bytes->size() - std::min(offset, bytes->size())
                                       : static_cast<std::size_t>(file.HogSize);
    // Offset 90 with size 20 in 100 bytes fails, as 20 exceeds the 10 left. The offset must be
    // tested first, or that subtraction could wrap.
    if (offset > bytes->size() || size > bytes->size() - offset)
        return std::nullopt;
    return bytes->substr(offset, size);
}

} // namespace

// Read from descent.ini on each call, so a changed directory applies to the next one. The trailing
// backslash lets callers append a file name directly.
std::string templateDirectory(const support::SupportContext& ctx)
{
    return support::AddBackslash(
        support::ReadIni(ctx.lib.KobalDir, "descent.ini", "Directories", "HMELTemplate"));
}

// Reads the numbered entries in order and keeps the usable ones. A bad entry costs one error box
// and is left out, so later entries move up: if Template2 fails, Template3 ends at index 1. A
// position in the result is therefore no template number.
std::vector<TemplateEntry> ReadTemplateList(support::SupportContext& ctx, const std::string& dir)
{
    int n = std::max(numberOf(support::ReadIni(dir, TemplateIni, "Templates", "NumTemplates")), 0);
    if (n > MaxTemplates) {
        support::ShowError(ctx,
                           {"HAM0005", "Too many templates ",
                            "Error in template.ini: Too many Templates. Only the first 256 are "
                            "listed!"});
        n = MaxTemplates;
    }
    std::vector<TemplateEntry> list;
    for (int i = 1; i <= n; ++i) {
        support::FieldList f;
        // Fields count from 1: NEW.LIB,Empty robots,HXM puts file, description and type into f[1],
        // f[2] and f[3], the order SaveTemplate writes.
        support::SplitList(
            support::ReadIni(dir, TemplateIni, "Templates", "Template" + std::to_string(i)), f);
        // A name that leaves the template directory is no template of it.
        const bool plainName =
            support::IsFilled(f[1]) && f[1].find_first_of("\\/:") == std::string::npos;
        if (plainName && support::FileExists(dir + f[1])) {
            list.push_back({f[1], f[2], f[3]});
        } else {
            support::ShowError(ctx, {"HAM0006", "Invalid template entry ",
                                     "Error in template.ini: Template-File Nr." +
                                         std::to_string(i) + " could not be found!"});
        }
    }
    return list;
}

// On failure the error box is shown and AssistScreen goes to 0 before false is returned, so the
// caller only has to skip its page.
bool templatesPresent(RasqProgram& program)
{
    if (support::FileExists(templateDirectory(program.context) + TemplateIni))
        return true;
    support::ShowError(program.context,
                       {"HAM0007", "Templates not found ",
                        "Template.ini could not be found. Correct the directory of the HMEL "
                        "template dir in the Options or reinstall ZIVERIVE32!"});
    program.state().AssistScreen = 0;
    return false;
}

// Both checks come before any change to the file list: on an existing target or a failed copy it
// stays as it was, and newFile keeps the typed name and directory for NewHDest to show again.
void CreateFromTemplate(RasqProgram& program)
{
    auto& s = program.state();
    const auto& v = program.newFile;
    const std::string target =
        support::AddBackslash(v.NewFileDir) + v.NewFileName + "." + v.NewFileExt;
    if (support::FileExists(target)) {
        support::ShowError(program.context, {"HAM0005", "File Creation Error",
                                             "File " + target + " already exists!"});
        s.AssistScreen = 7;
        return;
    }
    if (!platform::copyFile(v.TemplateFile, target, false)) {
        support::ShowError(
            program.context,
            {"HAM0006", "File Creation Error",
             "File " + target + " could not be created (perhaps directory not existing?)!"});
        s.AssistScreen = 7;
        return;
    }
    // The new file replaces the whole list. CurrentFile counts from 1, while Files is indexed from
    // 0.
    s.FileCount = 1;
    s.CurrentFile = 1;
    auto& f = s.Files[0];
    // Clears what an earlier file left in this slot, including fields not set below.
    f = FileRecord{};
    f.Dir = v.NewFileDir;
    f.Path = target;
    f.Name = v.NewFileName + "." + v.NewFileExt;
    f.HogOffset = 0;
    f.HogSize = -1;
    s.FileListChanged = true;
    s.AssistScreen = 10;
}

// Order matters: name clash, current file, copy, and the list entry last. A clash sends the user
// back to screen 9 for another name, while a missing current file or a failed copy ends with 0.
void SaveTemplate(RasqProgram& program)
{
    auto& s = program.state();
    const auto& v = program.newFile;
    const std::string dir = templateDirectory(program.context);
    const std::string lib = dir + v.TemplateFile + ".LIB";
    if (support::FileExists(lib)) {
        support::ShowError(program.context,
                           {"HAM0005", "File Creation Error ", "File " + lib + " already exists!"});
        s.AssistScreen = 9;
        return;
    }
    const auto* file = s.currentFile();
    if (!file) {
        s.AssistScreen = 0;
        return;
    }
    // NewRasq later uses this type as the extension of files made from the template. Every kind
    // other than 201 counts as HAM.
    const std::string type = file->Kind == 201 ? "HXM" : "HAM";
    // Only a copy that is complete is listed: a failed copy leaves template.ini as it was.
    const auto bytes = resourceFileBytes(*file);
    if (!bytes || !platform::replaceFileAtomically(lib, *bytes)) {
        support::ShowError(
            program.context,
            {"HAM0006", "File Creation Error ",
             "File " + lib + " could not be created (perhaps directory not existing?)!"});
        s.AssistScreen = 0;
        return;
    }
    // The new entry takes the next number, from a count read afresh: with NumTemplates=3 it
    // becomes Template4.
    const int n =
        std::max(numberOf(support::ReadIni(dir, TemplateIni, "Templates", "NumTemplates")), 0) + 1;
    support::WriteIni(dir, TemplateIni, "Templates", "NumTemplates", std::to_string(n));
    support::WriteIni(dir, TemplateIni, "Templates", "Template" + std::to_string(n),
                      v.TemplateFile + ".LIB," + v.TemplateDesc + "," + type);
    s.AssistScreen = 0;
}

// ---- NewRasq ----

NewRasq::NewRasq(RasqProgram& program, QWidget* parent)
    : AssistantPage(program, 6, "Create a new file", parent)
{
    setObjectName("NewRasq");
    LabelText->setText("Please specify the template you want to use for the new file:");
    platform::placeTwips(*LabelText, {ContentLeft, 240, ContentWidth, 480});
    TemplateList = new QListWidget(this);
    TemplateList->setObjectName("TemplateList");
    platform::placeTwips(*TemplateList,
                         {ContentLeft, 840, ContentWidth, PageHeightTwips - 840 - 960});
    ButtonNext->setEnabled(false);
    TemplateDir = templateDirectory(program_.context);
    entries = ReadTemplateList(program_.context, TemplateDir);
    // One item per entry in the same order, which lets next() use the row as an index into
    // entries.
    for (const auto& e : entries)
        TemplateList->addItem(QString::fromStdString(e.description));
    // Both signals are needed: the arrow keys raise only currentRowChanged, and a click on the row
    // that is already current raises only itemClicked.
    connect(TemplateList, &QListWidget::itemClicked, this, [this] { listClick(); });
    connect(TemplateList, &QListWidget::currentRowChanged, this, [this] { listClick(); });
    connect(TemplateList, &QListWidget::itemDoubleClicked, this, [this] {
        if (ButtonNext->isEnabled())
            next();
    });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { next(); });
    support::ApplyFont(this);
}

void NewRasq::listClick()
{
    if (TemplateList->currentRow() >= 0)
        ButtonNext->setEnabled(true);
}

void NewRasq::next()
{
    const int k = TemplateList->currentRow();
    // currentRow is -1 with nothing chosen, and the cast below would turn that into a huge index.
    if (k < 0 || k >= static_cast<int>(entries.size()))
        return;
    auto& v = program_.newFile;
    v.TemplateFile = TemplateDir + entries[static_cast<std::size_t>(k)].file;
    v.NewFileExt = entries[static_cast<std::size_t>(k)].type;
    // A new file starts without a name; the destination page keeps one only after an error.
    v.NewFileName.clear();
    v.NewFileDir.clear();
    order(PageEvent::Next);
}

// ---- NewHDest ----

NewHDest::NewHDest(RasqProgram& program, QWidget* parent)
    : AssistantPage(program, 7, "Create a new file", parent)
{
    setObjectName("NewHDest");
    LabelText->setText("Enter a name and the destination for the new file:");
    platform::placeTwips(*LabelText, {ContentLeft, 240, ContentWidth, 360});
    auto* nameLabel = new QLabel("Filename:", this);
    platform::placeTwips(*nameLabel, {ContentLeft, 720, 1080, 300});
    TextFName = new QLineEdit(this);
    TextFName->setObjectName("TextFName");
    TextFName->setMaxLength(8);
    platform::placeTwips(*TextFName, {ContentLeft + 1080, 690, 1560, 330});
    LabelExt = new QLabel(this);
    LabelExt->setObjectName("LabelExt");
    platform::placeTwips(*LabelExt, {ContentLeft + 2700, 720, 900, 300});

    const auto option = [this](const char* text, const char* name, int top) {
        auto* o = new QRadioButton(text, this);
        o->setObjectName(name);
        platform::placeTwips(*o, {ContentLeft, top, ContentWidth, 300});
        return o;
    };
    const auto field = [this](const char* label, const char* name, int left, int top, int width) {
        auto* l = new QLabel(label, this);
        platform::placeTwips(*l, {left, top + 30, 1080, 300});
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        platform::placeTwips(*e, {left + 1080, top, width, 330});
        return e;
    };
    const auto browse = [this](const char* text, const char* name, int top) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        platform::placeTwips(*b, {ContentLeft + ContentWidth - 900, top, 900, 330});
        return b;
    };
    // Leaves room for the indent (240), the label (1080) and the browse button: 960 is its width
    // of 900 plus a gap of 60, as the button ends at the right edge of the content.
    const int fieldWidth = ContentWidth - 240 - 1080 - 960;
    Option1 = option("Save as a bare file", "Option1", 1200);
    Text1Dir = field("Directory:", "Text1Dir", ContentLeft + 240, 1530, fieldWidth);
    Browse1 = browse("&Browse", "Browse1", 1530);
    Option2 = option("Save into an existing HOG archive", "Option2", 2010);
    Text2Hog = field("HOG file:", "Text2Hog", ContentLeft + 240, 2340, fieldWidth);
    Browse2 = browse("B&rowse", "Browse2", 2340);
    Option3 = option("Save into a new HOG archive", "Option3", 2820);
    Text3Dir = field("Directory:", "Text3Dir", ContentLeft + 240, 3150, fieldWidth);
    Browse3 = browse("Br&owse", "Browse3", 3150);
    Text3Hog = field("HOG name:", "Text3Hog", ContentLeft + 240, 3540, 1560);
    auto* hogExt = new QLabel(".HOG", this);
    platform::placeTwips(*hogExt, {ContentLeft + 240 + 1080 + 1620, 3570, 600, 300});
    Option1->setChecked(true);
    // New files are always written bare: the archive choices are shown, not offered.
    for (QWidget* w : std::initializer_list<QWidget*>{Option2, Option3, Text2Hog, Text3Dir,
                                                      Text3Hog, Browse2, Browse3, hogExt})
        w->setEnabled(false);
    ButtonNext->setText("&Finish");
    ButtonNext->setEnabled(false);

    auto& v = program_.newFile;
    LabelExt->setText(QString::fromStdString("." + v.NewFileExt));
    // Shown again after the file could not be created: what was typed is still there.
    const QString keptName = QString::fromStdString(v.NewFileName);
    const QString keptDir = QString::fromStdString(v.NewFileDir);
    // Each edit goes straight into newFile, so the input outlives this page and is there when
    // CreateFromTemplate runs.
    connect(TextFName, &QLineEdit::textChanged, this, [this](const QString& t) {
        program_.newFile.NewFileName = t.toStdString();
        CheckDestination();
    });
    connect(Text1Dir, &QLineEdit::textChanged, this, [this](const QString& t) {
        program_.newFile.NewFileDir = t.toStdString();
        CheckDestination();
    });
    const QString missions = QString::fromStdString(program_.context.lib.DescDir + "MISSIONS");
    Text1Dir->setText(keptDir.isEmpty() ? missions : keptDir);
    Text3Dir->setText(missions);
    // Written here as well as in the handler, since setText raises no textChanged when the text
    // stays the same, as with an empty name in the empty field below. Reading the box back also
    // picks up the length limit on the name.
    program_.newFile.NewFileDir = Text1Dir->text().toStdString();
    TextFName->setText(keptName);
    program_.newFile.NewFileName = TextFName->text().toStdString();
    connect(Browse1, &QPushButton::clicked, this, [this] {
        // A copy is passed, so newFile changes only through the text box and its handler, which
        // also checks the destination again.
        std::string dir = program_.newFile.NewFileDir;
        support::ChooseDir(program_.context, dir);
        Text1Dir->setText(QString::fromStdString(dir));
    });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { order(PageEvent::Finish); });
    // Settles the button for the text filled in above: a name and directory kept after an error
    // enable Finish at once if they are valid.
    CheckDestination();
    support::ApplyFont(this);
}

// Runs on each edit of the name or the bare file's directory. An existing target is not looked for
// here; CreateFromTemplate refuses it.
void NewHDest::CheckDestination()
{
    ButtonNext->setEnabled(support::IsValidName(TextFName->text().toStdString()) &&
                           Option1->isChecked() &&
                           support::IsValidPath(Text1Dir->text().toStdString()));
}

// ---- SaveTmpl ----

SaveTmpl::SaveTmpl(RasqProgram& program, QWidget* parent)
    : AssistantPage(program, 9, "Save as Template", parent)
{
    setObjectName("SaveTmpl");
    LabelText->setText("Please enter a description as well as a filename for the new template:");
    platform::placeTwips(*LabelText, {ContentLeft, 240, ContentWidth, 480});
    auto* descLabel = new QLabel("Description:", this);
    platform::placeTwips(*descLabel, {ContentLeft, 1020, 1080, 300});
    TmplDesc = new QLineEdit(this);
    TmplDesc->setObjectName("TmplDesc");
    TmplDesc->setMaxLength(80);
    platform::placeTwips(*TmplDesc, {ContentLeft + 1080, 990, ContentWidth - 1080, 330});
    auto* nameLabel = new QLabel("FileName:", this);
    platform::placeTwips(*nameLabel, {ContentLeft, 1500, 1080, 300});
    TmplFName = new QLineEdit(this);
    TmplFName->setObjectName("TmplFName");
    TmplFName->setMaxLength(8);
    platform::placeTwips(*TmplFName, {ContentLeft + 1080, 1470, 1560, 330});
    auto* ext = new QLabel(".LIB", this);
    platform::placeTwips(*ext, {ContentLeft + 2700, 1500, 600, 300});
    LabelHint = new QLabel("The description cannot hold a comma: the template list separates its "
                           "fields with commas.",
                           this);
    LabelHint->setObjectName("LabelHint");
    LabelHint->setWordWrap(true);
    platform::placeTwips(*LabelHint, {ContentLeft, 1980, ContentWidth, 600});
    LabelHint->hide();
    ButtonBack->setEnabled(false);
    ButtonNext->setEnabled(false);
    connect(TmplDesc, &QLineEdit::textChanged, this, [this] { CheckTemplateFields(); });
    connect(TmplFName, &QLineEdit::textChanged, this, [this] { CheckTemplateFields(); });
    connect(ButtonNext, &QPushButton::clicked, this, [this] {
        auto& v = program_.newFile;
        // Unlike NewHDest, this page fills newFile only on Next. The name goes in bare:
        // SaveTemplate puts the directory before ROBO and .LIB after it.
        v.TemplateFile = TmplFName->text().toStdString();
        v.TemplateDesc = TmplDesc->text().toStdString();
        order(PageEvent::Next);
    });
    support::ApplyFont(this);
}

void SaveTmpl::CheckTemplateFields()
{
    // A comma would split the stored entry into other fields, so such a description is refused.
    const auto desc = TmplDesc->text();
    // Stored, "Robots, small" would read ROBO.LIB,Robots, small,HXM and make " small" the type.
    // The hint and the button use the same test, so a refused comma is explained.
    LabelHint->setVisible(desc.contains(','));
    ButtonNext->setEnabled(!desc.isEmpty() && !desc.contains(',') &&
                           support::IsValidName(TmplFName->text().toStdString()));
}

// ---- the explorer's steps ----

void RasqMainForm::checkTemplates()
{
    if (!templatesPresent(program_))
        return;
    NewRasq page(program_, this);
    platform::dialogs().execWindow(&page, "NewRasq");
}

void RasqMainForm::showNewDest()
{
    // A new page for each showing: its constructor fills the fields from newFile, which is how
    // typed text returns after an error.
    NewHDest page(program_, this);
    platform::dialogs().execWindow(&page, "NewHDest");
}

void RasqMainForm::showSaveTemplate()
{
    // This page reads nothing back from newFile, so after a name clash both fields start empty.
    SaveTmpl page(program_, this);
    platform::dialogs().execWindow(&page, "SaveTmpl");
}

void RasqMainForm::createFromTemplate()
{
    CreateFromTemplate(program_);
}

void RasqMainForm::saveTemplate()
{
    SaveTemplate(program_);
}

} // namespace corvane::rasq::ui
