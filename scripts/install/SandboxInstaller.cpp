#include "SandboxInstaller.h"

#include "corvane/demo/PigWriter.h"
#include "corvane/demo/PolWriter.h"
#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/platform/Files.h"
#include "corvane/platform/Ini.h"
#include "corvane/platform/Paths.h"
#include "corvane/support/LibraryValues.h"
#include "corvane/verlot/Register.h"

#include <system_error>

namespace fs = std::filesystem;
namespace platform = corvane::platform;

namespace corvane::install {

namespace {

// One program or module of the suite as kobal.ini names it.
struct Module
{
    const char* key;     // kobal.ini key
    const char* dir;     // directory inside the suite directory; empty: not installed here
    const char* exe;     // [Moduls_EXEs] value; empty: none
    const char* binary;  // built program copied into dir; empty: none
    const char* version; // [Moduls_Versions] value
};

// Every key the programs look up. The DOS edition of the resource editor and the printed
// manuals do not exist on this platform, so their versions read "n/a" (not installed).
constexpr Module Modules[] = {
    {"RASQED32", "RASQED32", "rasqed32.exe", "rasqed32", "1.0"},
    {"RASQED32.MAN", "RASQED32\\HELP", "", "", "1.0"},
    {"RASQMAN32", "RASQED32\\MANUAL", "index.html", "", "n/a"},
    {"TRELLON32", "TRELLON32", "trellon32.exe", "trellon32", "1.0"},
    {"TRELLMAN32", "TRELLON32\\MANUAL", "index.html", "", "n/a"},
    {"GLIMRA32", "GLIMRA32", "glimra32.exe", "glimra32", "1.0"},
    {"Verlot", "VERLOT32", "Verlot32.EXE", "verlot32", "1.0"},
    {"Verlot32", "VERLOT32", "Verlot32.EXE", "", "1.0"},
    {"ZEZAZUDA", "", "", "", "n/a"},
};

const std::string KobalIni = std::string(SuiteDir) + "kobal.ini";
const std::string DescentIni = std::string(SuiteDir) + "descent.ini";

bool hasKey(const std::string& file, const char* section, const char* key)
{
    static const char* const Missing = "\x01";
    return platform::getPrivateProfileString(section, key, Missing, file, 4096) != Missing;
}

// Settings the user may have changed are written only when missing.
void writeDefault(InstallResult& r, const std::string& file, const char* section, const char* key,
                  const std::string& value)
{
    if (hasKey(file, section, key))
        return;
    if (!platform::writePrivateProfileString(section, key, value, file)) {
        r.ok = false;
        r.messages.push_back("cannot write " + std::string(section) + "/" + key + " of " + file);
    }
}

fs::path host(const std::string& windowsPath)
{
    return platform::toHostPath(windowsPath).value_or(fs::path());
}

void makeDir(InstallResult& r, const std::string& windowsPath)
{
    const auto p = host(windowsPath);
    std::error_code ec;
    if (p.empty() || (!fs::create_directories(p, ec) && ec)) {
        r.ok = false;
        r.messages.push_back("cannot create " + windowsPath);
    }
}

void copyInto(InstallResult& r, const fs::path& from, const fs::path& toDir,
              const std::string& name)
{
    std::error_code ec;
    fs::create_directories(toDir, ec);
    const auto target = toDir / name;
    // Copy beside and rename, so a running program's file is never overwritten in place.
    const auto temp = toDir / ("." + name + ".new");
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        r.ok = false;
        r.messages.push_back("cannot install " + from.string() + " as " + target.string());
    }
}

// Every file under from, into the suite folder targetDir with the same subfolders.
void copyFolder(InstallResult& r, const fs::path& from, const std::string& targetDir)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A package is its documents; the scripts that made them stay in resources/.
        if (!it->is_regular_file() || it->path().extension() == ".py")
            continue;
        const auto rel = fs::relative(it->path(), from);
        std::string dir = targetDir;
        for (const auto& part : rel.parent_path())
            dir += "\\" + part.string();
        copyInto(r, it->path(), host(dir), rel.filename().string());
    }
}

void installPrograms(InstallResult& r, const InstallOptions& o)
{
    for (const auto& m : Modules) {
        if (!*m.dir)
            continue;
        const std::string dir = std::string(SuiteDir) + m.dir;
        makeDir(r, dir);
        if (*m.binary)
            makeDir(r, dir + "\\data");
        if (*m.binary && fs::exists(o.binDir / m.binary))
            copyInto(r, o.binDir / m.binary, host(dir), m.binary);
    }
    makeDir(r, std::string(SuiteDir) + "QUIB");
    if (fs::exists(o.binDir / "quib"))
        copyInto(r, o.binDir / "quib", host(std::string(SuiteDir) + "QUIB"), "quib");
    // The stand-alone preview the editors' Quib commands start; the options dialogs change it.
    writeDefault(r, DescentIni, "RAzuza", "Quib", std::string(SuiteDir) + "QUIB\\quib.exe");
}

// Data files each program reads from its data folder, and the suite's detection table.
void installResources(InstallResult& r, const InstallOptions& o)
{
    struct Item
    {
        const char* source;
        const char* targetDir;
    };
    const Item items[] = {
        {"ham.fmt", "RASQED32\\data"},
        {"ham.lst", "RASQED32\\data"},
        {"ham.dsc", "RASQED32\\data"},
        {"ham.prv", "RASQED32\\data"},
        {"textures.lst", "TRELLON32\\data"},
        {"textures.lst", "GLIMRA32\\data"},
        {"descent.det", "DDATA"},
        // The templates the first-run page copies into the user's template directory.
        {"templates/template.ini", "RASQED32\\data"},
        {"templates/emptyhxm.lib", "RASQED32\\data"},
        {"templates/emptyvhm.lib", "RASQED32\\data"},
        // The help assistant's sounds lie in the suite directory.
        {"sounds/plactive.wav", ""},
        {"sounds/plfound.wav", ""},
    };
    for (const auto& item : items) {
        const auto from = o.resources / item.source;
        if (fs::exists(from))
            copyInto(r, from, host(std::string(SuiteDir) + item.targetDir),
                     from.filename().string());
    }
    // The resource editor's help package and the model editor's manual, folders included.
    copyFolder(r, o.resources / "help", std::string(SuiteDir) + "RASQED32\\HELP");
    copyFolder(r, o.resources / "manual" / "trellon32",
               std::string(SuiteDir) + "TRELLON32\\MANUAL");
    // The empty model the resource editor's preview starts with is made by our own writer.
    const auto blank = host(std::string(SuiteDir) + "RASQED32\\data\\blank.pol");
    if (blank.empty() ||
        !platform::replaceHostFileAtomically(blank.string(), corvane::demo::blankPol())) {
        r.ok = false;
        r.messages.push_back("cannot write blank.pol");
    }
    // The version data files that a registered installation names.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(o.resources / "ddata", ec)) {
        if (entry.is_regular_file())
            copyInto(r, entry.path(), host(std::string(SuiteDir) + "DDATA"),
                     entry.path().filename().string());
    }
}

void installFonts(InstallResult& r, const InstallOptions& o)
{
    makeDir(r, platform::systemDir());
    makeDir(r, platform::fontsDir());
    for (const char* name : {"tahoma.ttf", "tahomabd.ttf"}) {
        const auto from = o.fontDir / name;
        if (!fs::exists(from)) {
            r.ok = false;
            r.messages.push_back("font file " + from.string() +
                                 " is missing (Debian package fonts-wine)");
            continue;
        }
        copyInto(r, from, host(platform::fontsDir()), name);
    }
}

void writeKobalIni(InstallResult& r)
{
    for (const auto& m : Modules) {
        if (*m.dir)
            writeDefault(r, KobalIni, "Moduls_Dirs", m.key, std::string(SuiteDir) + m.dir + "\\");
        if (*m.exe)
            writeDefault(r, KobalIni, "Moduls_EXEs", m.key, m.exe);
        writeDefault(r, KobalIni, "Moduls_Versions", m.key, m.version);
    }
}

// A generated file is written only when missing: a user's file of that name is never replaced.
void writeDemoFile(InstallResult& r, const std::string& windowsPath, const std::string& bytes)
{
    const auto p = host(windowsPath);
    if (p.empty()) {
        r.ok = false;
        r.messages.push_back("cannot place " + windowsPath);
        return;
    }
    if (fs::exists(p))
        return;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (!platform::replaceHostFileAtomically(p.string(), bytes)) {
        r.ok = false;
        r.messages.push_back("cannot write " + windowsPath);
    }
}

// A small made-up game installation (no game data): the main resource file, the game archive
// with the six palettes, the Groupa texture file, a demo mission archive and a demo model.
void installDemo(InstallResult& r)
{
    const std::string game = DemoGameDir;
    writeDemoFile(r, game + "DESCENT2.HAM", corvane::demo::demoHam());
    std::vector<corvane::demo::HogMember> hog;
    for (const auto& file : corvane::demo::demoPigAndPalettes()) {
        if (file.name.size() > 4 && file.name.substr(file.name.size() - 4) == ".256")
            hog.push_back({file.name, file.bytes});
        else
            writeDemoFile(r, game + file.name, file.bytes);
    }
    writeDemoFile(r, game + "DESCENT2.HOG", corvane::demo::makeHog(hog));
    writeDemoFile(r, game + "MISSIONS\\DEMO.HOG", corvane::demo::demoHog());
    writeDemoFile(r, std::string(SuiteDir) + "ELEMENTS\\ROBOT.POL", corvane::demo::demoRobotPol());
    writeDemoFile(r, game + corvane::verlot::DemoMarkerName,
                  std::string(corvane::verlot::DemoMarkerText));

    // A fresh register gets the demo as its current installation; once the register has been
    // used, what the user registered or deleted stays as it is.
    if (!hasKey(DescentIni, "Installed DescVersions", "Last")) {
        corvane::support::LibraryValues lib;
        lib.KobalDir = SuiteDir;
        if (corvane::verlot::registerInstallation(lib, game) <= 0) {
            r.ok = false;
            r.messages.push_back("the demo installation in " + game + " was not recognised");
        }
    }

    // The model preview takes its textures from the game directory's Groupa set.
    writeDefault(r, "quib.ini", "quib", "PigDir", game);
    writeDefault(r, "quib.ini", "quib", "UsePig", "4");
}

} // namespace

InstallResult installSandbox(const InstallOptions& o)
{
    InstallResult r;
    std::error_code ec;
    fs::create_directories(o.root, ec);
    if (!platform::ensureDriveMap()) {
        r.ok = false;
        r.messages.push_back("cannot write the drive map " + platform::driveMapFile().string());
        return r;
    }
    makeDir(r, "C:\\");
    // The exchange files between the programs lie at the root of drive C: nobody else may
    // plant or read them there.
    fs::permissions(host("C:\\"), fs::perms::owner_all, ec);
    if (ec) {
        r.ok = false;
        r.messages.push_back("cannot make drive C private");
    }
    makeDir(r, SuiteDir);
    makeDir(r, std::string(SuiteDir) + "DDATA");
    makeDir(r, std::string(SuiteDir) + "_Temp");
    writeDefault(r, "C:\\KOBAL.CFG", "Directories", "Kobal3", SuiteDir);
    writeKobalIni(r);
    installPrograms(r, o);
    installResources(r, o);
    installFonts(r, o);
    if (o.demo)
        installDemo(r);
    return r;
}

fs::path mainProgram(const fs::path& root)
{
    (void)root; // the platform layer reads the root from the environment
    for (const char* p : {"RASQED32\\rasqed32", "VERLOT32\\verlot32", "TRELLON32\\trellon32",
                          "GLIMRA32\\glimra32", "QUIB\\quib"}) {
        const auto path = host(std::string(SuiteDir) + p);
        if (!path.empty() && fs::exists(path))
            return path;
    }
    return {};
}

} // namespace corvane::install
