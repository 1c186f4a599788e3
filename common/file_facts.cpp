/*
 * Gathers a file's facts in two steps: std::filesystem calls settle Known and Size, then the
 * platform's LastChangeSeconds feeds UtcText, and a failure there leaves just ModifiedUtc empty.
 */
#include "common/file_facts.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace file_facts_internal {

std::string UtcText(std::int64_t seconds) {
  using namespace std::chrono;
  // 0000-01-01T00:00:00Z and 9999-12-31T23:59:59Z: the years of four digits.
  constexpr std::int64_t kFirst = -62167219200, kLast = 253402300799;
  if (seconds < kFirst || seconds > kLast) return {};
  const sys_seconds at{std::chrono::seconds(seconds)};
  // Rounding down, not toward zero, keeps times before 1970 right: -1 gives day -1 with 86399
  // seconds left, so 1969-12-31T23:59:59Z.
  const sys_days day = floor<days>(at);
  const year_month_day date(day);
  const hh_mm_ss<std::chrono::seconds> time(at - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                int(time.minutes().count()), int(time.seconds().count()));
  return text;
}

}  // namespace file_facts_internal

TFileFacts FileFactsOf(const std::string& name) {
  namespace fs = std::filesystem;
  TFileFacts facts;
  std::error_code ec;
  if (name.empty() || !fs::is_regular_file(name, ec)) return facts;
  const std::uintmax_t size = fs::file_size(name, ec);
  // The file can vanish after the check above; returning before Known is set keeps file_size's
  // error value out of Size.
  if (ec) return facts;
  facts.Known = true;
  facts.Size = static_cast<std::int64_t>(size);
  if (const auto seconds = file_facts_internal::LastChangeSeconds(name))
    facts.ModifiedUtc = file_facts_internal::UtcText(*seconds);
  return facts;
}
