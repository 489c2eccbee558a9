// Every window and dialog of the four programs at its design size, filled with a file of real
// size, shows every text whole: one table of windows, each walked by the same finder of cut
// texts (labels, buttons, check and option buttons, frames, status panels, list, grid and tree
// cells and headers), each cut named with its window and control.
#include "BoxScript.h"
#include "EditorFixture.h"

#include "SandboxInstaller.h"
#include "corvane/demo/PolWriter.h"
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/glimra/GlimraMain.h"
#include "corvane/glimra/GlimraWindow.h"
#include "corvane/glimra/ViewerAlignment.h"
#include "corvane/glimra/ViewerSettings.h"
#include "corvane/model/ModelTables.h"
#include "corvane/modeldialogs/DispForm.h"
#include "corvane/modeldialogs/FirstRun.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/QtDialogs.h"
#include "corvane/platform/Twips.h"
#include "corvane/rasq/ElementEditing.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/RasqState.h"
#include "corvane/rasq/ui/AssistantPages.h"
#include "corvane/rasq/ui/Commands.h"
#include "corvane/rasq/ui/ElementPages.h"
#include "corvane/rasq/ui/FirstRun.h"
#include "corvane/rasq/ui/HMEdSelect.h"
#include "corvane/rasq/ui/HMEditor.h"
#include "corvane/rasq/ui/NodeKeys.h"
#include "corvane/rasq/ui/Options.h"
#include "corvane/rasq/ui/Pathling.h"
#include "corvane/rasq/ui/PropertySheets.h"
#include "corvane/rasq/ui/RasqMain.h"
#include "corvane/rasq/ui/RasqMainForm.h"
#include "corvane/rasq/ui/RasqProgram.h"
#include "corvane/rasq/ui/Templates.h"
#include "corvane/support/About.h"
#include "corvane/support/EditorSplash.h"
#include "corvane/support/FrmSplash1.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/GameTextures.h"
#include "corvane/support/KobalDirC.h"
#include "corvane/support/KobalEMsg.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/TextRoom.h"
#include "corvane/testing/UiTest.h"
#include "corvane/trellon/ui/AlignmentWindow.h"
#include "corvane/trellon/ui/BrowserWindow.h"
#include "corvane/trellon/ui/EditorSplash.h"
#include "corvane/trellon/ui/MapForm.h"
#include "corvane/trellon/ui/PrefForm.h"
#include "corvane/verlot/Register.h"
#include "corvane/verlot/VerlotAssistent.h"
#include "corvane/verlot/VerlotAutoS.h"
#include "corvane/verlot/VerlotEXE.h"
#include "corvane/verlot/VerlotMain.h"
#include "corvane/verlot/VerlotMainForm.h"
#include "corvane/verlot/VerlotManual.h"
#include "corvane/verlot/VerlotState.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace corvane;
namespace ct = corvane::testing;

namespace {

// Looks at one state of a window: its name (empty for the window as opened) and the window.
using Look = std::function<void(const std::string& state, QWidget& window)>;

// The four programs started on one sandbox, each only when a window of it is first walked.
struct Suite
{
    // rasqed32 on the registered game's HAM size.
    support::SupportContext rasqCtx;
    // Made before rasq and explorer and declared ahead of them, so members going in reverse order
    // end the explorer first, then the program, then this script, and rasqCtx last.
    std::unique_ptr<rasq::ui::test::BoxScript> rasqBoxes;
    std::unique_ptr<rasq::ui::RasqProgram> rasq;
    std::unique_ptr<rasq::ui::RasqMainForm> explorer;
    std::string hamPath;

    // trellon32 on a model of a real robot's size.
    std::unique_ptr<trellon::ui::TrellonRun> trellon;
    trellon::ui::test::RecordingPreview::Log trellonPreview;
    std::string modelPath;

    // glimra32 on the same model.
    support::SupportContext glimraCtx;
    // The viewer window is built on a reference to this model, so the model has to outlive glimra.
    std::unique_ptr<glimra::ViewerModel> glimraModel;
    std::unique_ptr<glimra::GlimraWindow> glimra;

    // verlot32 on the sandbox's register.
    verlot::VerlotState verlot;

    // Lays out the sandbox and writes the two big files, but starts no program. Each accessor
    // below starts its own program on first use and returns the same one afterwards.
    Suite()
    {
        // binDir stays unset, so no built programs are installed. The windows are made inside this
        // test process instead.
        install::InstallOptions o;
        o.root = ct::sandboxRoot();
        o.resources = CORVANE_RESOURCES_DIR;
        const auto r = install::installSandbox(o);
        // EXPECT rather than ASSERT, because a fatal assertion returns from the enclosing function
        // in a way that a constructor does not allow. The same holds for the accessors that return
        // references.
        EXPECT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages.front());
        hamPath = ct::writeOnDriveC("MISSIONS/BIGGAME.HAM", demo::registeredSizeHam());
        modelPath = ct::writeOnDriveC("CORVANE/ELEMENTS/REALSIZE.POL",
                                      demo::writePol(demo::realSizeModel()));
    }
    // Clears the Modified flags before the windows go, so that nothing the walks did to the models
    // counts as unsaved work at closing. Either program may never have been started, and a trellon
    // run can exist without its window, hence the null checks.
    ~Suite()
    {
        if (glimraModel)
            glimraModel->Modified = false;
        // The window goes here, while the model it refers to is certainly alive.
        glimra.reset();
        if (trellon && trellon->window)
            trellon->window->m().Modified = false;
    }

    // Starts rasqed32 once, without any window. The box script is attached to the context before
    // the start-up calls, so boxes they raise meet the script, and the identity is set before
    // InitKobal runs. DataDir is read from the context only after those calls. Anything that uses
    // rasqCtx on its own must call this first.
    rasq::ui::RasqProgram& rasqProgram()
    {
        if (!rasq) {
            rasqBoxes = std::make_unique<rasq::ui::test::BoxScript>(rasqCtx);
            rasq::ui::setIdentity(rasqCtx.lib);
            support::InitKobal(rasqCtx);
            support::init_descent(rasqCtx);
            rasq = std::make_unique<rasq::ui::RasqProgram>(rasqCtx, rasqCtx.lib.DataDir);
            EXPECT_TRUE(rasq::initBlockTypesChecked(rasq->state()));
        }
        return *rasq;
    }
    rasq::RasqState& rasqState() { return rasqProgram().state(); }
    // Modal windows the programs show through the dialog service are looked at while shown.
    void whenShown(const std::string& name, const std::string& state, const Look& look)
    {
        // rasqBoxes is null until rasqed32 has started. Windows of trellon32 and glimra32 are
        // scripted through this same responder, so even their cases start rasqed32 here.
        rasqProgram();
        // The state and the look are captured by value because this runs later, when the window is
        // shown, and the caller's look may be a temporary that is gone by then. References held
        // inside the look itself must still be valid at that time.
        rasqBoxes->responder.expectWindow(name, [state, look](QWidget* shown) {
            look(state, *shown);
            return 0;
        });
    }
    // Call this after the commands that should have opened the scripted windows. Without it a
    // window that never appears would go unnoticed, since its look simply would not run.
    void allShown()
    {
        EXPECT_TRUE(rasqBoxes->responder.allAnswersUsed());
        for (const std::string& left : rasqBoxes->responder.takeLeftovers())
            ADD_FAILURE() << "not shown: " << left;
    }
    // Returns the block's number counted from 1, while BlockNames and Blocks count from 0: a name
    // found at BlockNames[4] gives 5, and its block is Blocks[4]. An unknown name fails the test
    // and gives 1, so the caller can go on with a usable number as long as the file has a block.
    int blockNamed(const char* name)
    {
        // The names searched are those of the file open in the explorer, so a file has to be open
        // first. Once explorerOnLevelHxm has run, that file is the level's HXM and no longer the
        // big HAM.
        explorerWindow();
        const auto& s = rasqState();
        for (int b = 1; b <= s.NumBlocks; ++b)
            if (s.BlockNames[static_cast<std::size_t>(b - 1)] == name)
                return b;
        ADD_FAILURE() << "no block " << name << " in " << s.NumBlocks;
        return 1;
    }
    // The explorer at its design size on the big HAM, showing the block's elements in details
    // with that element selected.
    // The explorer at its design size with the big HAM open.
    rasq::ui::RasqMainForm& explorerWindow()
    {
        // Whatever explorer exists is returned as it is, so after explorerOnLevelHxm this hands
        // out the window on the HXM.
        if (!explorer) {
            explorer = std::make_unique<rasq::ui::RasqMainForm>(rasqProgram(),
                                                                std::vector<std::string>{hamPath});
            explorer->load();
            explorer->show();
            // Lets pending layout and paint events run, so that a finder of cut texts measures the
            // window as it finally stands.
            QApplication::processEvents();
        }
        return *explorer;
    }
    // The explorer, from now on, on a level's HXM of a real level's size open for changes.
    rasq::ui::RasqMainForm& explorerOnLevelHxm()
    {
        // The lists of the description are cleared before they are filled, so that the file holds
        // only the entries made here: 13 robots, 180 joints, 12 models and 40 object bitmaps with
        // as many pointers.
        demo::HxmDescription level;
        level.robots.clear();
        // Robots 3, 8, 13 and so on up to 58 are paired with 100 to 111. The extra entry below
        // uses 3 again, with 112.
        for (std::int32_t r = 0; r < 12; ++r)
            level.robots.push_back({r * 5 + 3, 100 + r});
        // A robot replaced twice: the errors list has a line.
        level.robots.push_back({3, 112});
        level.joints.clear();
        for (std::int32_t j = 0; j < 180; ++j)
            level.joints.push_back(900 + j);
        level.models.clear();
        // Gives pairs from 100 with 200 up to 111 with 310.
        for (std::int32_t m = 0; m < 12; ++m)
            level.models.push_back({100 + m, 200 + m * 10});
        level.objBitmaps.clear();
        level.objBitmapPtrs.clear();
        for (std::int32_t b = 0; b < 40; ++b) {
            level.objBitmaps.push_back(600 + b);
            level.objBitmapPtrs.push_back(700 + b);
        }
        const std::string path = ct::writeOnDriveC("MISSIONS/BIGLEVEL.HXM", demo::makeHxm(level));
        rasqProgram();
        // The old window is destroyed before the new one is made. The assignment alone would
        // construct the second explorer while the first was still alive on the same program.
        explorer.reset();
        explorer = std::make_unique<rasq::ui::RasqMainForm>(rasqProgram(),
                                                            std::vector<std::string>{"@", path});
        explorer->load();
        explorer->show();
        QApplication::processEvents();
        return *explorer;
    }
    // The toolbar's views of the list.
    static constexpr int LargeIcons = 8;
    static constexpr int Details = 11;
    // The explorer on the file's node (block 0: its blocks listed) or a block, in a view.
    QWidget* explorerOn(int block, int element, int view = Details)
    {
        // Opens the big HAM only if no explorer exists, so this also works on the level's HXM.
        explorerWindow();
        // The steps go from the outside in: the node fills the list, the view is set next, and the
        // row is selected last, in the view that will be looked at.
        explorer->HAM_Blocks_NodeClick(rasq::ui::MakeNodeKey(1, static_cast<std::int16_t>(block)));
        explorer->HIcon_Click(view);
        // A negative element selects nothing. The large icon views pass -1, and an empty block
        // comes to the same value through Count - 1.
        if (element >= 0) {
            explorer->HAM_Elements->selectRow(element);
            explorer->HAM_Elements->ensureVisible(element);
            // The click handler takes no argument and is called by hand, so the row must already
            // be selected when it runs.
            explorer->HAM_Elements_ItemClick();
        }
        QApplication::processEvents();
        return explorer.get();
    }

    // Starts trellon32 on the real-size model at the first call. The ini entry is written and
    // programEnd is replaced before Main runs, so both are in place for the whole start-up.
    trellon::ui::ZoltMainForm& editor()
    {
        if (!trellon) {
            support::WriteIni(trellon::ui::test::ModuleDir, "trellon32.ini", "General",
                              "Configured", "3");
            trellon = std::make_unique<trellon::ui::TrellonRun>();
            // Throws in place of ending the process, so a start-up that gives up surfaces as an
            // exception carrying the exit code and the test program itself lives on.
            trellon->state->support.programEnd = [](int code) {
                throw trellon::ui::test::ProgramEnded("program ended with " + std::to_string(code));
            };
            trellon::ui::Main(
                *trellon, modelPath,
                std::make_unique<trellon::ui::test::RecordingPreview>(trellonPreview));
            QApplication::processEvents();
        }
        return *trellon->window;
    }
    // Switches the browser but returns the whole main window, so the texts around the browser are
    // checked again in each mode.
    QWidget* browserIn(int mode)
    {
        auto& form = editor();
        form.findChild<trellon::ui::BrowserWindow*>()->setMode(mode);
        QApplication::processEvents();
        return &form;
    }

    // Starts glimra32 at the first call. The module directory must exist before the defaults are
    // written into it, the texture names are loaded into the model before the window is built on
    // it, and the window has its size and is visible before the model file is opened.
    glimra::GlimraWindow& viewer()
    {
        if (!glimra) {
            glimra::setIdentity(glimraCtx);
            support::InitKobal(glimraCtx);
            support::init_descent(glimraCtx);
            // A path's string form has no slash at its end here, so one is added to both
            // directories given to the settings.
            const std::string moduleDir = (ct::driveC() / "CORVANE" / "GLIMRA32").string() + "/";
            std::filesystem::create_directories(moduleDir);
            glimra::WriteViewerDefaults(moduleDir);
            glimra::GlimraSettings settings;
            settings.moduleDir = moduleDir;
            settings.kobalDir = (ct::driveC() / "CORVANE").string() + "/";
            settings.textures = support::ensureGameTextures(ct::sandboxRoot() / "cache", "");
            glimraModel = std::make_unique<glimra::ViewerModel>();
            // The names the viewer's start-up reads, shown under the Select Texture pictures.
            EXPECT_TRUE(model::LoadTextureNames(
                glimraModel->TextureNames,
                support::textureListFile(settings.textures, "C:\\CORVANE\\GLIMRA32\\")));
            glimra = std::make_unique<glimra::GlimraWindow>(glimraCtx, *glimraModel, settings);
            // The first-run size is the viewer's design size.
            const glimra::TwipsPlace first;
            // The place holds twips, which are 1/1440 inch, while Qt sizes a widget in pixels.
            glimra->resize(platform::twipsToPixels(first.width),
                           platform::twipsToPixels(first.height));
            glimra->show();
            glimra->OpenModel((ct::driveC() / "CORVANE/ELEMENTS/REALSIZE.POL").string());
            QApplication::processEvents();
        }
        return *glimra;
    }

    verlot::VerlotState& register_()
    {
        // The register state is a plain member and not a pointer, so an empty KobalDir serves as
        // the sign that verlot32 has not been started. InitKobal must leave it filled, or each
        // call would start over and reload the detection table.
        if (verlot.support.lib.KobalDir.empty()) {
            verlot::setIdentity(verlot.support.lib);
            support::InitKobal(verlot.support);
            verlot::LoadDetectionTable(verlot);
            verlot.AssMode = verlot::AssMainList;
        }
        return verlot;
    }
};

// One row of the table. The walk brings the window into each state worth checking and calls the
// look once for each, while program and window only name the case in failure messages.
struct WindowCase
{
    const char* program;
    const char* window;
    // Receives one cut as the finder words it and returns true to accept it. Left empty, it lets
    // no cut pass.
    std::function<void(Suite&, const Look&)> walk;
    // A text the window cuts on purpose, where not all of them fit.
    std::function<bool(const std::string& cut)> mayCut = {};
};

// A window made for the look and closed after it, shown without its modal loop.
template <class W> void lookAt(std::unique_ptr<W> w, const Look& look)
{
    // Must come before show, as Qt does not apply a changed modality to a window that is already
    // visible.
    w->setWindowModality(Qt::NonModal);
    w->show();
    QApplication::processEvents();
    look("", *w);
}

template <class W, class... A> std::function<void(Suite&, const Look&)> opened(A... args)
{
    return [args...](Suite&, const Look& look) { lookAt(std::make_unique<W>(args...), look); };
}

// The cases run in this order on one Suite, and what one leaves behind the next one finds. Those
// that need blocks of the big HAM, such as ROBOT_JOINTS, must stay ahead of the cases on a level's
// HXM, which replace the explorer for the rest of the run.
const WindowCase windows[] = {
    {"rasqed32", "RasqMainForm",
     [](Suite& s, const Look& look) {
         // Every block in details, its last element selected (the longest numbers), the field
         // preview and the status bar filled from it.
         s.explorerWindow();
         // Blocks are numbered from 1 and elements from 0, so for block 3 with 20 elements this
         // reads Blocks[2] and selects row 19.
         for (int b = 1; b <= s.rasqState().NumBlocks; ++b) {
             const std::string name = s.rasqState().BlockNames[static_cast<std::size_t>(b - 1)];
             look(name, *s.explorerOn(
                            b, s.rasqState().Blocks[static_cast<std::size_t>(b - 1)].Count - 1));
         }
         // The file's blocks and every block's elements in large icons, names wrapped.
         look("the file's blocks in large icons",
              *s.explorerOn(rasq::ui::CodeFile, -1, Suite::LargeIcons));
         for (int b = 1; b <= s.rasqState().NumBlocks; ++b)
             look(s.rasqState().BlockNames[static_cast<std::size_t>(b - 1)] + " in large icons",
                  *s.explorerOn(b, -1, Suite::LargeIcons));
     }},
    {"rasqed32", "HMEditor",
     [](Suite& s, const Look& look) {
         // One editor for each kind, as the kinds have different fields. The kind is passed as the
         // state, since lookAt would report all three under an empty one.
         for (const char* kind : {"ROBOT_TYPES", "WEAPON_TYPES", "POWERUP_TYPES"}) {
             const int b = s.blockNamed(kind);
             auto& st = s.rasqState();
             const auto& block = st.Blocks[static_cast<std::size_t>(b - 1)];
             const auto last = static_cast<std::int16_t>(block.Count - 1);
             // The current block, element and tree level are set by hand before the editor is
             // made, because no click in the explorer has set them for this block.
             st.CurrentBlock = static_cast<std::int16_t>(b);
             st.CurrentElement = last;
             s.rasqProgram().TreeLevel = static_cast<std::int16_t>(b);
             auto e = std::make_unique<rasq::ui::HMEditor>(s.rasqProgram());
             e->InitHAMSection(rasq::blockSection(st, b), last, block.Count, block.TableOffset,
                               block.ElementSize, "");
             e->setModal(false);
             e->setWindowModality(Qt::NonModal);
             e->show();
             QApplication::processEvents();
             look(kind, *e);
         }
     }},
    {"rasqed32", "HMEdSelect",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<rasq::ui::HMEdSelect>(s.rasqState()), look);
     }},
    {"rasqed32", "Options",
     [](Suite& s, const Look& look) {
         // Options is given only the context, which is not set up until the program has started.
         // The result is not needed.
         s.rasqProgram();
         lookAt(std::make_unique<rasq::ui::Options>(s.rasqCtx, true), look);
     }},
    {"rasqed32", "Welcome",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<rasq::ui::Welcome>(s.rasqProgram()), look);
     }},
    {"rasqed32", "GetOpenMode",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<rasq::ui::GetOpenMode>(s.rasqProgram()), look);
     }},
    {"rasqed32", "NewRasq",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<rasq::ui::NewRasq>(s.rasqProgram()), look);
     }},
    {"rasqed32", "RasqInit1 and RasqInit2",
     [](Suite& s, const Look& look) {
         // Both pages work on this one state, so it has to outlive the two windows.
         rasq::ui::FirstRunState first;
         lookAt(std::make_unique<rasq::ui::RasqInit1>(s.rasqProgram(), first), look);
         lookAt(std::make_unique<rasq::ui::RasqInit2>(s.rasqProgram(), first), look);
     }},
    {"rasqed32", "HMExtract, HMDelete and HMAdd",
     [](Suite& s, const Look& look) {
         // The extract and delete dialogs are not told any block or element, so the selection has
         // to be made before they are built. Only HMAdd is given the block's number.
         s.explorerOn(s.blockNamed("ROBOT_JOINTS"), 1144);
         lookAt(std::make_unique<rasq::ui::HMExtract>(s.rasqProgram()), look);
         lookAt(std::make_unique<rasq::ui::HMDelete>(s.rasqProgram()), look);
         lookAt(std::make_unique<rasq::ui::HMAdd>(s.rasqProgram(), s.blockNamed("ROBOT_JOINTS")),
                look);
     }},
    {"rasqed32", "NewHDest and SaveTmpl",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<rasq::ui::NewHDest>(s.rasqProgram()), look);
         lookAt(std::make_unique<rasq::ui::SaveTmpl>(s.rasqProgram()), look);
     }},
    {"rasqed32", "Pathling",
     [](Suite& s, const Look& look) {
         s.rasqProgram();
         // The parent is the explorer that earlier cases opened; this case does not open one, and
         // run first it would pass null. lookAt destroys the dialog at once, well before its
         // parent.
         lookAt(std::make_unique<rasq::ui::Pathling>(s.rasqCtx, s.explorer.get()), look);
     }},
    {"rasqed32", "PropRasqFile, PropRasqBlock and PropRasqElement",
     [](Suite& s, const Look& look) {
         // The sheets of the big HAM, its largest block and that block's last element.
         auto& st = s.rasqState();
         const int b = s.blockNamed("ROBOT_JOINTS");
         const int last = st.Blocks[static_cast<std::size_t>(b - 1)].Count - 1;
         s.explorerOn(b, last);
         // Read after explorerOn, as the picture belongs to the element just selected. The copy
         // serves all three sheets.
         const QPixmap picture = s.rasqProgram().SelectionPicture;
         lookAt(std::make_unique<rasq::ui::PropRasqSheet>("PropRasqFile", rasq::ui::fileSheet(st),
                                                          picture),
                look);
         lookAt(std::make_unique<rasq::ui::PropRasqSheet>("PropRasqBlock",
                                                          rasq::ui::blockSheet(st, b), picture),
                look);
         lookAt(std::make_unique<rasq::ui::PropRasqSheet>(
                    "PropRasqElement", rasq::ui::elementSheet(st, b, last), picture),
                look);
     }},
    {"rasqed32", "frmSplash1",
     [](Suite& s, const Look& look) {
         // With every status line the block kinds' table writes while the program starts.
         s.rasqProgram();
         auto splash = std::make_unique<support::frmSplash1>("ZEZAZUDA");
         splash->load(s.rasqCtx);
         splash->show();
         // A second program is started on the same context just to collect its status lines. The
         // reporter and the lines are declared before it, so they are still there when it is
         // destroyed, and the suite's own program keeps its state.
         rasq::ui::LibraryReporter reporter(s.rasqCtx);
         std::vector<std::string> lines{"Starting First-Time-Start Check"};
         reporter.statusLine = [&lines](const std::string& text) { lines.push_back(text); };
         rasq::ui::RasqProgram starting(s.rasqCtx, reporter, s.rasqCtx.lib.DataDir);
         EXPECT_TRUE(rasq::initBlockTypesChecked(starting.state()));
         // The lines are gathered first and shown one by one afterwards. Each also serves as the
         // state's name, so a cut tells which status text was too long.
         for (const std::string& line : lines) {
             splash->setStatus(line);
             look(line, *splash);
         }
     }},
    {"rasqed32", "RasqMainForm on a level's HXM",
     [](Suite& s, const Look& look) {
         // The analysis lists, in details only.
         auto& w = s.explorerOnLevelHxm();
         // The analysis nodes use the same keys as blocks, with a code in place of the block
         // number. The node is clicked directly, because explorerOn would also set the view.
         for (const auto& [code, name] : {std::pair{rasq::ui::CodeRobots, "replaced robots"},
                                          std::pair{rasq::ui::CodeOthers, "other models"},
                                          std::pair{rasq::ui::CodeErrors, "errors"}}) {
             w.HAM_Blocks_NodeClick(rasq::ui::MakeNodeKey(1, code));
             QApplication::processEvents();
             look(name, w);
         }
         // Shows that the robot entered twice was noticed. With no error line the errors list
         // would have no text to check and would pass for nothing.
         EXPECT_GT(s.rasqState().ErrorCount, 0);
     }},
    {"rasqed32", "RasqAssign and HMImport",
     [](Suite& s, const Look& look) {
         // On a level's HXM open for changes, its last robot selected: the trees list every
         // robot of the kind.
         auto& w = s.explorerOnLevelHxm();
         const int robots = 1; // an HXM's first block
         s.explorerOn(robots, s.rasqState().Blocks[0].Count - 1);
         // Each dialog is scripted before its command runs, since it is shown and closed within
         // runCommand. Checking allShown inside the loop ties a missing dialog to its own command.
         for (const auto& [command, name] : {std::pair{rasq::ui::Cmd::ElementAssign, "RasqAssign"},
                                             std::pair{rasq::ui::Cmd::ElementImport, "HMImport"}}) {
             // A disabled command is reported here by name, ahead of the less telling message that
             // its window was not shown.
             EXPECT_TRUE(w.commandEnabled(command)) << name;
             s.whenShown(name, "", look);
             w.runCommand(command);
             s.allShown();
         }
     }},
    {"trellon32", "ZoltMainForm",
     [](Suite& s, const Look& look) {
         // The position of a name is the number given to setMode, so the order must follow the
         // browser's modes.
         const char* modes[] = {"points", "polygons", "point order", "UV vectors", "submodels"};
         for (int mode = 0; mode < 5; ++mode)
             look(modes[mode], *s.browserIn(mode));
     }},
    {"trellon32", "MapForm",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<trellon::ui::MapForm>(s.editor()), look);
     }},
    {"trellon32", "PrefForm",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<trellon::ui::PrefForm>(s.editor()), look);
     }},
    {"trellon32", "PolyForm",
     [](Suite& s, const Look& look) {
         // The Select Texture window on the real-size model, then with its global section.
         auto& form = s.editor();
         // One showing gives two looks, before and after the click. The outer look is captured by
         // reference, which holds because the window opens and closes inside the trigger below.
         s.whenShown("PolyForm", "", [&look](const std::string&, QWidget& shown) {
             look("", shown);
             auto* global = shown.findChild<QPushButton*>("Command5");
             // Leaves only this callback; the case goes on to its remaining checks.
             ASSERT_TRUE(global);
             QTest::mouseClick(global, Qt::LeftButton);
             QApplication::processEvents();
             look("global settings", shown);
         });
         EXPECT_TRUE(ct::trigger(form, "MenuPolygonTextureSelect"));
         s.allShown();
     }},
    {"trellon32", "DispForm",
     [](Suite& s, const Look& look) {
         auto& form = s.editor();
         trellon::ui::ShowDispForm(form);
         QApplication::processEvents();
         // The program makes and owns this window, so it is found through the form and closed
         // after the look to keep it out of the later cases.
         auto* align = trellon::ui::alignmentWindow(form);
         ASSERT_TRUE(align);
         look("", *align);
         align->close();
     }},
    {"trellon32", "ZoltInit1, ZoltInit2 and ZoltInit3",
     [](Suite& s, const Look& look) {
         auto& ctx = s.editor().ctx();
         const auto pages = modeldialogs::trellonFirstRun([] { return 15360.0; });
         // The pages and the step are shared by the three windows, so both are declared outside
         // the calls.
         int step = 1;
         lookAt(std::make_unique<modeldialogs::ZoltInit1>(ctx, pages, step), look);
         lookAt(std::make_unique<modeldialogs::ZoltInit2>(ctx, pages, step), look);
         lookAt(std::make_unique<modeldialogs::ZoltInit3>(ctx, pages, step), look);
     }},
    {"trellon32", "frmSplash1",
     [](Suite& s, const Look& look) {
         auto splash = std::make_unique<trellon::ui::frmSplash1>();
         // The splash has to be loaded before lookAt, which shows it straight away.
         splash->load(s.editor().ctx());
         lookAt(std::move(splash), look);
     }},
    {"glimra32", "GlimraWindow",
     [](Suite& s, const Look& look) {
         auto& v = s.viewer();
         // The opening state is looked at first, because the trigger below changes the same
         // window.
         look("", v);
         EXPECT_TRUE(ct::trigger(v, "mnuTextureAlign"));
         QApplication::processEvents();
         look("texture alignment", v);
         // Where there is no separate alignment window, only this look is left out.
         if (QWidget* align = glimra::viewerAlignmentWindow(v))
             look("its alignment window", *align);
     },
     // At the first size the browser cannot hold a flat polygon's long name beside the point
     // counts: the name is cut, and the counts stay whole.
     [](const std::string& cut) {
         // "OBList cell <row>,2 ...": a cell of the texture column.
         const std::string lead = "OBList cell ";
         // For "OBList cell 14,2 name" the lead takes 12 characters, the digits 14 follow, and the
         // search stops at the comma at position 14. The three characters there are ",2 ", so the
         // cut is accepted. Column 1 or column 20 does not match and still fails the test.
         if (!cut.starts_with(lead))
             return false;
         const std::size_t comma = cut.find_first_not_of("0123456789", lead.size());
         // A text that ends in its digits has no further character, which gives npos and must be
         // ruled out before compare.
         return comma != std::string::npos && cut.compare(comma, 3, ",2 ") == 0;
     }},
    {"glimra32", "PolyForm",
     [](Suite& s, const Look& look) {
         auto& v = s.viewer();
         s.whenShown("PolyForm", "", look);
         EXPECT_TRUE(ct::trigger(v, "mnuSelTexture"));
         s.allShown();
     }},
    {"glimra32", "ZoltInit1 and ZoltInit3",
     [](Suite& s, const Look& look) {
         // Called for its effect on glimraCtx, which the pages take and only the viewer's start-up
         // fills in.
         s.viewer();
         const auto pages = modeldialogs::glimraFirstRun(glimra::WriteViewerDefaults);
         int step = 1;
         lookAt(std::make_unique<modeldialogs::ZoltInit1>(s.glimraCtx, pages, step), look);
         lookAt(std::make_unique<modeldialogs::ZoltInit3>(s.glimraCtx, pages, step), look);
     }},
    {"glimra32", "EditorSplash",
     [](Suite& s, const Look& look) {
         s.viewer();
         auto splash =
             std::make_unique<support::EditorSplash>(support::texturingViewerSplashDesign());
         splash->load(s.glimraCtx);
         lookAt(std::move(splash), look);
     }},
    {"verlot32", "VerlotMainForm",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<verlot::VerlotMainForm>(s.register_()), look);
     }},
    {"verlot32", "VerlotManual",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<verlot::VerlotManual>(s.register_()), look);
     }},
    {"verlot32", "VerlotEXE",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<verlot::VerlotEXE>(s.register_()), look);
     }},
    {"verlot32", "VerlotAutoS",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<verlot::VerlotAutoS>(s.register_()), look);
     }},
    {"verlot32", "VerlotAssistent",
     [](Suite& s, const Look& look) {
         lookAt(std::make_unique<verlot::VerlotAssistent>(s.register_()), look);
     }},
    {"verlot32", "details box",
     [](Suite& s, const Look& look) {
         auto& v = s.register_();
         const int last = verlot::lastEntryNumber(v.support.lib);
         // Without an entry there are no details to show, so the case ends here and the next one
         // still runs.
         ASSERT_GT(last, 0);
         // The box is only shown and never executed, so no answer is needed. It has no parent, so
         // the unique_ptr alone deletes it.
         std::unique_ptr<QMessageBox> box(platform::createMessageBox(
             nullptr, verlot::detailsText(v, last), platform::vbOKOnly, "Verlot"));
         box->setWindowModality(Qt::NonModal);
         box->show();
         QApplication::processEvents();
         look("", *box);
     }},
    {"suite", "About",
     [](Suite& s, const Look& look) {
         // As each program opens it from its Help menu, filled by that program.
         s.whenShown("About", "rasqed32", look);
         // Each program's box is scripted right before its own menu command, as all three carry
         // the same window name. The state tells them apart in a failure.
         s.explorerWindow().runCommand(rasq::ui::Cmd::HelpAbout);
         s.whenShown("About", "trellon32", look);
         EXPECT_TRUE(ct::trigger(s.editor(), "MenuHelpAbout"));
         s.whenShown("About", "glimra32", look);
         EXPECT_TRUE(ct::trigger(s.viewer(), "mnuHelpAbout"));
         s.allShown();
     }},
    {"suite", "KobalDirC",
     [](Suite& s, const Look& look) {
         s.rasqProgram();
         lookAt(std::make_unique<support::KobalDirC>(s.rasqCtx), look);
     }},
    {"suite", "KobalEMsg",
     [](Suite& s, const Look& look) {
         // A start-up failure's box with a long path, in the suite's form and the editors'.
         const platform::UserMessage failure{
             "53", "RASQED32",
             "File not found or damaged: C:\\CORVANE\\RASQED32\\DATA\\MISSIONS\\ham.lst"};
         for (auto* ctx : {&s.rasqCtx, &s.editor().ctx(), &s.glimraCtx}) {
             // Must come before the title is read, because the third context gets its identity
             // only when the viewer starts. After the first round the call just returns the
             // window.
             s.viewer();
             s.whenShown("KobalEMsg", ctx->lib.ProgramTitle, look);
             support::ShowError(*ctx, failure);
         }
         s.allShown();
     }},
};

} // namespace

// Cuts are reported with ADD_FAILURE, which does not stop the test, so one run lists the cuts of
// the whole table.
TEST(WindowTexts, EveryWindowShowsEveryTextWholeAtItsDesignSize)
{
    Suite suite;
    for (const WindowCase& c : windows) {
        // Names the case for failures raised inside the helpers, such as a block not found or a
        // window not shown, which do not know whose walk they serve.
        SCOPED_TRACE(std::string(c.program) + " " + c.window);
        c.walk(suite, [&c](const std::string& state, QWidget& window) {
            for (const std::string& cut : ct::cutTexts(window))
                if (!c.mayCut || !c.mayCut(cut))
                    ADD_FAILURE() << c.program << " " << c.window
                                  << (state.empty() ? "" : " (" + state + ")") << ": " << cut;
        });
    }
}

// Scripts the three boxes first and then opens them from the menus. The checks sit in callbacks
// that run while each box is shown, so allShown at the end is what proves that they ran.
TEST(WindowTexts, EachProgramsAboutBoxHoldsItsOwnCreditsToolsAndThanks)
{
    Suite suite;
    const struct
    {
        // The rows stand in the order in which the boxes are opened below, since all three are
        // expected under the one name About. The number is how many lines the program's thanks
        // list must hold.
        const char* program;
        int thanks;
    } programs[] = {{"rasqed32", 19}, {"trellon32", 4}, {"glimra32", 4}};
    for (const auto& p : programs)
        suite.whenShown("About", p.program, [&p](const std::string&, QWidget& window) {
            // Set inside the callback, since the loop that scripted it has long ended when the box
            // is shown.
            SCOPED_TRACE(p.program);
            auto* about = qobject_cast<support::About*>(&window);
            // A window of another class ends the callback here, before the null pointer could be
            // used.
            ASSERT_NE(about, nullptr);
            EXPECT_FALSE(about->LabelCr[0]->text().isEmpty());
            EXPECT_FALSE(about->LabelIm[0]->text().isEmpty());
            EXPECT_FALSE(about->LabelIm[6]->text().isEmpty()) << "the notice on the game's images";
            // Each tool line has a link at the same index, so the two arrays are checked together.
            for (std::size_t i = 0; i < about->LabelTo.size(); ++i) {
                EXPECT_FALSE(about->LabelTo[i]->text().isEmpty()) << i;
                // Searching backwards from position 0 can match only at the very start, so the
                // result is 0 when the tag begins with the prefix and npos otherwise.
                EXPECT_EQ(support::About::tag(about->InternetLnk[i]).rfind("https://", 0), 0u) << i;
            }
            EXPECT_EQ(about->ThanksList->count(), p.thanks);
            // A program names the other tools, never itself.
            for (QLabel* line : about->LabelTo)
                EXPECT_FALSE(line->text().contains(QString(p.program).toUpper())) << p.program;
        });
    // The opening order has to match the rows above, or a box would be checked against another
    // program's numbers.
    suite.explorerWindow().runCommand(rasq::ui::Cmd::HelpAbout);
    EXPECT_TRUE(ct::trigger(suite.editor(), "MenuHelpAbout"));
    EXPECT_TRUE(ct::trigger(suite.viewer(), "mnuHelpAbout"));
    suite.allShown();
}
