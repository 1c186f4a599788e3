// The grouper input file of the case files: one grouper input record per
// line of the SPG input file.
#ifndef KORMILAN_CASEDATA_GROUPER_INPUT_H
#define KORMILAN_CASEDATA_GROUPER_INPUT_H

#include "common/progress_feed.h"
#include "common/run_settings.h"

// Writes the run's grouper input file from its SPG input file: the k-th
// record belongs to the k-th line, and an empty file still gives one record,
// built from an empty case. A file that cannot be opened or created ends the
// run (TProgramExit{1}) after its message; a failure while writing throws
// and leaves no grouper input file. `feed`, when given, hears the records
// written (stage "grouper input").
void WriteGrouperInput(const TRunSettings& s, TProgressFeed* feed = nullptr);

#endif
