#include "common/file_facts.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

TFileFacts FileFactsOf(const std::string& name) {
  namespace fs = std::filesystem;
  using namespace std::chrono;
  TFileFacts facts;
  std::error_code ec;
  if (name.empty() || !fs::is_regular_file(name, ec)) return facts;
  const std::uintmax_t size = fs::file_size(name, ec);
  if (ec) return facts;
  const fs::file_time_type changed = fs::last_write_time(name, ec);
  if (ec) return facts;
  const sys_seconds at = floor<seconds>(file_clock::to_sys(changed));
  const sys_days day = floor<days>(at);
  const year_month_day date(day);
  const hh_mm_ss<seconds> time(at - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                int(time.minutes().count()), int(time.seconds().count()));
  facts.Known = true;
  facts.Size = static_cast<std::int64_t>(size);
  facts.ModifiedUtc = text;
  return facts;
}
