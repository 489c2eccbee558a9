#pragma once
// The support library's procedures as the installation manager calls them, gathered in one place
// so that the register and the windows name each of them once.
#include <array>
#include <functional>
#include <string>

class QWidget;

namespace corvane::verlot::suite {

std::string ReadIni(const std::string& dir, const std::string& file, const std::string& section,
                    const std::string& key);
void WriteIni(const std::string& dir, const std::string& file, const std::string& section,
              const std::string& key, const std::string& value);
int CountSectionEntries(const std::string& dir, const std::string& file,
                        const std::string& section);
std::string GetSectionEntry(const std::string& dir, const std::string& file,
                            const std::string& section, int n);
std::array<std::string, 16> SplitList(const std::string& s);
bool IsFilled(const std::string& s);
std::string UpperLetters(const std::string& s);
std::string AddBackslash(const std::string& path);
std::string RemoveBackslash(const std::string& path);
bool FileExists(const std::string& path);

void InitKobal();
void ShowError(const std::string& code, const std::string& header, const std::string& message);
[[noreturn]] void FatalError(const std::string& code, const std::string& header,
                             const std::string& message);
void ApplyFont(QWidget* window);

} // namespace corvane::verlot::suite
