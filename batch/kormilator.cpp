/*
 * Holds the directory, index handles and versions of a run. The constructor does not throw on an
 * index that fails to open: it keeps handle 0, which CheckIndexes later turns into an error.
 */
#include "batch/kormilator.h"

#include <cstring>

#include "common/errors.h"
#include "common/progress_line.h"
#include "common/file_tool.h"
#include "lookup/lookup.h"
#include "results/run_summary.h"

TKormilator::TKormilator(std::string programDir) {
  ProgramDir = programDir.empty() ? ProgramDirectory() : std::move(programDir);
  // The file names are appended directly, so "/opt/k" must become "/opt/k/" to give
  // "/opt/k/drg.inx".
  if (ProgramDir.empty() || ProgramDir.back() != '/') ProgramDir += '/';
  std::memset(RecordBuffer, ' ', sizeof RecordBuffer);
  DrgIndex = ReadMPIndex_Open((ProgramDir + "drg.inx").c_str());
  DomIndex = ReadMPIndex_Open((ProgramDir + "dom.inx").c_str());
}

TKormilator::~TKormilator() {
  ReadMPIndex_Close(DrgIndex);
  ReadMPIndex_Close(DomIndex);
}

void TKormilator::CheckIndexes() const {
  if (DrgIndex == 0) throw TKormilError("Cannot open index file " + ProgramDir + "drg.inx");
  if (DomIndex == 0) throw TKormilError("Cannot open index file " + ProgramDir + "dom.inx");
}

void TKormilator::LoadAutoList() { ::LoadAutoList(ProgramDir + "auto.txt", AutoList); }

// LoadAutoList has to run first, since the row is looked up in AutoList.
void TKormilator::SelectVersionsByYear(std::string_view date) {
  const TVerList& e = FindVersionsByYear(AutoList, date);
  CwVersion = e.CwVersion;
  AutoListLabel = e.Label;
  GrouperVersion = e.GrouperVersion;
  RecordVersionSetting = "1.1";
}
