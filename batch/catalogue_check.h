// The catalogue must hold the versions a run uses: a version without group
// rows would give every case no cost weight, and list-driven rules without
// their lists would quietly keep the grouper's DRG.
#ifndef KORMILAN_BATCH_CATALOGUE_CHECK_H
#define KORMILAN_BATCH_CATALOGUE_CHECK_H

#include <string_view>

#include "common/run_settings.h"
#include "lookup/index_reader.h"

// Throws TProgramExit{1} when drg.inx (`indexes.Drg`) holds no group row of
// cost-weight version `cwVersion`, naming the version, `origin` (where the
// run took it from) and the versions drg.inx holds; or when the rules of
// that version with `grouperVersion` read lists from dom.inx and dom.inx
// holds no row of the version. An index that is not open is not looked at.
void CheckCatalogueHolds(TIndexHandles indexes, std::string_view cwVersion,
                         std::string_view grouperVersion, std::string_view origin);

// The same for the versions of run `s` that are known before its stages:
// those of its command line, which the case files ("MS", "DRG") are grouped
// with. The single-case formats take theirs from the row of auto.txt that
// the case's year selects: CheckCatalogueOfCase checks them once the case
// is read. No other row of auto.txt is looked at.
void CheckCatalogueOfRun(TIndexHandles indexes, const TRunSettings& s);

// The versions `v` that a single case of run `s` took from auto.txt: checked
// in auto mode; without it the versions are empty and the grouper run
// refuses them.
void CheckCatalogueOfCase(TIndexHandles indexes, const TRunSettings& s, const TRunVersions& v);

#endif
