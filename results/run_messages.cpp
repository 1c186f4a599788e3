/*
 * Puts together the texts that name where a result run stopped or what a grouper result file held;
 * nothing is printed or thrown here.
 */
#include "results/run_messages.h"

#include "common/number_format.h"

std::string StoppedAt(std::int64_t record, std::string_view caseId, std::string_view reason) {
  std::string m = "result run stopped at record " + FormatInteger(record) + " (case id \"";
  m.append(caseId);
  m += "\"): ";
  m.append(reason);
  return m;
}

std::string RecordCount(std::int64_t whole, std::size_t trailing) {
  std::string m = FormatInteger(whole) + (whole == 1 ? " whole record" : " whole records");
  // The remainder shows only when there is one: 1 and 7 give "1 whole record and a trailing piece
  // of 7 bytes".
  if (trailing > 0)
    m += " and a trailing piece of " + FormatInteger(std::int64_t(trailing)) + " bytes";
  return m;
}

std::string NotTheCasesRecord(const TSlotMismatch& m) {
  return "the grouper result record belongs to another case: its " +
         std::string(m.Diagnosis ? "diagnosis " : "procedure ") + FormatInteger(m.Slot) + " is \"" +
         m.Echoed + "\", the case's is \"" + m.Sent + "\"";
}
