#pragma once
// Handing a polygon model to the model editor or the texturing viewer and applying what they
// saved, and the other programs the explorer starts: the stand-alone model preview, the DOS
// edition of the editor, the HXM editor Vornel and the manual. Children are started with a
// program and an argument list, never through a shell.
#include "corvane/rasq/RasqState.h"
#include "corvane/support/SupportContext.h"

#include <string>
#include <vector>

class QWidget;

namespace corvane::rasq::ui {

class RasqMainForm;
class RasqProgram;

// The file the model travels in; it lies on the user's own drive C.
inline constexpr const char* ExchangeFile = "C:\\TEMPPOL.POL";
inline constexpr const char* WaitingCaption = "Waiting for child application to terminate...";
inline constexpr const char* ApplyChangesTitle = "Apply Changes";
inline constexpr const char* ApplyChangesText =
    "Do you want to apply the changes to the V-HAM/HXM file (Press Yes), save changes to an "
    "external file without changing the V-HAM/HXM file (Press No) or abandon changes (Press "
    "Cancel)?";
inline constexpr const char* PolFilter =
    "ZEZAZUDA Polymodel Files (*.pol)|*.pol|All Files (*.*)|*.*";

// A suite program's path from the program table of kobal.ini ([Moduls_Dirs] and [Moduls_EXEs]);
// empty when either key is missing.
std::string ModulePath(const support::SupportContext& ctx, const std::string& moduleKey);
// True when the path names an existing program that can be started.
bool ProgramInstalled(const std::string& path);

// The DOS edition's argument: the file's path, or for an archive entry the archive's path, ".."
// and the entry's name.
std::string ZezaZudaArgument(const FileRecord& file);

// Runs the program with the window minimised, disabled and captioned "Waiting for child
// application to terminate..." and puts the window back afterwards. False when the program
// could not be started (the window is put back all the same).
bool RunChildAndWait(QWidget& window, const std::string& program,
                     const std::vector<std::string>& arguments);

// The hand-over of the current polygon model and the "Apply Changes" question.
void LaunchModule(RasqMainForm& window, const std::string& moduleKey,
                  const std::string& displayName);
// The three answers of "Apply Changes", each on the element remembered before the hand-over.
void ApplyChangesYes(RasqMainForm& window, std::int16_t block, std::int16_t element);
void ApplyChangesNo(RasqMainForm& window);

void MenuExtrasQuib_Click(RasqMainForm& window);
void MenuFileZezaZuda_Click(RasqMainForm& window);
void MenuFileVornel_Click(RasqMainForm& window);
void MenuManual_Click(RasqMainForm& window);

} // namespace corvane::rasq::ui
