// "kormil.ini": Windows INI semantics through inih.
#ifndef KORMILAN_BATCH_SETTINGS_H
#define KORMILAN_BATCH_SETTINGS_H

#include <string>

// The value of `key` in `section` of the INI file `file`; section and key
// names are matched without regard to case. A missing file, section or key
// gives `fallback`. A line too long for the INI reader, or a line end of a
// lone CR, throws TKormilError naming the file and line.
std::string ReadIniText(const std::string& file, const std::string& section,
                        const std::string& key, const std::string& fallback);

#endif
