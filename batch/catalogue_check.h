// The catalogue must hold the versions a run uses: a version without group
// rows would give every case no cost weight, and list-driven rules without
// their lists would quietly keep the grouper's DRG.
#ifndef KORMILAN_BATCH_CATALOGUE_CHECK_H
#define KORMILAN_BATCH_CATALOGUE_CHECK_H

#include <string_view>

#include "common/auto_list.h"
#include "common/run_settings.h"
#include "lookup/index_reader.h"

// Throws TProgramExit{1} when drg.inx (`indexes.Drg`) holds no group row of
// cost-weight version `cwVersion`, naming the version, `origin` (where the
// run took it from) and the versions drg.inx holds; or when the rules of
// that version with `grouperVersion` read lists from dom.inx and dom.inx
// holds no row of the version. An index that is not open is not looked at.
void CheckCatalogueHolds(TIndexHandles indexes, std::string_view cwVersion,
                         std::string_view grouperVersion, std::string_view origin);

// The same for the versions of run `s`: those of its command line, and in
// auto mode those of every row of `autoList`.
void CheckCatalogueOfRun(TIndexHandles indexes, const TRunSettings& s, const TAutoList& autoList);

#endif
