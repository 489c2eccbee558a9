#pragma once
// The library's plain procedures: ini values, section entries of data files, texts, paths and
// names, files, fixed-width fields of open binary files, and the system folders. They keep no
// state and raise nothing: failure shows in the result. Paths are Windows paths (C:\DATA\x.ini)
// that the platform layer resolves; every text comparison is exact.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class QVariant;

namespace corvane::support {

// --- ini values -------------------------------------------------------------------------------

// Value of key in section of dir\file (an empty dir: file is the whole path). A missing key and a
// stored "$" read as an empty text; at most 511 characters.
std::string ReadIni(std::string_view dir, std::string_view file, std::string_view section,
                    std::string_view key);
void WriteIni(std::string_view dir, std::string_view file, std::string_view section,
              std::string_view key, std::string_view value);

// Entry lines of one section of a plain text file laid out in sections (n counts from 1).
std::string GetSectionEntry(std::string_view dir, std::string_view file, std::string_view section,
                            int n);
int CountSectionEntries(std::string_view dir, std::string_view file, std::string_view section);
// The entry lines of one section of such a file's text, in order.
std::vector<std::string> SectionEntries(std::string_view text, std::string_view section);
// The lines of a text file as VB's Line Input gives them: CR, LF or CR LF end a line; a last line
// without an end counts.
std::vector<std::string> textLines(std::string_view bytes);

// --- texts ------------------------------------------------------------------------------------

void TrimAll(std::string& s);       // blanks and NUL characters off both ends
void TrimAllBlanks(std::string& s); // the polygon-model editor's older TrimAll: blanks only
void CutLeft(std::string& s, int n);
void CutRight(std::string& s, int n);

// Sixteen texts indexed 1 to 16.
class FieldList
{
public:
    std::string& operator[](int index) { return fields_.at(static_cast<std::size_t>(index - 1)); }
    const std::string& operator[](int index) const
    {
        return fields_.at(static_cast<std::size_t>(index - 1));
    }
    static constexpr int Count = 16;

private:
    std::array<std::string, Count> fields_;
};

void SplitList(std::string_view s, FieldList& fields);

int FindText(std::string_view find, std::string_view within); // 1-based, 0 when absent
bool IsFilled(std::string_view s);
std::string UpperLetters(std::string_view s);
std::string LowerLetters(std::string_view s);
bool ReplaceFirst(std::string& s, std::string_view find, std::string_view replacement);
std::string FormatValue(double x);
std::int16_t BoolToBit(std::int16_t v);
void IncVariant(QVariant& v);

// --- paths and names --------------------------------------------------------------------------

std::string AddBackslash(std::string_view path);
// The polygon-model editor's older AddBackslash: "/" only for paths that contain "//".
std::string AddBackslashOld(std::string_view path);
std::string RemoveBackslash(std::string_view path);
void SplitPath(std::string_view path, std::string& dir, std::string& name);
void SplitExtension(std::string_view path, std::string& base, std::string& ext);
std::string ChangeExtension(std::string_view path, std::string_view ext);
bool IsValidName(std::string_view name);
bool IsValidPath(std::string_view path);
bool MakePath(std::string_view dir);

// --- files ------------------------------------------------------------------------------------

bool FileExists(std::string_view path);
void KillIfExists(std::string_view path);

// An open binary file, the counterpart of a file number opened "for binary". Closed when
// destroyed. Reads past the end give no bytes; the position still moves as asked.
class BinaryFile
{
public:
    enum class Mode
    {
        Read,      // existing file, read only
        ReadWrite, // existing file, or a new one, read and write without truncating
        Create,    // a new, empty file, read and write
    };
    BinaryFile() = default;
    BinaryFile(std::string_view windowsPath, Mode mode) { open(windowsPath, mode); }
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool open(std::string_view windowsPath, Mode mode);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    std::int64_t length() const;

    std::int64_t position() const { return pos_; }
    void seek(std::int64_t offset);
    // Reads up to n bytes at the position; the position advances by n all the same.
    std::string read(std::int64_t n);
    // Writes at the position; false when not every byte was written.
    bool write(std::string_view bytes);

private:
    std::FILE* file_ = nullptr;
    std::int64_t pos_ = 0;
};

void CopyBytes(BinaryFile& source, BinaryFile& target, std::int32_t count);
void SeekTo(BinaryFile& file, std::int32_t offset);
std::int32_t GetPos(const BinaryFile& file);
void GetFixed(BinaryFile& file, std::string& s, int n);
void PutFixed(BinaryFile& file, std::string_view s, int n);

// --- system folders ---------------------------------------------------------------------------

std::string GetWindowsDir();
std::string GetSystemDir();
std::string GetSpecialFolder(std::int32_t folder);

} // namespace corvane::support
