#pragma once
// The numbers the suite reads from texts of ini files, data files and boxes. Each reading is a
// rule of its own, and a caller picks the one whose result it needs:
//   leadingInteger  - the whole number a text begins with, whatever follows; never fails.
//   wholeNumber     - the text is a whole number and nothing else; fails otherwise.
//   roundedInt16    - the decimal number a text begins with, rounded to a 16-bit whole number.
// None depends on the locale: a stored "2.5" is two and a half on every system. (The polygon-model
// editor's LeadingNumber reads its boxes by a fourth rule: blanks anywhere, a fraction kept.)
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane::support {

// The whole number a text begins with, as ini values and stored settings are read ("12",
// " -3", "7abc"): blanks and NUL characters before it skipped, an optional sign, the digits up to
// the first other character; 0 when there are none. Saturated at the Int32 range.
std::int32_t leadingInteger(std::string_view text);

// A text that is a non-negative whole decimal number and nothing else, blanks and NUL characters
// around it allowed (sizes in data files, entry numbers of the register); nullopt for a sign, any
// other character, no digits, or a value past the Int32 range.
std::optional<std::int32_t> wholeNumber(std::string_view text);

// The decimal number a text begins with (blanks before it skipped, an optional sign, digits with
// an optional "." fraction and exponent), rounded half to even as VB rounds into an Integer;
// nullopt when there is none or it is past the 16-bit range.
std::optional<std::int16_t> roundedInt16(std::string_view text);

} // namespace corvane::support
