// Grouper input records for the tests.
#ifndef KORMILAN_TESTS_SUPPORT_GROUPER_RECORDS_H
#define KORMILAN_TESTS_SUPPORT_GROUPER_RECORDS_H

#include <string>
#include <vector>

// The fields of a grouper input record; a birth date "" leaves its slot blank
// and writes the age instead.
struct TRecordFields {
  std::vector<std::string> Diagnoses;
  std::vector<std::string> Procedures;
  std::string Sex = "1";
  std::string Admission = "01/01/2007";
  std::string Discharge = "05/01/2007";
  std::string Birth = "15/06/1950";
  std::string Age;
};

// Record fields with these codes and every other field at its default.
inline TRecordFields Codes(std::vector<std::string> diagnoses,
                           std::vector<std::string> procedures = {}) {
  TRecordFields s;
  s.Diagnoses = std::move(diagnoses);
  s.Procedures = std::move(procedures);
  return s;
}

// The 390-byte record of `fields`, built as the grouper input writer lays it out.
inline std::string InputRecord(const TRecordFields& fields) {
  std::string r(390, ' ');
  auto put = [&](int pos, std::string text, std::size_t width) {
    text.resize(width, ' ');
    r.replace(static_cast<std::size_t>(pos - 1), width, text);
  };
  for (std::size_t k = 0; k < fields.Diagnoses.size(); ++k) {
    put(119 + 5 * static_cast<int>(k), fields.Diagnoses[k], 5);
  }
  for (std::size_t k = 0; k < fields.Procedures.size(); ++k) {
    put(269 + 4 * static_cast<int>(k), fields.Procedures[k], 4);
  }
  put(72, fields.Discharge, 10);
  if (fields.Birth.empty()) {
    put(96, fields.Age, 3);
  } else {
    put(86, fields.Birth, 10);
  }
  put(62, fields.Admission, 10);
  put(102, fields.Sex, 1);
  put(105, "3200", 4);
  put(109, "1", 1);
  r[388] = '\r';
  r[389] = '\n';
  return r;
}

#endif
