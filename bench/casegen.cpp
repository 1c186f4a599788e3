// kormil-casegen: writes a synthetic case mix for benchmarks and trials.
//
//   kormil-casegen --format=bfs|bfs-extended|spg|gro --cases=N --seed=S
//                  --out=FILE [--grouper=1.6|1.7|1.8] [--dictionaries=DIR]
//   kormil-casegen --help | --version
//
// The cases are drawn from the codes of the sample catalogue and the sample
// case mix of the grouper dictionaries, at rates meant to look like a
// hospital's year: mostly ordinary medical and surgical cases, and a few
// percent that reach each family of SPG rules. "bfs" and "bfs-extended"
// write a BFS file in the basic or the extended MB layout, "spg" a file of
// SPG case lines. "gro" writes, for the SPG file of the same seed and count,
// the grouper result records the stand-in grouper gives them (its tables are
// read from DIR, by default the build's program directory, for the grouper
// version given, by default 1.8), so that a result run can be timed with
// "-no3m" and without the grouper. The same seed always gives the same cases,
// and the i-th case does not depend on the count. Cases are written one by
// one as they are made.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_tool.h"
#include "common/number_format.h"
#include "common/program_version.h"
#include "grouper/dictionary.h"
#include "grouper/grouping.h"

namespace {

// SplitMix64: small, fast, and the same stream on every platform.
class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) : State(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from 0 to n - 1 (n > 0).
  int Below(int n) {
    return static_cast<int>((static_cast<unsigned __int128>(Next()) * static_cast<unsigned>(n)) >>
                            64);
  }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Percent(int p) { return Below(100) < p; }

 private:
  std::uint64_t State;
};

// How a case of a profile is admitted and leaves.
enum class TCourse {
  kOrdinary,
  kDiesWithin24Hours,
  kTransferredWithin24Hours,
  kCarriedOver,       // admitted on 1 January as an internal transfer
  kNewbornHere,       // born in the hospital
  kNewbornElsewhere,  // admitted after birth
  kNewbornDies,       // very low weight, dies within hours
};

// One kind of case. Up to four principal diagnoses (one is chosen), the
// procedures coded for every case in that order, one optional procedure,
// and a secondary diagnosis coded for every case.
struct TProfile {
  int Weight;  // relative frequency
  const char* Principal[4];
  const char* Procedures[4];
  const char* Optional;  // coded in OptionalPercent of the cases
  int OptionalPercent;
  const char* Secondary;
  int MinDays, MaxDays;
  int MinAge, MaxAge;
  char Sex;  // 0: either
  TCourse Course = TCourse::kOrdinary;
};

using C = TCourse;

// The case mix. The comment names the DRG the stand-in grouper gives and,
// where one applies, the SPG rule the case is made for.
const TProfile kProfiles[] = {
    // Ordinary medical cases.
    {260, {"I639"}, {}, nullptr, 0, nullptr, 4, 18, 55, 95, 0},          // 14
    {150, {"G409", "R51"}, {}, nullptr, 0, nullptr, 1, 6, 18, 80, 0},    // 25
    {380, {"J189"}, {}, "9604", 4, nullptr, 4, 14, 30, 95, 0},           // 90/89, Tccm
    {240, {"J441"}, {}, nullptr, 0, nullptr, 4, 14, 45, 90, 0},          // 88
    {230, {"I219"}, {}, nullptr, 0, nullptr, 3, 12, 40, 92, 0},          // 122/121
    {390, {"I500", "I420"}, {}, nullptr, 0, nullptr, 4, 18, 55, 97, 0},  // 127
    {200, {"R074"}, {}, nullptr, 0, nullptr, 1, 4, 30, 85, 0},           // 143
    {300, {"K529"}, {}, nullptr, 0, nullptr, 2, 7, 18, 90, 0},           // 183
    {100, {"C189"}, {}, nullptr, 0, nullptr, 3, 14, 45, 90, 0},          // 183
    {150, {"S7200"}, {}, nullptr, 0, nullptr, 5, 18, 65, 98, 0},         // 236
    {300, {"M545", "M161"}, {}, nullptr, 0, nullptr, 3, 12, 30, 90, 0},  // 243, 930
    {150, {"E119"}, {}, nullptr, 0, nullptr, 3, 12, 40, 90, 0},          // 294
    {250, {"N390"}, {}, nullptr, 0, nullptr, 3, 10, 18, 95, '2'},        // 321/320
    {80, {"N40"}, {}, nullptr, 0, nullptr, 2, 6, 55, 90, '1'},           // 349
    {400, {"O800"}, {}, nullptr, 0, "Z370", 2, 5, 18, 42, '2'},          // 373/372
    {110, {"I209"}, {}, nullptr, 0, nullptr, 2, 6, 40, 90, 0},           // 140
    {150, {"J029"}, {}, nullptr, 0, nullptr, 1, 5, 2, 70, 0},            // 587, 586
    {100, {"K573"}, {}, nullptr, 0, nullptr, 3, 9, 45, 90, 0},           // 175/174
    {120, {"Z511"}, {}, nullptr, 0, "C833", 2, 6, 20, 85, 0},            // 410, 986
    {60, {"Z511"}, {}, nullptr, 0, "C920", 3, 8, 20, 80, 0},             // 410, 985
    {20, {"Z511"}, {}, nullptr, 0, nullptr, 2, 5, 3, 17, 0},             // 410, 987
    {50, {"C169"}, {}, nullptr, 0, nullptr, 4, 14, 45, 90, 0},           // 172
    {60, {"G200"}, {}, nullptr, 0, nullptr, 5, 15, 55, 90, 0},           // 12
    {50, {"K703"}, {}, nullptr, 0, nullptr, 5, 18, 35, 80, 0},           // 202
    {40, {"I714", "I350"}, {}, nullptr, 0, nullptr, 3, 10, 55, 90, 0},   // 130, 135
    {40, {"E109"}, {}, nullptr, 0, nullptr, 3, 8, 5, 17, 0},             // 295, 813
    {10, {"E840"}, {}, nullptr, 0, nullptr, 7, 18, 3, 17, 0},            // 740, 814
    {10, {"B208"}, {}, nullptr, 0, nullptr, 6, 20, 25, 60, 0},           // 490
    {30, {"T312"}, {}, nullptr, 0, nullptr, 3, 12, 2, 80, 0},            // 460
    {30, {"E6600", "E6601"}, {}, nullptr, 0, nullptr, 2, 6, 30, 70, 0},  // 294, 296
    {20, {"N201", "C64"}, {}, nullptr, 0, nullptr, 2, 5, 30, 80, 0},     // 323, 318
    {10, {"R69"}, {}, nullptr, 0, nullptr, 1, 4, 20, 80, 0},             // 469
    // Newborns.
    {330, {"Z380"}, {}, nullptr, 0, nullptr, 3, 6, 0, 0, 0, C::kNewbornHere},      // 391/389
    {90, {"P599"}, {}, nullptr, 0, nullptr, 3, 8, 0, 0, 0, C::kNewbornHere},       // 629
    {30, {"P599"}, {}, nullptr, 0, nullptr, 3, 8, 0, 0, 0, C::kNewbornElsewhere},  // 988
    {4, {"P070"}, {}, nullptr, 0, nullptr, 1, 1, 0, 0, 0, C::kNewbornDies},        // 907
    // Ordinary surgical cases.
    {250, {"K358"}, {"4709"}, nullptr, 0, nullptr, 2, 6, 5, 80, 0},                    // 167
    {250, {"K802"}, {"5123"}, nullptr, 0, nullptr, 2, 7, 25, 85, 0},                   // 197
    {250, {"K409"}, {"5303"}, nullptr, 0, nullptr, 1, 4, 18, 85, '1'},                 // 162, FSH
    {150, {"N800"}, {"6841"}, nullptr, 0, nullptr, 3, 8, 30, 70, '2'},                 // 358
    {120, {"N40"}, {"6029"}, nullptr, 0, nullptr, 3, 8, 55, 90, '1'},                  // 336
    {230, {"M161"}, {"8151"}, nullptr, 0, nullptr, 8, 18, 50, 92, 0},                  // 209
    {20, {"M161"}, {"8151", "8154", "7935"}, nullptr, 0, nullptr, 10, 24, 55, 90, 0},  // Tapmop
    {150, {"S7200"}, {"7935"}, nullptr, 0, nullptr, 8, 24, 60, 98, 0},                 // 210
    {120, {"C189"}, {"4573"}, "5459", 20, nullptr, 9, 24, 45, 90, 0},                  // 149/148
    {300, {"H251"}, {"1341"}, nullptr, 0, nullptr, 1, 3, 55, 95, 0},                   // 39, FSH
    {140, {"M2336"}, {"8026"}, nullptr, 0, nullptr, 1, 5, 18, 80, 0},         // 222/221 -> 917/918
    {60, {"M2336"}, {"8026", "8140"}, nullptr, 0, nullptr, 1, 5, 18, 80, 0},  // Lopknee
    {10, {"M2336"}, {"8026", "8608"}, nullptr, 0, nullptr, 3, 8, 30, 80, 0},  // 915
    {150, {"O820"}, {"7499"}, "7359", 10, "Z370", 4, 8, 18, 44, '2'},         // 371/370
    {200, {"I219", "I209"}, {"0066", "3606"}, nullptr, 0, nullptr, 2, 7, 40, 90, 0},  // 112/558
    {80, {"I219"}, {"3610"}, "3961", 60, nullptr, 8, 20, 45, 85, 0},                  // 107/547
    {20, {"I420"}, {"3612"}, nullptr, 0, nullptr, 9, 22, 45, 80, 0},           // 107/547, 873
    {40, {"I500"}, {"3794"}, "3795", 30, nullptr, 3, 9, 45, 85, 0},            // 116 -> 902/903
    {40, {"I350"}, {"3522"}, nullptr, 0, nullptr, 9, 24, 55, 90, 0},           // 105/545
    {150, {"K573"}, {"4542"}, nullptr, 0, nullptr, 1, 4, 40, 90, 0},           // 175, 810
    {40, {"E6601", "E6600"}, {"4431"}, nullptr, 0, nullptr, 3, 7, 25, 65, 0},  // 564 -> 858/866
    {60, {"N201"}, {"5551"}, "5641", 50, nullptr, 5, 14, 30, 80, 0},           // 305/304/567
    {30, {"C64"}, {"5540"}, "5561", 50, nullptr, 7, 16, 40, 85, 0},            // 303
    {40, {"C169"}, {"4389"}, nullptr, 0, nullptr, 9, 28, 45, 88, 0},           // 155/154/585
    {8, {"C169"}, {"4391"}, nullptr, 0, nullptr, 6, 14, 8, 17, 0},             // 156 -> 935
    {20, {"S065"}, {"0109"}, nullptr, 0, nullptr, 5, 14, 18, 85, 0},           // 1 -> 811
    {30, {"S065"}, {"0124"}, nullptr, 0, nullptr, 7, 20, 18, 85, 0},           // 1
    {15, {"J189"}, {"3121"}, nullptr, 0, nullptr, 14, 45, 40, 85, 0},          // 483, PREMDC
    {10, {"C320"}, {"3121"}, "9672", 30, nullptr, 10, 30, 45, 85, 0},          // 482, 859
    {5, {"K703"}, {"5059"}, nullptr, 0, nullptr, 20, 45, 35, 65, 0},           // 480
    {8, {"C920"}, {"4102"}, "0092", 50, nullptr, 25, 50, 18, 65, 0},           // 803, 904
    {8, {"C833"}, {"4101"}, "4191", 40, nullptr, 18, 35, 18, 70, 0},           // 804, 905/906
    {10, {"C900"}, {"9972"}, nullptr, 0, nullptr, 3, 8, 40, 75, 0},            // 905
    {60, {"J342"}, {"2152"}, "7662", 30, nullptr, 2, 5, 16, 70, 0},            // 63 -> 932
    {15, {"G200"}, {"0293", "8694"}, nullptr, 0, nullptr, 4, 9, 45, 80, 0},    // 7 -> 911
    {5, {"Z458"}, {"0293", "8695"}, nullptr, 0, nullptr, 2, 4, 45, 85, 0},     // 467 -> 912
    {10, {"T312"}, {"8663"}, nullptr, 0, nullptr, 12, 30, 5, 80, 0},           // 458 -> 914
    {15, {"I714"}, {"3848"}, nullptr, 0, nullptr, 5, 12, 55, 88, 0},           // 550 -> 913
    {20, {"I340"}, {"3734"}, nullptr, 0, nullptr, 4, 10, 35, 85, 0},           // 108 -> 812
    {120, {"I209"}, {"3722"}, nullptr, 0, nullptr, 1, 4, 40, 88, 0},           // 125 -> 124
    {10, {"L899"}, {"0390", "8606"}, nullptr, 0, "R521", 5, 12, 50, 90, 0},    // 271 -> 915
    // OR procedures unrelated to the principal diagnosis (DRG 468, 476,
    // 477): the procedure tables of 6.0 choose their DRG.
    {50, {"K358"}, {"7499"}, "7359", 40, "Z370", 5, 10, 20, 42, '2'},  // 468, Tdelic
    {60, {"N390"}, {"6029", "4573", "5459"}, nullptr, 0, nullptr, 9, 20, 55, 85, '1'},  // 476
    {40, {"N390"}, {"6029"}, nullptr, 0, nullptr, 5, 12, 55, 88, '1'},                  // 476
    {50, {"J189"}, {"8604", "8151", "0131"}, nullptr, 0, nullptr, 12, 28, 45, 85, 0},   // 477
    {60, {"J189", "E119"}, {"8604"}, "4573", 30, nullptr, 4, 14, 30, 85, 0},            // 477
    {40, {"M545"}, {"8604"}, "8151", 40, nullptr, 5, 14, 40, 85, 0},                    // 477
    // Short stays and other administrative paths.
    {40, {"I639", "I500"}, {}, nullptr, 0, nullptr, 1, 1, 70, 97, 0, C::kDiesWithin24Hours},
    {30, {"I219"}, {"3610"}, nullptr, 0, nullptr, 1, 1, 55, 90, 0, C::kDiesWithin24Hours},
    {50, {"J189", "I219"}, {}, nullptr, 0, nullptr, 1, 2, 50, 95, 0, C::kTransferredWithin24Hours},
    {30, {"K358"}, {"4709"}, nullptr, 0, nullptr, 1, 1, 10, 80, 0, C::kTransferredWithin24Hours},
    {20, {"I500", "M545"}, {}, nullptr, 0, nullptr, 5, 20, 60, 95, 0, C::kCarriedOver},
    // Intensive care.
    {40, {"I500"}, {"9672"}, nullptr, 0, nullptr, 8, 25, 55, 92, 0},   // 127 -> Tapccm 121
    {20, {"I639"}, {"9672"}, nullptr, 0, nullptr, 10, 30, 55, 92, 0},  // 14, Lnicc
    {20, {"K529"}, {"9671"}, nullptr, 0, nullptr, 5, 15, 45, 90, 0},   // 183, Licc
};

// Secondary diagnoses with their share among secondaries (per mille); the
// grouper gives most of them a severity level.
struct TSecondary {
  const char* Code;
  int PerMille;
};
const TSecondary kSecondaries[] = {
    {"I10", 180}, {"E119", 110}, {"D649", 80}, {"I4811", 70}, {"E870", 90},  {"N179", 50},
    {"N183", 60}, {"D62", 40},   {"J960", 30}, {"A419", 25},  {"R4020", 25}, {"E43", 20},
    {"R570", 10}, {"E785", 80},  {"Z921", 60}, {"F171", 50},  {"Z880", 20},
};
// Procedures without grouping weight: imaging, ECG, transfusions.
const char* const kMinorProcedures[] = {"8703", "8741", "8952", "9904", "9390", "8938", "9929"};

struct TCase {
  std::string Id;
  std::string Sex;
  std::string BirthDate;  // YYYYMMDD
  std::string Age;
  std::string Admission;  // YYYYMMDDhhmm
  std::string AdmittedFrom;
  std::string AdmissionType;
  std::string Discharge;  // YYYYMMDDhhmm
  std::string DischargeItem[3];
  std::vector<std::string> Diagnoses;   // principal first, at most 30
  std::vector<std::string> Procedures;  // at most 30
  std::string Weight;                   // grams, newborns only
};

// Days since 1 March of year 0 for a proleptic Gregorian date, and back.
int DayNumber(int y, int m, int d) {
  y -= m <= 2;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}
void FromDayNumber(int n, int& y, int& m, int& d) {
  const int era = n / 146097;
  const int doe = n - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y = yoe + era * 400 + (m <= 2);
}

std::string Digits(std::int64_t value, std::size_t width) {
  std::string s = FormatInteger(value);
  return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}
std::string DateText(int dayNumber) {
  int y, m, d;
  FromDayNumber(dayNumber, y, m, d);
  return Digits(y, 4) + Digits(m, 2) + Digits(d, 2);
}

int TotalWeight() {
  int total = 0;
  for (const auto& p : kProfiles) total += p.Weight;
  return total;
}

// Makes case number `index` (from 0) of the stream of `seed`: each case has
// a random stream of its own, so that it does not depend on the others.
TCase MakeCase(std::uint64_t seed, std::uint64_t index, int year) {
  static const int total = TotalWeight();
  TRandom r(seed * 0x100000001B3ull ^ (index + 1) * 0x9E3779B97F4A7C15ull);
  r.Next();
  int pick = r.Below(total);
  const TProfile* p = kProfiles;
  while (pick >= p->Weight) pick -= (p++)->Weight;

  TCase c;
  c.Id = Digits(year, 4) + Digits(static_cast<std::int64_t>(index), 7);
  int principals = 0;
  while (principals < 4 && p->Principal[principals]) ++principals;
  c.Diagnoses.push_back(p->Principal[r.Below(principals)]);
  if (p->Secondary) c.Diagnoses.push_back(p->Secondary);
  for (const char* code : p->Procedures)
    if (code) c.Procedures.push_back(code);
  if (p->Optional && r.Percent(p->OptionalPercent)) c.Procedures.push_back(p->Optional);

  const bool newborn = p->Course == C::kNewbornHere || p->Course == C::kNewbornElsewhere ||
                       p->Course == C::kNewbornDies;
  // Secondary diagnoses: none for two of five cases, a few for most, many
  // for the multimorbid.
  const int roll = r.Below(100);
  int secondaries = roll < 40 ? 0 : roll < 70 ? 1 : roll < 88 ? 2 : roll < 97 ? 4 : 12;
  if (newborn) secondaries = 0;
  for (int k = 0; k < secondaries && c.Diagnoses.size() < 30; ++k) {
    int w = r.Below(1000), i = 0;
    const int n = static_cast<int>(sizeof kSecondaries / sizeof kSecondaries[0]);
    while (i < n - 1 && w >= kSecondaries[i].PerMille) w -= kSecondaries[i++].PerMille;
    bool seen = false;
    for (const auto& d : c.Diagnoses) seen = seen || d == kSecondaries[i].Code;
    if (!seen) c.Diagnoses.push_back(kSecondaries[i].Code);
  }
  if (!newborn && r.Percent(25)) {
    const int minor = r.Between(1, 3);
    for (int k = 0; k < minor && c.Procedures.size() < 30; ++k)
      c.Procedures.push_back(kMinorProcedures[r.Below(7)]);
  }

  // Length of stay: around the profile's range, with a tail of long stays
  // and a few very short ones.
  int days = (r.Between(p->MinDays, p->MaxDays) + r.Between(p->MinDays, p->MaxDays)) / 2;
  if (p->Course == C::kOrdinary && !newborn) {
    const int tail = r.Below(100);
    if (tail < 3) days = days * r.Between(20, 40) / 10;
    if (tail == 99) days = 1;
  }
  const int firstDay = DayNumber(year, 1, 1);
  const int lastDay = DayNumber(year, 12, 31);
  int admitDay = firstDay + r.Below(lastDay - firstDay + 1);
  int admitHour = r.Between(0, 23), admitMinute = r.Below(60);
  if (p->Course == C::kCarriedOver) {
    admitDay = firstDay;
    admitHour = 0;
    admitMinute = 0;
  }
  int dischargeDay = admitDay + days - 1;
  int dischargeHour = r.Between(8, 18), dischargeMinute = r.Below(60);
  if (p->Course == C::kDiesWithin24Hours || p->Course == C::kTransferredWithin24Hours ||
      p->Course == C::kNewbornDies) {
    // Gone within hours of the admission; deaths on the day of admission.
    const int stay = r.Between(90, 22 * 60);
    int end = admitHour * 60 + admitMinute + stay;
    if (p->Course != C::kTransferredWithin24Hours && end >= 24 * 60) end = 24 * 60 - 1;
    dischargeDay = admitDay + end / (24 * 60);
    dischargeHour = (end / 60) % 24;
    dischargeMinute = end % 60;
  } else if (days == 1 && dischargeHour * 60 + dischargeMinute < admitHour * 60 + admitMinute) {
    dischargeHour = admitHour;
    dischargeMinute = admitMinute + (59 - admitMinute) / 2;
  }
  c.Admission = DateText(admitDay) + Digits(admitHour, 2) + Digits(admitMinute, 2);
  c.Discharge = DateText(dischargeDay) + Digits(dischargeHour, 2) + Digits(dischargeMinute, 2);

  c.Sex = p->Sex ? std::string(1, p->Sex) : (r.Percent(50) ? "1" : "2");
  const int age = newborn ? 0 : r.Between(p->MinAge, p->MaxAge);
  c.Age = FormatInteger(age);
  if (newborn) {
    c.BirthDate = DateText(admitDay - (p->Course == C::kNewbornElsewhere ? r.Between(0, 3) : 0));
    c.Weight =
        FormatInteger(p->Course == C::kNewbornDies ? r.Between(480, 740) : r.Between(2500, 4300));
  } else {
    // Born on a day that makes the age on admission `age`.
    int y, m, d;
    FromDayNumber(admitDay, y, m, d);
    const int from = DayNumber(y - age - 1, m, d) + 1, to = DayNumber(y - age, m, d);
    c.BirthDate = DateText(from + r.Below(to - from + 1));
  }

  c.AdmittedFrom = r.Percent(4) ? "6" : "1";
  c.AdmissionType = r.Percent(35) ? "2" : "1";
  if (p->Course == C::kCarriedOver) c.AdmissionType = "4";
  if (p->Course == C::kNewbornHere || p->Course == C::kNewbornDies) c.AdmissionType = "3";
  c.DischargeItem[0] = "1";
  c.DischargeItem[1] = "1";
  c.DischargeItem[2] = "1";
  if (p->Course == C::kDiesWithin24Hours || p->Course == C::kNewbornDies ||
      (!newborn && p->Course == C::kOrdinary && days > 2 && r.Percent(2))) {
    c.DischargeItem[0] = "5";
    c.DischargeItem[1] = "9";
    c.DischargeItem[2] = "9";
  } else if (p->Course == C::kTransferredWithin24Hours) {
    c.DischargeItem[1] = "6";
  } else if (!newborn && days > 2 && r.Percent(6)) {
    c.DischargeItem[1] = r.Percent(50) ? "5" : "2";
  }
  return c;
}

// ---- writers ----------------------------------------------------------

class TOut {
 public:
  explicit TOut(const std::string& name) : File(std::fopen(name.c_str(), "wb")), Name(name) {
    if (!File) throw std::runtime_error("cannot create " + name);
  }
  ~TOut() {
    if (File) std::fclose(File);
  }
  void Put(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), File) != bytes.size())
      throw std::runtime_error("cannot write " + Name);
  }
  void Close() {
    const bool ok = std::fclose(File) == 0;
    File = nullptr;
    if (!ok) throw std::runtime_error("cannot write " + Name);
  }

 private:
  std::FILE* File;
  std::string Name;
};

std::string At(const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : ""; }

void AppendFields(std::string& line, std::initializer_list<std::string_view> fields) {
  for (auto f : fields) {
    line.append(f);
    line.push_back('|');
  }
}

// The items from sex to the third discharge item, alike in the MB line and
// in the SPG case line.
void AppendCaseItems(std::string& line, const TCase& c) {
  AppendFields(line, {c.Sex, c.BirthDate, c.Age, "8706", "CH", c.Admission, c.AdmittedFrom,
                      c.AdmissionType, "2", "1", "1", "0", "0", "0", "1", c.Discharge,
                      c.DischargeItem[0], c.DischargeItem[1], c.DischargeItem[2]});
}

// The 105 fields of the SPG case line.
std::string SpgLine(const TCase& c) {
  std::string line;
  AppendFields(line, {"DRG", c.Id, "B", "", "casegen", "71234567", "12", "1", c.Id, "A"});
  AppendCaseItems(line, c);
  for (size_t k = 0; k < 30; ++k) AppendFields(line, {At(c.Diagnoses, k)});
  const std::string start = c.Procedures.empty() ? "" : c.Admission.substr(0, 8) + "1000";
  AppendFields(line, {"ICD", At(c.Procedures, 0), start});
  for (size_t k = 1; k < 30; ++k) AppendFields(line, {At(c.Procedures, k)});
  AppendFields(line, {"CHOP", c.Weight, ""});
  for (int k = 0; k < 11; ++k) AppendFields(line, {""});
  return line;
}

// The MB, MN and MF lines of a case; `slots` is 10 (basic) or 30 (extended).
std::string BfsLines(const TCase& c, size_t slots) {
  std::string line;
  AppendFields(line, {"MB", "71234567", "12", "1", c.Id, "A", "0", "", "", ""});
  AppendCaseItems(line, c);
  for (size_t k = 0; k < slots; ++k) AppendFields(line, {At(c.Diagnoses, k)});
  const std::string start = c.Procedures.empty() ? "" : c.Admission.substr(0, 8) + "1000";
  AppendFields(line, {At(c.Procedures, 0), start});
  for (size_t k = 1; k < slots; ++k) AppendFields(line, {At(c.Procedures, k)});
  line += "\r\nMN|71234567|12|1|" + c.Id + "||" + c.Weight + "|\r\nMF|STAT-" + c.Id + "|";
  return line;
}

// The grouper input record of the case, as kormil builds it from the SPG
// case line.
void GrouperInput(const TCase& c, char* record) {
  using namespace grouper_records;
  std::memset(record, ' ', kInputSize);
  record[kInputLineEnd.Offset()] = '\r';
  record[kInputLineEnd.Offset() + 1] = '\n';
  const auto put = [&](std::string_view value, int offset, int width) {
    std::copy_n(value.data(), std::min(value.size(), static_cast<std::size_t>(width)),
                record + offset);
  };
  const auto putPiece = [&](std::string_view value, TPiece piece) {
    put(value, piece.Offset(), piece.Width);
  };
  const auto display = [](const std::string& d) {
    return d.substr(6, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 4);
  };
  for (int k = 1; k <= kDiagnoses.Count; ++k)
    put(At(c.Diagnoses, static_cast<std::size_t>(k - 1)), kDiagnoses.Offset(k),
        kDiagnoses.First.Width);
  for (int k = 1; k <= kProcedures.Count; ++k)
    put(At(c.Procedures, static_cast<std::size_t>(k - 1)), kProcedures.Offset(k),
        kProcedures.First.Width);
  putPiece(display(c.Discharge), kDischargeDate);
  putPiece(display(c.BirthDate), kBirthDate);
  putPiece(display(c.Admission), kAdmissionDate);
  putPiece(c.Sex, kSex);
  putPiece(std::string(4 - c.Weight.size(), '0') + c.Weight, kAdmissionWeight);
  putPiece(c.AdmissionType, kAdmissionType);
  putPiece(c.DischargeItem[0], kDischargeItem1);
  putPiece(c.DischargeItem[1], kDischargeItem2);
  putPiece(c.DischargeItem[2], kDischargeItem3);
  putPiece("A", kRecordStatus);
}

struct TOptions {
  std::string Format;
  std::uint64_t Cases = 0;
  std::uint64_t Seed = 0;
  std::string Out;
  std::string Grouper = "1.8";
  std::string Dictionaries;
};

const char kUsage[] =
    "usage: kormil-casegen --format=bfs|bfs-extended|spg|gro --cases=N --seed=S --out=FILE\n"
    "                      [--grouper=1.6|1.7|1.8] [--dictionaries=DIR]\n";

// The usage asked for: every option.
const char kHelp[] =
    "\n"
    "Writes a synthetic case mix for benchmarks and trials; the same seed always\n"
    "gives the same cases.\n"
    "\n"
    "  --format=FORMAT     bfs, bfs-extended (BFS files), spg (SPG case lines) or gro\n"
    "                      (the stand-in grouper's result records for those lines)\n"
    "  --cases=N           the number of cases\n"
    "  --seed=S            the seed\n"
    "  --out=FILE          the file to write\n"
    "  --grouper=VERSION   gro: the grouper version 1.6, 1.7 or 1.8 (default 1.8)\n"
    "  --dictionaries=DIR  gro: the grouper dictionaries (default: the build's bin/)\n"
    "  -h, --help          this text\n"
    "  --version           the version line\n"
    "\n"
    "Exit code 0 after success, 1 after a fault or a usage error.\n";

std::optional<std::uint64_t> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(ch - '0');
  }
  return value;
}

std::optional<TOptions> ParseOptions(int argc, char** argv) {
  TOptions o;
  bool cases = false, seed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const size_t eq = arg.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view name = arg.substr(0, eq), value = arg.substr(eq + 1);
    if (name == "--format") {
      o.Format = value;
    } else if (name == "--cases" && ParseCount(value)) {
      o.Cases = *ParseCount(value);
      cases = true;
    } else if (name == "--seed" && ParseCount(value)) {
      o.Seed = *ParseCount(value);
      seed = true;
    } else if (name == "--out" && !value.empty()) {
      o.Out = value;
    } else if (name == "--grouper") {
      o.Grouper = value;
    } else if (name == "--dictionaries" && !value.empty()) {
      o.Dictionaries = std::string(value) + (value.back() == '/' ? "" : "/");
    } else {
      return std::nullopt;
    }
  }
  const bool format =
      o.Format == "bfs" || o.Format == "bfs-extended" || o.Format == "spg" || o.Format == "gro";
  const bool grouper = o.Grouper == "1.6" || o.Grouper == "1.7" || o.Grouper == "1.8";
  if (!format || !grouper || !cases || !seed || o.Out.empty()) return std::nullopt;
  return o;
}

constexpr int kYear = 2008;

// Writes the cases; a failure leaves no output file behind.
void Generate(const TOptions& o) {
  std::optional<TGrouperTables> tables;
  if (o.Format == "gro") {
    // By default the dictionaries of the build's program directory, where
    // the stand-in grouper reads them.
    const std::string dir = o.Dictionaries.empty() ? KORMIL_BIN_DIR "/" : o.Dictionaries;
    tables =
        LoadGrouperTables(dir + "swissin.dic", dir + "swissout.dic", "0301" + o.Grouper.substr(2));
  }
  try {
    TOut out(o.Out);
    if (tables) {
      char input[kInputRecordSize];
      char result[kResultRecordSize];
      for (std::uint64_t i = 0; i < o.Cases; ++i) {
        GrouperInput(MakeCase(o.Seed, i, kYear), input);
        GroupRecord(*tables, input, result);
        out.Put(std::string_view(result, kResultRecordSize));
      }
    } else if (o.Format == "spg") {
      for (std::uint64_t i = 0; i < o.Cases; ++i)
        out.Put(SpgLine(MakeCase(o.Seed, i, kYear)) + "\r\n");
    } else {
      const bool extended = o.Format == "bfs-extended";
      out.Put("KH|71234567|" + FormatInteger(kYear) + "|casegen|" + (extended ? "30" : "10") +
              "|\r\n");
      for (std::uint64_t i = 0; i < o.Cases; ++i)
        out.Put(BfsLines(MakeCase(o.Seed, i, kYear), extended ? 30 : 10) + "\r\n");
    }
    out.Close();
  } catch (...) {
    DeleteFileIfExists(o.Out);
    throw;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Asked for, help and version are answers on standard output, not faults.
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))
    return std::fputs(kUsage, stdout) >= 0 && std::fputs(kHelp, stdout) >= 0 &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    return std::puts(ToolVersionLine("kormil-casegen").c_str()) >= 0 && std::fflush(stdout) == 0
               ? 0
               : 1;
  const std::optional<TOptions> o = ParseOptions(argc, argv);
  if (!o) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  try {
    Generate(*o);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kormil-casegen: %s\n", e.what());
    return 1;
  }
}
