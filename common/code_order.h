// The order of group and MDC codes in every table of sums: the run summary
// and report of kormil, the comparison of kormil-compare.
#ifndef KORMILAN_COMMON_CODE_ORDER_H
#define KORMILAN_COMMON_CODE_ORDER_H

#include <cstddef>
#include <string_view>

// Shorter codes first, then by bytes: MDC "25" before "PRE", group "2"
// before "10". The bytes are compared in line, for codes of a few bytes.
// Transparent, so a map keyed by std::string is searched with a view.
struct TCodeOrder {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return a.size() < b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return false;
  }
};

#endif
