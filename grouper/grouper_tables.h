// The grouping tables of one version code, as loaded from the dictionaries.
#ifndef KORMILAN_GROUPER_GROUPER_TABLES_H
#define KORMILAN_GROUPER_GROUPER_TABLES_H

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A code of up to 8 bytes, none of them NUL, packed into one integer: codes
// are compared as keys without building strings.
inline std::uint64_t CodeKey(std::string_view code) {
  std::uint64_t key = 0;
  std::memcpy(&key, code.data(), code.size() < 8 ? code.size() : 8);
  return key;
}

// A principal diagnosis: its MDC, its medical DRG and the one sex it is
// restricted to (0: any).
struct TDiagnosisRow {
  std::string Mdc;
  int Drg = 0;
  char Sex = 0;
};

// A procedure that makes a case of MDC `Mdc` ("*": of any MDC) surgical with
// DRG `Drg`; of several, the lowest `Precedence` wins.
struct TProcedureRow {
  std::string Mdc;
  int Drg = 0;
  int Precedence = 0;
};

// A case in DRG `from` whose highest secondary-diagnosis severity is at least
// `Level` goes to `Drg`.
struct TSplitRow {
  char Level = 0;
  int Drg = 0;
};

struct TGrouperTables {
  std::string VersionCode;
  std::unordered_map<std::uint64_t, TDiagnosisRow> Diagnoses;
  std::unordered_map<std::uint64_t, std::vector<TProcedureRow>> Procedures;
  std::unordered_map<std::uint64_t, char> Severities;
  std::unordered_map<std::uint64_t, char> ProcedureFlags;
  // Per DRG, its splits by ascending level.
  std::unordered_map<int, std::vector<TSplitRow>> Splits;
  // The accepted sex characters.
  std::string Sexes;
  // The DRGs of cases that cannot be grouped.
  int InvalidDiagnosisDrg = -1;
  int InvalidSexDrg = -1;
  int InvalidDateDrg = -1;
  // The DRGs of the output dictionary with their labels.
  std::unordered_map<int, std::string> DrgLabels;
};

// A failure of the grouper run with the text for standard error.
class TGrouperError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

#endif
