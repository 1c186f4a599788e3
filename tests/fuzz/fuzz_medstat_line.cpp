// The MEDSTAT-family single-case line on any bytes: the fields land in the
// case record cut to their widths, the diagnoses that take turns as
// principal diagnosis are counted as documented, and ConvertMedstat writes
// one grouper input record per turn (one when none takes a turn), each
// 390 bytes ending in CR LF, differing only in the rotated diagnosis slots,
// each with diagnosis k + 1 first and each accepted by the echo check of the
// result run for its turn. The facility line keeps its first three fields.
//
// Input: byte 0 chooses the layout variant "1.7" (bit 0) and whether the
// line is given as "-indata" (bit 1) or as the first line of the input file;
// the rest is the text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "casedata/case_line.h"
#include "casedata/grouper_record.h"
#include "casedata/medstat_input.h"
#include "common/auto_list.h"
#include "common/errors.h"
#include "common/grouper_records.h"
#include "common/number_format.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace grouper_records;

// The "|"-separated fields of a line; a field it lacks is empty.
struct TFields {
  std::vector<std::string_view> Items;
  explicit TFields(std::string_view line) {
    for (;;) {
      const std::size_t bar = line.find('|');
      Items.push_back(line.substr(0, bar));
      if (bar == std::string_view::npos) break;
      line.remove_prefix(bar + 1);
    }
  }
  std::string_view operator[](std::size_t i) const {
    return i < Items.size() ? Items[i] : std::string_view();
  }
};

// Whether `field` holds `text` cut to the field's width.
template <typename Field>
bool Holds(const Field& field, std::string_view text) {
  return field == text.substr(0, Field::MaxLength);
}

std::string Echo(const TCaseRecord& c) {
  std::string echo;
  AppendCaseEcho(c, echo);
  return echo;
}

// Checks the fields of a case read from `line`.
void CheckFields(const TCaseRecord& c, std::string_view line, bool variant17) {
  const TFields f(line);
  Check(Holds(c.CaseId, f[0]) && Holds(c.CodingVariant, f[1]) && Holds(c.BirthDate, f[3]) &&
            Holds(c.AdmissionDateTime, f[4]),
        "the first fields");
  Check(c.RecordStatus == "A", "record status A");
  const std::size_t o = variant17 ? 6 : 5;  // the admission type
  if (variant17) Check(Holds(c.AdmissionItem1, f[5]), "admission item 1 of variant 1.7");
  Check(Holds(c.StayItem1, f[o + 2]) && Holds(c.LeaveHours, f[o + 3]) &&
            Holds(c.DischargeDateTime, f[o + 4]),
        "the stay fields");
  if (c.CodingVariant == "P") {
    Check(c.Sex == "1" || c.Sex == "2" || c.Sex == "9", "a P case's sex is mapped");
  } else {
    std::string type(f[o].substr(0, c.AdmissionType.MaxLength));
    if (!f[o + 1].empty()) type += "^" + std::string(f[o + 1]);
    Check(Holds(c.Sex, f[2]) && Holds(c.AdmissionType, type) && Holds(c.DischargeItem1, f[o + 5]) &&
              Holds(c.DischargeItem2, f[o + 6]) && Holds(c.DischargeItem3, f[o + 7]),
          "the coded fields as they stand");
  }
  for (int k = 1; k <= kDiagnosisCount; ++k)
    Check(c.Diagnosis[k] == f[o + 7 + k].substr(0, kMedstatDiagnosisWidth),
          "five-character diagnoses");
  for (int k = 1; k <= kProcedureCount; ++k)
    Check(Holds(c.Procedure[k], f[o + 37 + k]), "the procedures");
  Check(Holds(c.AdmissionWeight, f[o + 68]), "the admission weight");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool variant17 = (data[0] & 1) != 0;
  const std::string_view variant = variant17 ? kMedstatVariant17 : "";
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const TFacilityLine facility = ReadFacilityLine(text);
  const TFields ff(text);
  Check(facility.Group == ff[0] && facility.Date == ff[2] &&
            facility.LosDays == ParseInteger(ff[1]).value_or(0),
        "the facility line's fields");

  // The case line as the run takes it: "-indata" whole, or the first line
  // of the input file that holds more than blanks and tabs (a Ctrl-Z ending
  // the file dropped).
  TRunSettings s;
  s.Files.In = ScratchDir() + "case.txt";
  s.Files.GrouperIn = ScratchDir() + "case.gri";
  std::string_view line = text;
  if (data[0] & 2) {
    s.HasInData = true;
    s.InData = text;
  } else {
    WriteBytes(s.Files.In, text);
    std::string_view rest = text;
    line = {};
    while (!rest.empty()) {
      const std::size_t lf = rest.find('\n');
      std::string_view l = rest.substr(0, lf);
      const bool last = lf == std::string_view::npos || lf + 1 == rest.size();
      rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
      if (lf != std::string_view::npos && l.ends_with('\r')) l.remove_suffix(1);
      if (last && l.ends_with('\x1A')) l.remove_suffix(1);
      if (l.find_first_not_of(" \t") != std::string_view::npos) {
        line = l;
        break;
      }
    }
  }

  const TRunVersions start{"cw", "grouper", "start", "1.0"};
  static TCaseRecord direct, c;
  ResetCase(direct, start);
  ReadMedstatLine(direct, line, variant);
  CheckFields(direct, line, variant17);
  const int n = CountRotatedDiagnoses(direct);
  Check(n >= 0 && n <= kDiagnosisCount, "rotations 0 to 30");
  for (int k = std::max(n, 1); k <= kDiagnosisCount; ++k)
    Check((direct.Diagnosis[k].View() > "A") == (k == n), "n: the last diagnosis after \"A\"");

  // The discharge years up to 2006 and those of 2007 to 2100 have rows.
  TAutoList autoList;
  autoList.Count = 2;
  autoList.Entries[0] = {0, 2006, "5.1", "1.7", "early"};
  autoList.Entries[1] = {2007, 2100, "6.0", "1.8", "late"};
  ResetCase(c, start);
  TRunVersions versions = start;
  try {
    ConvertMedstat(s, autoList, variant, c, versions);
  } catch (const TKormilError& e) {
    const std::string what = e.what();
    Check(!s.HasInData && line.find('\r') != std::string_view::npos &&
              what.starts_with(s.Files.In + " line "),
          "only a CR without LF is refused, named by file and line");
    return 0;
  }
  if (line.empty()) {
    Check(versions.AutoListLabel == "start", "an empty line leaves the versions alone");
  } else {
    PadAdmissionWeight(direct);
    Check(Echo(c) == Echo(direct), "the case converted is the case of the line");
    const std::int32_t discharge =
        ParseInteger(c.DischargeDateTime.View().substr(0, 4)).value_or(9999);
    const std::string_view label = discharge <= 2006 ? "early" : discharge <= 2100 ? "late" : "";
    Check(versions.AutoListLabel == label, "versions by the discharge year");
  }

  // One record per turn, or one for a case without turns.
  const std::string gri = ReadBytes(s.Files.GrouperIn);
  const std::size_t records = n > 0 ? std::size_t(n) : 1;
  Check(gri.size() == records * kInputSize, "one grouper input record per turn");
  const std::size_t rotatedFrom = kDiagnoses.Offset(1);
  const std::size_t rotatedEnd = kDiagnoses.Offset(n + 1);
  char record[kRecordBufferPositions];
  for (std::size_t k = 0; k < records; ++k) {
    const std::string_view r = std::string_view(gri).substr(k * kInputSize, kInputSize);
    Check(r.ends_with("\r\n"), "a record ends in CR LF");
    Check(r.substr(0, rotatedFrom) == gri.substr(0, rotatedFrom) &&
              r.substr(rotatedEnd) ==
                  std::string_view(gri).substr(rotatedEnd, kInputSize - rotatedEnd),
          "records differ only in the rotated slots");
    std::copy(r.begin(), r.end(), record);
    if (n > 0) {
      std::string first(c.Diagnosis[int(k) + 1].View());
      first.resize(kDiagnoses.First.Width, ' ');
      Check(r.substr(rotatedFrom, first.size()) == first, "diagnosis k + 1 first in record k + 1");
    }
    Check(!CompareEchoedSlots(c, grouper_records::TResultRecord(record, kResultSize), n, int(k))
               .Found,
          "the record's own echo is accepted");
  }
  return 0;
}
