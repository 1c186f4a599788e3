// The grouper's two dictionaries.
//
// Both are text files of lines ending in LF or CR LF. A line that is empty,
// holds only blanks or tabs, or begins with "#" is skipped. A line "[NNNNN]"
// (five digits) opens the section of that version code; every other line is
// a record of "|"-separated fields, each field, the last included, followed
// by "|", and belongs to the section above it. A section may be opened more
// than once; its records add up.
//
// Input dictionary records (codes are compared exactly, byte for byte):
//   DX|code|mdc|drg|sex|        principal diagnosis (code 1-5 bytes): its MDC
//                               (1-3 bytes), its DRG (1-3 digits) and the one
//                               sex it is restricted to (one byte, or empty)
//   PR|code|mdc|drg|precedence| procedure (1-4 bytes) making a case of that MDC
//                               ("*": any MDC) surgical with that DRG; the
//                               lowest precedence (1-4 digits) wins
//   CC|code|level|              severity level (one byte) of a secondary
//                               diagnosis (1-5 bytes)
//   FLAG|code|flag|             flag (one byte) of a procedure (1-4 bytes)
//   SPLIT|drg|level|drg|        a case of the first DRG whose highest severity
//                               is at least the level goes to the second DRG
//   SEX|value|                  an accepted sex (one byte)
//   ERROR|kind|drg|             DRG of a case that cannot be grouped; kind
//                               PDX (no valid principal diagnosis), SEX (bad
//                               sex) or DATE (bad dates or age)
// Each version needs all three ERROR kinds and at least one SEX record.
//
// Output dictionary records:
//   DRG|drg|label|              a DRG the grouper may assign, with its label;
//                               every DRG the input dictionary names for a
//                               version must be listed for that version
//
// Codes, MDCs and one-byte values hold no byte of code 32 or below. A key
// given twice within a version is an error.
#ifndef KORMILAN_GROUPER_DICTIONARY_H
#define KORMILAN_GROUPER_DICTIONARY_H

#include <string>
#include <string_view>

#include "grouper/grouper_tables.h"

// Loads the tables of `versionCode` from the two dictionary files. Throws
// TGrouperError naming the file, and the line where there is one, for a
// dictionary that is missing or malformed, a version code that either
// dictionary has no section for, or a DRG of the input dictionary that the
// output dictionary does not list.
TGrouperTables LoadGrouperTables(const std::string& inputFile, const std::string& outputFile,
                                 std::string_view versionCode);

// As LoadGrouperTables, with the dictionaries' texts given; the names are
// used in messages only.
TGrouperTables ParseGrouperTables(const std::string& inputName, std::string_view inputText,
                                  const std::string& outputName, std::string_view outputText,
                                  std::string_view versionCode);

#endif
