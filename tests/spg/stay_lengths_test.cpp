// Lengths of stay before and after leave.
#include "spg/stay_lengths.h"

#include <gtest/gtest.h>

namespace {

// Numbers and texts are checked separately because they can differ: a count held at 0 may have an
// empty text. Rows are filled by position, so the field order must match the table.
struct TStayCase {
  const char* Name;
  const char* Admission;
  const char* Discharge;
  // Leave of 30 hours takes 30 / 24 = 1 whole day, leaving 2 - 1 = 1. The hours, 22 - 30, fall
  // below zero and give 0 with an empty text.
  const char* Leave;
  // Integers: net days, net days 2, net hours, gross days, gross hours, minutes.
  int Days, Days2, Hours, GrossDays, GrossHours, Minutes;
  // Texts: LosDays, LosDays2, LosHours, GrossLosDays, GrossLosHours.
  const char *DaysText, *Days2Text, *HoursText, *GrossDaysText, *GrossHoursText;
};

const TStayCase kStays[] = {
    {"NextDayMinutesTruncateHours", "200701011030", "200701020915", "", 2, 2, 22, 2, 22, 1365, "2",
     "2", "22", "2", "22"},
    {"LeaveOf30HoursTakesADayAnd30Hours", "200701011030", "200701020915", "30", 1, 1, 0, 2, 22,
     1365, "1", "1", "", "2", "22"},
    {"LeaveThatIsNoNumberTakesNothing", "200701011030", "200701020915", "3x", 2, 2, 22, 2, 22, 1365,
     "2", "2", "22", "2", "22"},
    {"DischargeADayEarlierAtTheSameHour", "200701021000", "200701011000", "", 0, 0, 0, 0, 0, -1440,
     "0", "0", "", "0", ""},
    {"DischargeTwoDaysEarlier", "200701031000", "200701011000", "", 0, 0, 0, 0, 0, -2880, "", "",
     "", "", ""},
    {"NoValidDateLeavesZeros", "2007013x1000", "200701011000", "", 0, 0, 0, 0, 0, 0, "0", "0", "0",
     "0", "0"},
    {"DatesWithoutHoursGiveDaysOnly", "20070101", "20070105", "", 5, 5, 0, 5, 0, 0, "5", "5", "0",
     "5", "0"},
    {"HoursWithoutMinutesGiveWholeHours", "2007010110", "2007010208", "", 2, 2, 22, 2, 22, 0, "2",
     "2", "22", "2", "22"},
    {"BadMinuteKeepsTheHourDifference", "200701011030", "200701020960", "", 2, 2, 23, 2, 23, 0, "2",
     "2", "23", "2", "23"},
    {"NegativeLeaveAddsToTheNetStay", "200701011000", "200701011200", "-48", 3, 3, 50, 1, 2, 120,
     "3", "3", "50", "1", "2"},
};

// gtest finds this through the namespace of TStayCase, so it must stay beside the type; failures
// then show the row's name.
void PrintTo(const TStayCase& s, std::ostream* os) { *os << s.Name; }

class TStayLengths : public ::testing::TestWithParam<TStayCase> {};

TEST_P(TStayLengths, MatchesTheWorkedValues) {
  const TStayCase& s = GetParam();
  TCaseRecord c;
  c.AdmissionDateTime = s.Admission;
  c.DischargeDateTime = s.Discharge;
  c.LeaveHours = s.Leave;
  c.LosDays = "stale";  // every text is written anew
  ComputeStayLengths(c);
  EXPECT_EQ(c.LosDaysValue, s.Days);
  EXPECT_EQ(c.LosDaysNet2, s.Days2);
  EXPECT_EQ(c.LosHoursValue, s.Hours);
  EXPECT_EQ(c.GrossLosDaysValue, s.GrossDays);
  EXPECT_EQ(c.GrossLosHoursValue, s.GrossHours);
  EXPECT_EQ(c.LosMinutes, s.Minutes);
  EXPECT_EQ(c.LosDays, s.DaysText);
  EXPECT_EQ(c.LosDays2, s.Days2Text);
  EXPECT_EQ(c.LosHours, s.HoursText);
  EXPECT_EQ(c.GrossLosDays, s.GrossDaysText);
  EXPECT_EQ(c.GrossLosHours, s.GrossHoursText);
}

INSTANTIATE_TEST_SUITE_P(Examples, TStayLengths, ::testing::ValuesIn(kStays),
                         [](const auto& info) { return std::string(info.param.Name); });

// The longest possible stay has more minutes than 32 bits hold: the minutes
// stop at the limit and the day and hour counts stay exact.
TEST(StayLengthsLimits, LongestStayKeepsDaysAndHours) {
  TCaseRecord c;
  c.AdmissionDateTime = "000101010000";
  c.DischargeDateTime = "999912312359";
  ComputeStayLengths(c);
  // Both end days count here too. The hours are 3652058 * 24 + 23 = 87649415, and sixty times that
  // is far above INT32_MAX.
  EXPECT_EQ(c.LosDays, "3652059");
  EXPECT_EQ(c.LosMinutes, INT32_MAX);
  EXPECT_EQ(c.LosHours, "87649415");
}

}  // namespace
