// The two file forms of a text module, piece by piece. The whole-file readers and writers
// (its_load_binary, its_save_binary, its_load_text, its_save_text) are declared in its.h.
//
// Stored form: the magic "ITS File" 1Ah 00h, the module name string, a signed 16-bit entry
// count, then per entry the key string and either the one line's string or the null
// string, the lines' strings and the null string. A string is a signed 16-bit length and
// that many bytes; -1 is the null string.
//
// Text form: "[NAME]", then lines KEY="text" or KEY="line 1","line 2" (continued over
// lines after a trailing comma), or KEY={ one item per line }.
#pragma once

#include <string>
#include <string_view>

#include "text/its.h"

namespace text {

inline constexpr char kItsMagic[10] = {'I', 'T', 'S', ' ', 'F', 'i', 'l', 'e', '\x1A', '\0'};
// Lines of the text form are read in pieces of at most this many characters.
inline constexpr size_t kItsTextLine = 159;

enum class ItsString { text, null, invalid };

// Reads one string: its text, the null string, or invalid (a negative length other
// than -1). A short read ends the program ("freadstring 1" / "freadstring 2").
ItsString freadstring(Box& box, BoxFile& file, std::string& out);
// Writes one string (null: the null string); a failed write ends the program.
void fwritestring(Box& box, const std::string* text, plat::DosStream& stream);
// Writes one entry of a module in the text form.
void its_save_text_element(Its& its, const ItsModule& module, int index, plat::DosStream& stream);

bool its_is_blank(char c);
void skip_blanks(std::string_view line, size_t& cursor);
// 0 and the identifier (a letter, then letters, digits or "_") after the blanks at the
// cursor, with the cursor behind it; -1 and an empty text when no letter follows.
int read_identifier(std::string_view line, size_t& cursor, std::string& out);

}  // namespace text
