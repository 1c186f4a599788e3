/*
 * Stops a run whose cost-weight version the open indexes cannot serve. One entry point takes the
 * versions of the command line, the other those a single case got in auto mode, and both end in
 * the same test. That test looks for group rows first, and for lists only when the rule set is
 * list-driven.
 */
#include "batch/catalogue_check.h"

#include <string>
#include <vector>

#include "batch/input_formats.h"
#include "common/errors.h"
#include "common/text_helpers.h"
#include "spg/group_row.h"
#include "spg/version_profiles.h"

namespace {

std::string Joined(const std::vector<std::string>& texts) {
  const std::string joined = CommaJoined(texts);
  return joined.empty() ? "none" : joined;
}

}  // namespace

void CheckCatalogueHolds(TIndexHandles indexes, std::string_view cwVersion,
                         std::string_view grouperVersion, std::string_view origin) {
  // One closed index skips both tests, even if the other is open.
  if (indexes.Drg == 0 || indexes.Dom == 0) return;  // the run reports the index itself
  const std::string version(cwVersion);
  const std::vector<std::string> held = IndexKeyPrefixes(indexes.Drg, kGroupRowKeySeparator);
  if (!IndexHasKeyPrefix(indexes.Drg, GroupRowKeyPrefix(version)))
    throw TProgramExit{1, "the catalogue drg.inx holds no group rows of cost-weight version \"" +
                              version + "\" (" + std::string(origin) + "); it holds " +
                              Joined(held)};
  if (ChooseRuleSet(cwVersion, grouperVersion) != TRuleSetChoice::ListDriven) return;
  // The closing "_" ends the version: "cw3_1_" does not match a key that starts with "cw3_10_".
  if (IndexHasKeyPrefix(indexes.Dom, "cw" + version + "_")) return;
  // Only versions with group rows in drg.inx are tried, so the message never offers one that would
  // fail the first test.
  std::vector<std::string> withLists;
  for (const std::string& v : held)
    if (IndexHasKeyPrefix(indexes.Dom, "cw" + v + "_")) withLists.push_back(v);
  throw TProgramExit{1, "the catalogue dom.inx holds no lists of cost-weight version \"" + version +
                            "\", which its rules read (" + std::string(origin) +
                            "); it holds lists of " + Joined(withLists)};
}

void CheckCatalogueOfRun(TIndexHandles indexes, const TRunSettings& s) {
  const TInputFormat* format = FindInputFormat(s.InFormat);
  // An unknown format gives null and is still checked here.
  if (format && format->SingleCase) return;
  const TRunVersions& v = s.Versions;
  CheckCatalogueHolds(indexes, v.CwVersion, v.GrouperVersion,
                      v.CwVersion == "3_1" ? "the version when -cw names none" : "-cw");
}

void CheckCatalogueOfCase(TIndexHandles indexes, const TRunSettings& s, const TRunVersions& v) {
  if (!s.AutoMode || v.CwVersion.empty()) return;
  CheckCatalogueHolds(indexes, v.CwVersion, v.GrouperVersion,
                      "auto.txt, the row that the case's year selects");
}
