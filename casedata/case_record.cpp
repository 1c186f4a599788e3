#include "casedata/case_record.h"

#include "batch/kormilator.h"

void ResetCase(TCaseRecord& c, const TResetValues& v) {
  c = TCaseRecord();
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
