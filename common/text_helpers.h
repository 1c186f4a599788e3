// Field splitting and the date and time parsers shared by every stage.
#ifndef KORMILAN_COMMON_TEXT_HELPERS_H
#define KORMILAN_COMMON_TEXT_HELPERS_H

#include <cstdint>
#include <string>
#include <string_view>

// Takes the next "|"-separated field off the front of `line`: the text before
// the first "|", which is removed together with the "|"; without a "|" the
// whole line, leaving it empty. Nothing is trimmed; a used-up line yields
// empty fields.
std::string_view SplitField(std::string_view& line);

// Day number of the date YYYYMMDD in the first 8 characters of `text`
// (30 December 1899 is day 0), or -1 when the text is shorter, not digits, or
// not a date of the years 1 to 9999. Characters after the eighth are ignored.
std::int32_t DateToDayNumber(std::string_view text);

// Hour (characters 9-10, 0 to 23) of a date-time text YYYYMMDDhhmm, or -1.
std::int32_t HourOf(std::string_view text);

// Minute (characters 11-12, 0 to 59) of a date-time text YYYYMMDDhhmm, or -1.
std::int32_t MinuteOf(std::string_view text);

// The texts `text(item)` of `items`, in their order, joined with ", "
// ("MS, DRG, MEDSTAT"); empty for no items.
template <class Items, class Text>
std::string CommaJoined(const Items& items, Text text) {
  std::string joined;
  for (const auto& item : items) {
    if (!joined.empty()) joined += ", ";
    joined += text(item);
  }
  return joined;
}
template <class Items>
std::string CommaJoined(const Items& items) {
  return CommaJoined(items, [](std::string_view t) { return t; });
}

// `text` as a message shows it on a terminal: every byte below 32 and above
// 126 written as "\xNN" (two uppercase hexadecimal digits), the rest as it
// stands. Bytes from files (a case id, a grouper result record) then cannot
// move the cursor or change the terminal. Files keep their bytes.
std::string ShownBytes(std::string_view text);

#endif
