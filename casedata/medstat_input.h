// The single-case lines of the MEDSTAT family: the case line that is grouped
// once per diagnosis that can stand first, and the facility line that names
// its group.
#ifndef KORMILAN_CASEDATA_MEDSTAT_INPUT_H
#define KORMILAN_CASEDATA_MEDSTAT_INPUT_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "casedata/case_record.h"
#include "common/auto_list.h"
#include "common/run_settings.h"
#include "common/text_file.h"

// The layout variant with AdmissionItem1 after the admission date; every
// later field sits one place further on.
inline constexpr std::string_view kMedstatVariant17 = "1.7";

// The width of a diagnosis in a MEDSTAT case.
constexpr int kMedstatDiagnosisWidth = 5;

// Stores the fields of a MEDSTAT case line in `c` (which the caller has
// reset), each cut to its field: CaseId, CodingVariant, Sex, BirthDate,
// AdmissionDateTime, [AdmissionItem1 when `variant` is "1.7"],
// AdmissionType, its addition (a non-empty one makes AdmissionType
// type "^" addition, cut to 10), StayItem1, LeaveHours, DischargeDateTime,
// DischargeItem1 to 3, Diagnosis[1..30] (5 characters each),
// Procedure[1..30], AdmissionWeight. Missing fields are empty, later ones
// ignored. RecordStatus becomes "A"; a case of CodingVariant "P" has its
// codes mapped.
void ReadMedstatLine(TCaseRecord& c, std::string_view line, std::string_view variant);

// How many diagnoses take turns as principal diagnosis: the 1-based position
// of the last of c.Diagnosis[1..30] that sorts after "A" byte by byte (a code
// beginning with "B" or higher, or "A" with more after it), 0 when none
// does. The diagnoses before it take part whatever they hold.
int CountRotatedDiagnoses(const TCaseRecord& c);

// Puts the diagnoses of rotation record `k` (0 to n - 1) into the diagnosis
// slots of the grouper input record in `buffer`: slot i + 1 (i = 0 to n - 1)
// gets c.Diagnosis[(k + i) mod n + 1]. Slots n + 1 to 30 are left alone.
void PutRotatedDiagnoses(char* buffer, const TCaseRecord& c, int n, int k);

// A MEDSTATFAC line: the group, the length of stay in whole days (0 when
// field 2 is not an integer) and the date whose year selects the versions.
struct TFacilityLine {
  std::string_view Group;
  std::int32_t LosDays = 0;
  std::string_view Date;
};
TFacilityLine ReadFacilityLine(std::string_view line);

// The next case line of a single-case file read by `in`: the next line that
// holds more than blanks and tabs, with an end-of-file mark (byte 26) that
// ends the file dropped. Nothing when no such line is left.
std::optional<std::string_view> NextSingleCaseLine(TLineReader& in);

// The line of the run's one case: "-indata", or the first case line of the
// input file (NextSingleCaseLine; empty when it has none). False when the
// file cannot be opened.
bool ReadSingleCaseLine(const TRunSettings& s, std::string& line);

// Writes the run's grouper input file for its one case (layout `variant`,
// "" or kMedstatVariant17) into `c`, one record per diagnosis that takes its
// turn as principal diagnosis (one record when none does). A non-empty case
// line resets `c` with the run's versions, reads the line, and selects
// `versions` by the case's discharge year from `autoList`; an empty one
// leaves both alone. An input file that cannot be opened or a grouper input
// file that cannot be created ends the run (TProgramExit{1}) after its
// message. `checkVersions`, when set, is called with the case's versions
// before the grouper input file is created and may throw to refuse them:
// a refused case leaves no grouper input file.
void ConvertMedstat(const TRunSettings& s, const TAutoList& autoList, std::string_view variant,
                    TCaseRecord& c, TRunVersions& versions,
                    const std::function<void(const TRunVersions&)>& checkVersions = {});

#endif
