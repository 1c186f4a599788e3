// Telling a misspelt option from an unknown one: every program refuses an
// argument whose name is nearly one of its own ("-sumary", "-Summary",
// "-lanugage"), so that a script's typo never runs without the output it
// asked for. Header-only, so that every program can use it whatever it
// links.
#ifndef KORMILAN_COMMON_OPTION_NAMES_H
#define KORMILAN_COMMON_OPTION_NAMES_H

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

namespace option_names_internal {

inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The number of letters to insert, delete, replace or swap with their
// neighbour to turn `a` into `b`, without regard to ASCII case.
inline std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace option_names_internal

// The option of `known` (names such as "-summary", "--allow-empty") that
// `name` is a near miss of: the same name in other case, or, for a name of
// four letters or more, one letter off, and for one of six or more, two.
// Empty when `name` is one of `known` exactly or near none; the first near
// one counts. Short names ("-cw", "-h") have no near misses but their case,
// so that "-?" or "-h" is never taken for another option.
inline std::string_view NearMissOf(std::string_view name,
                                   std::span<const std::string_view> known) {
  namespace in = option_names_internal;
  for (const std::string_view k : known)
    if (k == name) return {};
  for (const std::string_view k : known) {
    const std::size_t letters = k.size() - std::min(k.find_first_not_of('-'), k.size());
    const std::size_t limit = letters >= 6 ? 2 : letters >= 4 ? 1 : 0;
    if (std::max(name.size(), k.size()) - std::min(name.size(), k.size()) > limit) continue;
    if (in::Distance(name, k) <= limit) return k;
  }
  return {};
}

#endif
