#include "corvane/rasq/ui/FirstRun.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Twips.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvane::rasq::ui {

namespace {

constexpr int ContentLeft = 2520;
constexpr int ContentWidth = PageWidthTwips - ContentLeft - 240;

[[noreturn]] void abortConfiguration(support::SupportContext& ctx)
{
    support::FatalError(ctx, {"xxx", "Abort", "Main Configuration was aborted."});
}

// Replaces the assistant's button wiring: these pages keep their own page code.
void rewire(QPushButton* b)
{
    QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
}

QLabel* wrapped(QWidget* parent, const char* text)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

RasqInit1::RasqInit1(RasqProgram& program, FirstRunState& state, QWidget* parent)
    : AssistantPage(program, 0, "Welcome", parent), first_(state)
{
    setObjectName("RasqInit1");
    LabelText->setText(
        "Welcome to Corvane ZIVERIVE32! This is the first time you start this application under "
        "the current operating system. Before you can start you need to enter some "
        "informations, that ZIVERIVE32 needs. You can change most of the options here later in "
        "the \"Options / Configuration\" dialog of the \"Extras\" menu.");
    platform::placeTwips(*LabelText, {ContentLeft, 120, ContentWidth, 1080});

    const auto frame = [this](const char* title, const char* text, const char* label,
                              const char* name, int top) {
        auto* g = new QGroupBox(title, this);
        platform::placeTwips(*g, {ContentLeft, top, ContentWidth, 1500});
        auto* t = wrapped(g, text);
        t->setGeometry(platform::twipsToPixels(120), platform::twipsToPixels(300),
                       platform::twipsToPixels(ContentWidth - 240), platform::twipsToPixels(700));
        auto* l = new QLabel(label, g);
        l->setGeometry(platform::twipsToPixels(120), platform::twipsToPixels(1050),
                       platform::twipsToPixels(1200), platform::twipsToPixels(300));
        auto* e = new QLineEdit(g);
        e->setObjectName(name);
        e->setGeometry(platform::twipsToPixels(1320), platform::twipsToPixels(1020),
                       platform::twipsToPixels(ContentWidth - 1440), platform::twipsToPixels(330));
        l->setBuddy(e);
        return e;
    };
    DirHMEL = frame("HMEL Directory",
                    "ZIVERIVE32 needs a directory where it can temporarely store extracted "
                    "HAM/HXM elements (such as POL files):",
                    "HMEL &Dir:", "DirHMEL", 1260);
    DirTmpl = frame("Template Directory",
                    "ZIVERIVE32 needs a directory where it can put its templates for the "
                    "\"Create New HAM/HXM\" functionality:",
                    "&Template Dir:", "DirTmpl", 2880);
    ButtonBack->setEnabled(false);
    rewire(ButtonNext);
    rewire(ButtonCancel);
    connect(ButtonNext, &QPushButton::clicked, this, [this] { next(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { cancel(); });

    const auto& v = program_.context.lib;
    const std::string drive = v.ModuleDir.substr(0, 2);
    auto hmel = support::ReadIni(v.KobalDir, "descent.ini", "Directories", "HMEL");
    if (hmel.size() < 2)
        hmel = drive + "\\VIDUDAV\\_MYDATA\\HMEL";
    auto tmpl = support::ReadIni(v.KobalDir, "descent.ini", "Directories", "HMELTemplate");
    if (tmpl.size() < 2)
        tmpl = drive + "\\VIDUDAV\\_MYDATA\\HMELTMPL";
    DirHMEL->setText(QString::fromStdString(hmel));
    DirTmpl->setText(QString::fromStdString(tmpl));
    support::ApplyFont(this);
}

void RasqInit1::next()
{
    const auto& v = program_.context.lib;
    const std::string tmpl = DirTmpl->text().toStdString();
    const std::string dir = support::AddBackslash(tmpl);
    if (!support::FileExists(dir + "template.ini")) {
        support::MakePath(tmpl);
        bool ok = true;
        for (const char* name : {"template.ini", "emptyhxm.lib", "emptyvhm.lib"})
            ok = ok && platform::copyFile(v.DataDir + name, dir + name, true);
        if (!ok) {
            support::ShowError(program_.context,
                               {"xxx", "Error ",
                                "Error while creating path. The path could not be created or is "
                                "already existing. You need to specify a non-existing path for "
                                "the Template-Directory or a path that already has "
                                "Template-Data!"});
            return;
        }
    }
    const std::string hmel = DirHMEL->text().toStdString();
    support::MakePath(hmel);
    support::WriteIni(v.KobalDir, "descent.ini", "Directories", "HMEL", hmel);
    support::WriteIni(v.KobalDir, "descent.ini", "Directories", "HMELTemplate", tmpl);
    first_.InitScreen = 2;
    done(QDialog::Accepted);
}

void RasqInit1::cancel()
{
    abortConfiguration(program_.context);
}

void RasqInit1::reject()
{
    done(QDialog::Rejected);
}

RasqInit2::RasqInit2(RasqProgram& program, FirstRunState& state, QWidget* parent)
    : AssistantPage(program, 0, "Welcome", parent), first_(state)
{
    setObjectName("RasqInit2");
    LabelText->setText("ZIVERIVE32 supports launching some other tools. Some of these need to be "
                       "configured in the \"Options / Configuration\" dialog in the \"Extras\" "
                       "menu.");
    platform::placeTwips(*LabelText, {ContentLeft, 120, ContentWidth, 720});
    auto* notes = new QLabel("Important notes for these programs:", this);
    platform::placeTwips(*notes, {ContentLeft, 900, ContentWidth, 300});
    const std::pair<const char*, const char*> tools[] = {
        {"Quib:", "You have to use V2.5 or higher. (Configure in the Options dialog)"},
        {"Vornel:", "Recommended to use V1.1beta or higher. (Configure in the Options dialog)"},
        {"Corvane TRELLON32:",
         "You have to use Beta 03 or higher. (Automatically found and configured)"},
        {"Corvane VEVEDOZI/VAZ:", "Use Beta 01 or higher. (Automatically found and configured)"},
    };
    int top = 1320;
    for (const auto& [name, note] : tools) {
        auto* n = new QLabel(name, this);
        QFont bold = n->font();
        bold.setBold(true);
        n->setFont(bold);
        platform::placeTwips(*n, {ContentLeft, top, 2280, 300});
        auto* t = wrapped(this, note);
        platform::placeTwips(*t, {ContentLeft + 2280, top, ContentWidth - 2280, 540});
        top += 600;
    }
    auto* about = wrapped(this, "Go to the About dialog to download the newest versions of these "
                                "programs.");
    platform::placeTwips(*about, {ContentLeft, top + 120, ContentWidth, 540});
    rewire(ButtonNext);
    rewire(ButtonBack);
    rewire(ButtonCancel);
    ButtonNext->setText("&Finish");
    connect(ButtonBack, &QPushButton::clicked, this, [this] {
        first_.InitScreen = 1;
        done(QDialog::Accepted);
    });
    connect(ButtonNext, &QPushButton::clicked, this, [this] {
        first_.InitScreen = 0;
        done(QDialog::Accepted);
    });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { cancel(); });
    support::ApplyFont(this);
}

void RasqInit2::cancel()
{
    abortConfiguration(program_.context);
}

void RasqInit2::reject()
{
    done(QDialog::Rejected);
}

void MarkConfigured(RasqProgram& program, int firstPage)
{
    FirstRunState state;
    state.InitScreen = static_cast<std::int16_t>(firstPage);
    while (state.InitScreen != 0) {
        if (state.InitScreen == 1) {
            RasqInit1 page(program, state);
            platform::dialogs().execWindow(&page, "RasqInit1");
        } else if (state.InitScreen == 2) {
            RasqInit2 page(program, state);
            platform::dialogs().execWindow(&page, "RasqInit2");
        } else {
            state.InitScreen = 0;
        }
    }
    support::WriteIni(program.context.lib.KobalDir, "descent.ini", "Configured", "RASQED32", "1");
}

} // namespace corvane::rasq::ui
