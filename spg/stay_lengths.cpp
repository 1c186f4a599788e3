#include "spg/stay_lengths.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "common/number_format.h"
#include "common/text_helpers.h"

namespace {

// A negative value becomes 0 with an empty text; otherwise the text is the
// decimal value.
template <std::size_t N>
void SetNonNegative(std::int32_t& value, TCountedText<N>& text) {
  if (value < 0) {
    value = 0;
    text.Clear();
    return;
  }
  char buf[16];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  text = std::string_view(buf, static_cast<std::size_t>(end - buf));
}

std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void ComputeStayLengths(TCaseRecord& c) {
  c.LosDaysValue = c.LosDaysNet2 = c.LosHoursValue = 0;
  c.GrossLosDaysValue = c.GrossLosHoursValue = c.LosMinutes = 0;

  const std::string_view in = c.AdmissionDateTime, out = c.DischargeDateTime;
  const std::int32_t inDay = DateToDayNumber(in), outDay = DateToDayNumber(out);
  if (inDay != -1 && outDay != -1) {
    const std::int32_t days = outDay - inDay + 1;
    c.LosDaysValue = c.LosDaysNet2 = days;
    const std::int32_t inHour = HourOf(in), outHour = HourOf(out);
    if (inHour != -1 && outHour != -1) {
      // Day numbers span at most 3.7 million days, so hours fit 32 bits;
      // minutes of the longest stays do not and are held at the limit.
      const std::int64_t hours = (std::int64_t{days} - 1) * 24 + outHour - inHour;
      c.LosHoursValue = Saturate(hours);
      const std::int32_t inMinute = MinuteOf(in), outMinute = MinuteOf(out);
      if (inMinute != -1 && outMinute != -1) {
        const std::int64_t minutes = hours * 60 + outMinute - inMinute;
        c.LosMinutes = Saturate(minutes);
        c.LosHoursValue = Saturate(minutes / 60);
      }
    }
  }
  c.GrossLosDaysValue = c.LosDaysValue;
  c.GrossLosHoursValue = c.LosHoursValue;

  if (const auto leave = ParseInteger(c.LeaveHours)) {
    const std::int32_t h = *leave;  // at most 4 characters: no overflow below
    c.LosDaysValue = Saturate(std::int64_t{c.LosDaysValue} - h / 24);
    c.LosDaysNet2 = Saturate(std::int64_t{c.LosDaysNet2} - h / 24);
    c.LosHoursValue = Saturate(std::int64_t{c.LosHoursValue} - h);
  }

  SetNonNegative(c.LosDaysValue, c.LosDays);
  SetNonNegative(c.LosDaysNet2, c.LosDays2);
  SetNonNegative(c.LosHoursValue, c.LosHours);
  SetNonNegative(c.GrossLosDaysValue, c.GrossLosDays);
  SetNonNegative(c.GrossLosHoursValue, c.GrossLosHours);
}
