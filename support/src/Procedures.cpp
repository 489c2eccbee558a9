/*
 * Shared helpers for ini files, strings, Windows-style paths and binary files. The section readers
 * pass their lines through one common filter, so numbering, counting and listing agree on what an
 * entry is. A missing key, section or file comes back as empty text, zero or false. Binary files
 * keep their own offset, which seeking sets and reading and writing advance; the copying and
 * fixed-width helpers work from that offset.
 */
#include "corvane/support/Procedures.h"

#include "corvane/platform/Files.h"
#include "corvane/platform/Ini.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/TextCase.h"

#include <QVariant>

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvane::support {

namespace pf = corvane::platform;

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string iniPath(std::string_view dir, std::string_view file)
{
    return AddBackslash(dir) + std::string(file);
}

// Walks the entry lines of one section of a text; visit returns false to stop early.
template <typename Visit>
void forEachEntryIn(std::string_view text, std::string_view section, Visit visit)
{
    bool inSection = false;
    for (const auto& line : textLines(text)) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // The match is exact, case included. A section that occurs twice is visited both
            // times, since each header sets the flag anew.
            inSection = std::string_view(line).substr(1, line.size() - 2) == section;
            continue;
        }
        // Comment lines, blank lines and a bare "n/a" are not entries and take no number.
        if (inSection && !line.empty() && line.front() != ';' && IsFilled(line))
            if (!visit(line))
                return;
    }
}

// The same over the file dir\file.
template <typename Visit>
void forEachEntry(std::string_view dir, std::string_view file, std::string_view section,
                  Visit visit)
{
    // A missing or unreadable file visits nothing, which callers see as a section without entries.
    const std::string path = iniPath(dir, file);
    if (!FileExists(path))
        return;
    if (const auto bytes = pf::readWholeFile(path))
        forEachEntryIn(*bytes, section, visit);
}

} // namespace

// CR, LF and CR LF each end one line. "a\r\nb" gives "a" and "b"; a line end at the very end adds
// no empty line after it, while "a\n\n" gives "a" and an empty line.
std::vector<std::string> textLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string current;
    bool pending = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            pending = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending)
        lines.push_back(current);
    return lines;
}

// --- ini values -------------------------------------------------------------------------------

std::string ReadIni(std::string_view dir, std::string_view file, std::string_view section,
                    std::string_view key)
{
    // "$" stands for a key that was not found, so a missing key, an empty value and a stored "$"
    // all read as empty.
    std::string value = pf::getPrivateProfileString(section, key, "$", iniPath(dir, file), 512);
    if (value == "$")
        value.clear();
    return value;
}

void WriteIni(std::string_view dir, std::string_view file, std::string_view section,
              std::string_view key, std::string_view value)
{
    pf::writePrivateProfileString(section, key, value, iniPath(dir, file));
}

// n counts from 1. Zero, a negative n or one past the last entry gives an empty string.
std::string GetSectionEntry(std::string_view dir, std::string_view file, std::string_view section,
                            int n)
{
    std::string found;
    int counter = 0;
    forEachEntry(dir, file, section, [&](const std::string& line) {
        if (++counter == n) {
            found = line;
            return false;
        }
        return true;
    });
    return found;
}

// Works on text already in memory. Element 0 here is the entry that GetSectionEntry numbers 1.
std::vector<std::string> SectionEntries(std::string_view text, std::string_view section)
{
    std::vector<std::string> entries;
    forEachEntryIn(text, section, [&](const std::string& line) {
        entries.push_back(line);
        return true;
    });
    return entries;
}

// The result is also the highest n for which GetSectionEntry finds an entry.
int CountSectionEntries(std::string_view dir, std::string_view file, std::string_view section)
{
    int counter = 0;
    forEachEntry(dir, file, section, [&](const std::string&) {
        ++counter;
        return true;
    });
    return counter;
}

// --- texts ------------------------------------------------------------------------------------

namespace {
void trimChars(std::string& s, std::string_view chars)
{
    const auto first = s.find_first_not_of(chars);
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    // The tail goes first, so the index in first still points at the right character.
    s.erase(s.find_last_not_of(chars) + 1);
    s.erase(0, first);
}
} // namespace

void TrimAll(std::string& s)
{
    // The length is given because the literal holds a null, at which a view built from the pointer
    // alone would end. Tabs are kept.
    trimChars(s, std::string_view(" \0", 2));
}

void TrimAllBlanks(std::string& s)
{
    trimChars(s, " ");
}

// An n of zero or less changes nothing, and one at or past the length empties the string: "abcdef"
// cut by 2 leaves "cdef".
void CutLeft(std::string& s, int n)
{
    if (n <= 0)
        return;
    if (s.size() <= static_cast<std::size_t>(n))
        s.clear();
    else
        s.erase(0, static_cast<std::size_t>(n));
}

void CutRight(std::string& s, int n)
{
    if (n <= 0)
        return;
    if (s.size() <= static_cast<std::size_t>(n))
        s.clear();
    else
        s.erase(s.size() - static_cast<std::size_t>(n));
}

// Fields are numbered from 1 and cleared first, so s must not view one of them. Fields that the
// list does not reach stay empty.
void SplitList(std::string_view s, FieldList& fields)
{
    for (int i = 1; i <= FieldList::Count; ++i)
        fields[i].clear();
    if (s.empty())
        return;
    int taken = 0;
    std::size_t comma;
    // Stops one short of the field count, so the last field takes the whole rest, further commas
    // included. With three fields, "a,b,c,d" would give "a", "b" and "c,d".
    while (taken < FieldList::Count - 1 && (comma = s.find(',')) != std::string_view::npos) {
        fields[++taken] = std::string(s.substr(0, comma));
        s.remove_prefix(comma + 1);
    }
    fields[++taken] = std::string(s);
    for (int i = 1; i <= taken; ++i)
        TrimAll(fields[i]);
}

// Gives a position counted from 1, with 0 for not found: "b" within "abc" is 2. An empty search
// text is found at 1, except within an empty text, which gives 0.
int FindText(std::string_view find, std::string_view within)
{
    if (within.empty())
        return 0;
    const auto pos = within.find(find);
    return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

// Spaces and nulls at the ends do not count. Only the lower-case "n/a" means unfilled; "N/A"
// passes as a value.
bool IsFilled(std::string_view s)
{
    std::string t(s);
    TrimAll(t);
    return !t.empty() && t != "n/a";
}

std::string UpperLetters(std::string_view s)
{
    return platform::asciiUppered(s);
}

std::string LowerLetters(std::string_view s)
{
    return platform::asciiLowered(s);
}

bool ReplaceFirst(std::string& s, std::string_view find, std::string_view replacement)
{
    // An empty search text would match at position 0 and insert the replacement there.
    if (find.empty())
        return false;
    const auto pos = s.find(find);
    if (pos == std::string::npos)
        return false;
    s.replace(pos, find.size(), replacement);
    return true;
}

std::string FormatValue(double x)
{
    // Formatted without the user's number settings, so the point is "." whatever the locale.
    char buffer[400];
    // Three decimals, so 1.5 becomes "1.500". The longest finite double needs 314 characters
    // (sign, 309 digits, point, three decimals), which the buffer holds.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 3);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    // A small negative such as -0.0001 rounds to zero but keeps its sign.
    if (text == "-0.000")
        text = "0.000";
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

std::int16_t BoolToBit(std::int16_t v)
{
    return v != 0 ? 1 : 0;
}

void IncVariant(QVariant& v)
{
    // As VB adds 1 to a Variant: Empty counts as 0, True as -1, numeric text as its number; an
    // integer that would overflow goes on as a double. Anything else is left alone.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        v = QVariant(1);
        return;
    case QMetaType::Bool:
        // True is -1 and becomes 0, False is 0 and becomes 1; the result is an int, no longer a
        // Bool.
        v = QVariant(v.toBool() ? 0 : 1);
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const long long n = v.toLongLong();
        // 2147483647 has no int successor, so it becomes the double 2147483648.0, and larger
        // values go on as doubles too.
        if (n < std::numeric_limits<int>::max())
            v = QVariant(static_cast<int>(n + 1));
        else
            v = QVariant(static_cast<double>(n) + 1.0);
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        v = QVariant(v.toDouble() + 1.0);
        return;
    case QMetaType::QString: {
        bool ok = false;
        // Numeric text turns into a double, "7" into 8.0; other text stays as it was.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            v = QVariant(d + 1.0);
        return;
    }
    default:
        return;
    }
}

// --- paths and names --------------------------------------------------------------------------

std::string AddBackslash(std::string_view path)
{
    // Paths under three characters come back unchanged, so an empty directory stays empty instead
    // of turning into a root.
    if (path.size() < 3)
        return std::string(path);
    // The separator follows the path's style: "C:\a" gets a backslash, "/tmp/a" a slash.
    const bool slash = path.front() == '/' || path.find("//") != std::string_view::npos;
    std::string out(path);
    if (!isSeparator(out.back()))
        out += slash ? '/' : '\\';
    return out;
}

// Differs from AddBackslash in one point: a leading "/" alone does not select the slash, only a
// "//" somewhere in the path does.
std::string AddBackslashOld(std::string_view path)
{
    if (path.size() < 3)
        return std::string(path);
    const bool slash = path.find("//") != std::string_view::npos;
    std::string out(path);
    if (!isSeparator(out.back()))
        out += slash ? '/' : '\\';
    return out;
}

// Takes off one separator at most, so "C:\a\" becomes "C:\a". Paths under three characters are
// kept, which leaves "/" whole.
std::string RemoveBackslash(std::string_view path)
{
    if (path.size() >= 3 && isSeparator(path.back()))
        path.remove_suffix(1);
    return std::string(path);
}

// The separator stays with dir, so dir + name is the path again. Path must not view dir or name,
// as dir is assigned before name is cut out.
void SplitPath(std::string_view path, std::string& dir, std::string& name)
{
    const auto pos = path.find_last_of("/\\");
    if (pos == std::string_view::npos) {
        dir.clear();
        name = std::string(path);
        return;
    }
    dir = std::string(path.substr(0, pos + 1));
    name = std::string(path.substr(pos + 1));
}

// Splits at the last dot and drops it: "a.tar.gz" gives "a.tar" and "gz".
void SplitExtension(std::string_view path, std::string& base, std::string& ext)
{
    const auto pos = path.rfind('.');
    if (pos == std::string_view::npos) {
        base = std::string(path);
        ext.clear();
        return;
    }
    base = std::string(path.substr(0, pos));
    ext = std::string(path.substr(pos + 1));
}

// ext comes without its dot. "a.txt" with "bak" gives "a.bak", and a path without a dot has the
// extension appended.
std::string ChangeExtension(std::string_view path, std::string_view ext)
{
    if (path.find('.') == std::string_view::npos)
        return std::string(path) + "." + std::string(ext);
    std::string base, old;
    SplitExtension(path, base, old);
    return base + "." + std::string(ext);
}

// Dots are refused as well, so this accepts a bare name without an extension.
bool IsValidName(std::string_view name)
{
    return !name.empty() && name.find_first_of(" :/\\?.*") == std::string_view::npos;
}

// The first colon must be at index 1 and the first backslash at index 2: "C:\x" passes, "C:/x"
// does not. Whether the path exists is not tested.
bool IsValidPath(std::string_view path)
{
    return !path.empty() && path.find(':') == 1 && path.find('\\') == 2 &&
           path.find('?') == std::string_view::npos;
}

bool MakePath(std::string_view dir)
{
    // Every level below the drive ("X:\" is never created); failures show in the test below.
    for (std::size_t i = 3; i + 1 < dir.size(); ++i)
        if (dir[i] == '\\')
            pf::createDirectory(dir.substr(0, i));
    // The loop stops at the parents: for "C:\a\b" it creates "C:\a", and this call the full path.
    pf::createDirectory(dir);

    // Writing a value and reading it back shows that the directory exists and takes files,
    // whichever call created it.
    WriteIni(dir, "test.ini", "Test", "Test", "Test");
    bool ok = ReadIni(dir, "test.ini", "Test", "Test") == "Test";

    // A test file that cannot be removed must not loop for ever; it leaves the directory unfit.
    const std::string testFile = iniPath(dir, "test.ini");
    constexpr int Attempts = 10;
    int attempt = 0;
    while (FileExists(testFile)) {
        // Ten deletions are tried; a file still there at the eleventh check ends the loop.
        if (++attempt > Attempts) {
            ok = false;
            break;
        }
        pf::deleteFile(testFile);
    }
    return ok;
}

// --- files ------------------------------------------------------------------------------------

bool FileExists(std::string_view path)
{
    // An unfilled path never reaches the listing. Wildcards are allowed, and directories, hidden
    // files and system files do not count as existing.
    if (!IsFilled(path))
        return false;
    for (const auto& e : pf::listMatching(path))
        if (!e.attributes.directory && !e.attributes.hidden && !e.attributes.system)
            return true;
    return false;
}

void KillIfExists(std::string_view path)
{
    if (!FileExists(path))
        return;
    if (path.find_first_of("*?") == std::string_view::npos) {
        pf::deleteFile(path);
        return;
    }
    // With wildcards every visible plain file that matches goes, as Kill does.
    std::string dir, name;
    // dir keeps its trailing separator, so it can be joined directly with each listed name.
    SplitPath(path, dir, name);
    for (const auto& e : pf::listMatching(path))
        if (!e.attributes.directory && !e.attributes.hidden && !e.attributes.system)
            pf::deleteFile(dir + e.name);
}

BinaryFile::~BinaryFile()
{
    close();
}

// Closes the file held before, even if the new one then fails to open; after a failure the object
// is closed.
bool BinaryFile::open(std::string_view windowsPath, Mode mode)
{
    close();
    const auto host = pf::toHostPath(windowsPath);
    if (!host)
        return false;
    int flags = O_RDONLY;
    const char* how = "rb";
    if (mode == Mode::Create) {
        flags = O_RDWR | O_CREAT | O_TRUNC;
        how = "w+b";
    } else if (mode == Mode::ReadWrite) {
        flags = O_RDWR | O_CREAT;
        // fdopen neither creates nor truncates, so a missing file comes from O_CREAT and existing
        // content survives this mode.
        how = "r+b";
    }
    // Only plain files: a pipe or device in place of the file would block at open or never end.
    // The plain-file test comes before truncation, so nothing else is emptied either.
    const int fd = ::open(host->c_str(), (flags & ~O_TRUNC) | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    // Order matters: the type is checked before ftruncate empties anything. Non-blocking mode
    // served only the open and is switched off again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    file_ = ::fdopen(fd, how);
    // Once fdopen succeeds the stream owns the descriptor and fclose releases it; only on failure
    // is it closed here.
    if (!file_)
        ::close(fd);
    pos_ = 0;
    return file_ != nullptr;
}

void BinaryFile::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    pos_ = 0;
}

std::int64_t BinaryFile::length() const
{
    if (!file_)
        return 0;
    // Flushed so that buffered bytes count; the stream's place is then restored after the jump to
    // the end.
    std::fflush(file_);
    const long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    const long end = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return end < 0 ? 0 : end;
}

void BinaryFile::seek(std::int64_t offset)
{
    // Only records the offset, with negative values taken as 0; the stream itself moves at the
    // next read or write.
    pos_ = std::max<std::int64_t>(0, offset);
}

std::string BinaryFile::read(std::int64_t n)
{
    std::string out;
    if (!file_ || n <= 0)
        return out;
    if (fseeko(file_, static_cast<off_t>(pos_), SEEK_SET) == 0) {
        out.resize(static_cast<std::size_t>(n));
        // Cut to the bytes that arrived, so a read near the end returns fewer than n.
        out.resize(std::fread(out.data(), 1, out.size(), file_));
    }
    // Advances by the full n even after a short read: asking for 10 with 4 left returns 4 bytes
    // and moves on by 10.
    pos_ += n;
    return out;
}

bool BinaryFile::write(std::string_view bytes)
{
    if (!file_)
        return false;
    // Besides placing the write, this seek is what C requires between reading and writing on one
    // stream.
    if (fseeko(file_, static_cast<off_t>(pos_), SEEK_SET) != 0)
        return false;
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
    pos_ += static_cast<std::int64_t>(written);
    // True only if every byte was taken and the flush succeeded; pos_ has moved by what was taken
    // either way.
    return written == bytes.size() && std::fflush(file_) == 0;
}

void CopyBytes(BinaryFile& source, BinaryFile& target, std::int32_t count)
{
    if (count < 1)
        return;
    constexpr std::int64_t Block = 32768;
    // Counted by what is left, not by the source position, so a short source cannot loop.
    std::int64_t left = count;
    // A count of 70000 copies two blocks of 32768 here and the remaining 4464 below. Both files go
    // on from their current offsets.
    while (left > Block) {
        if (!target.write(source.read(Block)))
            return;
        left -= Block;
    }
    target.write(source.read(left));
}

void SeekTo(BinaryFile& file, std::int32_t offset)
{
    file.seek(offset);
}

std::int32_t GetPos(const BinaryFile& file)
{
    // Offsets past the 32-bit range are reported as 2147483647 instead of wrapping.
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(file.position(), std::numeric_limits<std::int32_t>::max()));
}

// Consumes n bytes whatever the text length and keeps what comes before the first null; without a
// null the whole field is the text.
void GetFixed(BinaryFile& file, std::string& s, int n)
{
    const std::string bytes = file.read(std::max(n, 0));
    s = bytes.substr(0, bytes.find('\0'));
}

void PutFixed(BinaryFile& file, std::string_view s, int n)
{
    if (n <= 0)
        return;
    // Writes exactly n bytes: longer text is cut, shorter text padded with nulls, so "abc" in 5
    // gets two. Text that fills the field has no null, which GetFixed accepts.
    std::string field(s.substr(0, static_cast<std::size_t>(n)));
    field.resize(static_cast<std::size_t>(n), '\0');
    file.write(field);
}

// --- system folders ---------------------------------------------------------------------------

std::string GetWindowsDir()
{
    // Longer paths are cut to 511 characters.
    return pf::windowsDir().substr(0, 511);
}

std::string GetSystemDir()
{
    return pf::systemDir().substr(0, 511);
}

std::string GetSpecialFolder(std::int32_t folder)
{
    return pf::specialFolder(folder);
}

} // namespace corvane::support
