#pragma once
// New resource files are byte copies of templates: the template list template.ini in the template
// directory, the pages NewRasq (screen 6), NewHDest (7) and SaveTmpl (9), and the steps that
// create a file from a template (14) and save the open file as a new template (15).
#include "corvane/rasq/ui/AssistantPages.h"

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace corvane::rasq::ui {

inline constexpr int MaxTemplates = 256;

struct TemplateEntry
{
    std::string file;        // name with extension, in the template directory
    std::string description; // the line of the list
    std::string type;        // "HAM" or "HXM"
};

// descent.ini [Directories] HMELTemplate through AddBackslash.
std::string templateDirectory(const support::SupportContext& ctx);

// The entries of dir's template.ini whose files exist, in order; the boxes for too many entries
// and for missing files are shown as the list is read.
std::vector<TemplateEntry> ReadTemplateList(support::SupportContext& ctx, const std::string& dir);

// Screen 6 without its page: false (and the "Templates not found " box, AssistScreen 0) when the
// template directory holds no template.ini.
bool templatesPresent(RasqProgram& program);

void CreateFromTemplate(RasqProgram& program);
void SaveTemplate(RasqProgram& program);

class NewRasq : public AssistantPage
{
    Q_OBJECT
public:
    explicit NewRasq(RasqProgram& program, QWidget* parent = nullptr);
    void listClick();
    void next();

    QListWidget* TemplateList = nullptr;
    std::string TemplateDir;
    std::vector<TemplateEntry> entries; // line k of the list is entries[k]
};

class NewHDest : public AssistantPage
{
    Q_OBJECT
public:
    explicit NewHDest(RasqProgram& program, QWidget* parent = nullptr);
    void CheckDestination();

    QLineEdit* TextFName = nullptr;
    QLabel* LabelExt = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLineEdit* Text1Dir = nullptr;
    QLineEdit* Text2Hog = nullptr;
    QLineEdit* Text3Dir = nullptr;
    QLineEdit* Text3Hog = nullptr;
    QPushButton* Browse1 = nullptr;
    QPushButton* Browse2 = nullptr;
    QPushButton* Browse3 = nullptr;
};

class SaveTmpl : public AssistantPage
{
    Q_OBJECT
public:
    explicit SaveTmpl(RasqProgram& program, QWidget* parent = nullptr);
    void CheckTemplateFields();

    QLineEdit* TmplDesc = nullptr;
    QLineEdit* TmplFName = nullptr;
    QLabel* LabelHint = nullptr; // why Next stays off for a description it cannot store
};

} // namespace corvane::rasq::ui
