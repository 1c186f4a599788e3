// What kormil says about itself: the usage and the version line.
#ifndef KORMILAN_BATCH_USAGE_H
#define KORMILAN_BATCH_USAGE_H

#include <string>

// The version line: "Kormilan 6.0/1.8/10 19.12.2007".
std::string VersionLine();

// The usage: the command, every option, the formats and versions kormil
// knows, and an example. `brief`: the first two lines and where to find the
// rest.
std::string UsageText(bool brief);

#endif
