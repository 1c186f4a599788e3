/*
 * Turns SPG case lines into fixed-size grouper records, one per line and in file order. One case
 * record serves the whole run: ParseCaseLine resets or refills all its fields, so no value carries
 * over from the case before.
 */
#include "casedata/grouper_input.h"

#include <string_view>

#include "casedata/case_line.h"
#include "casedata/grouper_record.h"
#include "casedata/stage_files.h"
#include "common/file_tool.h"
#include "common/grouper_records.h"
#include "common/text_file.h"

void WriteGrouperInput(const TRunSettings& s, TProgressFeed* feed) {
  const TRunFiles& f = s.Files;
  Report(s.Visible, "Createing GrouperInputFile...");
  TLineReader in;
  if (!in.Open(f.SpgIn))
    AbortStage(s.Visible, "Can not open inputfile: ", f.In,
               CannotOpen(f.SpgIn == f.In ? "input file" : "SPG input file", f.SpgIn));
  TLineWriter out;
  if (!out.Create(f.GrouperIn))
    AbortStage(s.Visible, "Can not write GrouperInputFile: ", f.GrouperIn,
               CannotCreate("grouper input file", f.GrouperIn));
  TCaseRecord c;
  char record[kRecordBufferPositions];
  std::int64_t records = 0;
  if (feed) feed->Stage(kGrouperInputStage, 0);
  try {
    // The end is tested after the body, so even an empty file enters it once.
    do {
      const std::string_view line = in.ReadLine();
      CheckIsCaseLine(line, f.SpgIn, in.LineNumber());
      ParseCaseLine(c, s.Versions, line);
      BuildGrouperRecord(c, record);
      out.WriteBytes(std::string_view(record, grouper_records::kInputSize));
      // Counts only when there is a feed. With 2500 cases it hears 1024 and 2048 here, then 2500
      // after the loop.
      if (feed && ++records % 1024 == 0) feed->Done(records);
    } while (!in.AtEnd());
    // Closed inside the try, so that a failure here also discards the file.
    out.Close();
    if (feed) {
      feed->Done(records);
      feed->EndStage();
    }
  } catch (...) {
    // No grouper input file with only some of the cases is left behind.
    out.Discard();
    throw;
  }
  in.Close();
}
