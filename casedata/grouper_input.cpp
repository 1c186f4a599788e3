// The grouper input file: one 390-byte record per line of the SPG input file.
#include <string_view>

#include "batch/kormilator.h"
#include "casedata/stage_files.h"
#include "common/file_tool.h"
#include "common/text_file.h"

void TKormilator::WriteGrouperInput() {
  Report(Visible, "Createing GrouperInputFile...");
  TLineReader in;
  if (!in.Open(SpgInFileName)) AbortStage(Visible, "Can not open inputfile: ", InFileName);
  // Creating the grouper input file over a file the run reads would destroy it.
  TLineWriter out;
  if (SameFile(GrouperInFileName, SpgInFileName) || SameFile(GrouperInFileName, InFileName) ||
      !out.Create(GrouperInFileName))
    AbortStage(Visible, "Can not write GrouperInputFile: ", GrouperInFileName);
  // The k-th record belongs to the k-th line; an empty file still gives one
  // record, built from an empty case.
  try {
    do {
      const std::string_view line = in.ReadLine();
      ClearRecordBuffer();
      ParseCaseLine(line);
      BuildGrouperRecord();
      out.WriteBytes(std::string_view(RecordBuffer, kGrouperInRecordSize));
    } while (!in.AtEnd());
    out.Close();
  } catch (...) {
    // No grouper input file with only some of the cases is left behind.
    out.Discard();
    throw;
  }
  in.Close();
}
