// The command line of a Windows program: one text that the started program
// splits into its arguments again. Portable, so that both platforms test it.
//
// Thread safety: a plain function without state.
#ifndef KORMILAN_COMMON_WINDOWS_COMMAND_LINE_H
#define KORMILAN_COMMON_WINDOWS_COMMAND_LINE_H

#include <string>
#include <vector>

// The arguments `argv` joined by blanks, each written so that the C
// runtime's splitter (and CommandLineToArgvW) gives it back unchanged: as it
// stands when it holds no blank, tab, line end or double quote and is not
// empty; else in double quotes, with a double quote inside written \" and
// the backslashes before a double quote or before the closing quote
// doubled. Other backslashes stay as they are ("C:\dir\file").
//   C:\a b\g.exe | -i | x"y | d\ | e f\   (five arguments) give
//   "C:\a b\g.exe" -i "x\"y" d\ "e f\\"
std::string WindowsCommandLine(const std::vector<std::string>& argv);

#endif
