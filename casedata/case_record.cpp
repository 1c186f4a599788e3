#include "casedata/case_record.h"

#include "casedata/case_line.h"

void ResetCase(TCaseRecord& c, const TRunVersions& v) {
  // Emptying a counted text only sets its length: clearing the ~220 fields
  // one by one writes a few hundred bytes instead of the record's ~5 KB.
  ForEachCaseLineField(c, [](auto& field) { field.Clear(); });
  ResetResultFields(c, v);
}

void ResetResultFields(TCaseRecord& c, const TRunVersions& v) {
  ForEachResultField(c, [](auto& field) { field.Clear(); });
  c.LosDaysNet2 = 0;
  c.LosDaysValue = 0;
  c.LosHoursValue = 0;
  c.GrossLosDaysValue = 0;
  c.GrossLosHoursValue = 0;
  c.LosMinutes = 0;
  c.ProgramName = kProgramName;
  c.ProgramVersion = kProgramVersion;
  c.GrouperVersionTag = v.GrouperVersion;
  c.CwVersionTag = v.CwVersion;
  c.CwVersionTag2 = v.CwVersion;
  c.RecordVersion = v.RecordVersion;
}
