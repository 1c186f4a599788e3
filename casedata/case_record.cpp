#include "casedata/case_record.h"

#include "batch/kormilator.h"

void ResetCase(TCaseRecord& c, const TResetValues& v) {
  // One copy of an empty record instead of building a new one each time.
  static const TCaseRecord kEmpty{};
  c = kEmpty;
  c.ProgramName = kProgramName;
  c.ProgramVersion = kProgramVersion;
  c.GrouperVersionTag = v.GrouperVersion;
  c.CwVersionTag = v.CwVersion;
  c.CwVersionTag2 = v.CwVersion;
  c.RecordVersion = v.RecordVersionSetting;
}

void TKormilator::ResetCase() {
  ::ResetCase(Case, TResetValues{GrouperVersion, CwVersion, RecordVersionSetting});
}
