/*
 * Builds the lookup tables of one version code from the texts of the two dictionaries. A line
 * reader hands out one record at a time as views into the text, and two loops check the fields and
 * store the rows of the wanted version. The input dictionary is read first and every DRG it names
 * for that version is noted with its line; once the output dictionary is read too, these are
 * matched against its list. The first fault ends the load with a TGrouperError.
 */
#include "grouper/dictionary.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "common/file_messages.h"
#include "common/text_file.h"

namespace {

// Both widths stay within the 8 bytes that CodeKey packs, so two different codes never share a
// key.
constexpr std::size_t kDiagnosisWidth = 5;
constexpr std::size_t kProcedureWidth = 4;

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Non-empty, at most `maxLength` bytes, none a blank or control byte.
bool IsCode(std::string_view s, std::size_t maxLength) {
  return !s.empty() && s.size() <= maxLength &&
         std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
}

// Relies on Number() having checked for digits and length; its callers allow at most 4 digits, so
// the value cannot exceed 9999.
int DigitsValue(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// Walks the lines of one dictionary, keeping track of the section, and
// reports errors with file and line.
class TDictionaryReader {
 public:
  TDictionaryReader(const std::string& name, std::string_view text) : Name(name), Text(text) {}

  // The fields of the next record line (tag first) and its section; false at
  // the end.
  bool Next() {
    while (Pos < Text.size()) {
      // After the last LF, find gives npos and the minimum turns it into the end of the text. A
      // last line without a line end is thus read as well, and Pos then lies past the end, which
      // stops the loop.
      const std::size_t end = std::min(Text.find('\n', Pos), Text.size());
      std::string_view line = Text.substr(Pos, end - Pos);
      Pos = end + 1;
      ++LineNumber;
      // Has to come before the tests of the last character, or a CR would hide the closing "]" or
      // "|".
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // The search for a non-blank also catches the empty line, so front() is reached only when
      // there is a character.
      if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;
      if (line.front() == '[') {
        if (line.size() != 7 || line.back() != ']' || !IsDigits(line.substr(1, 5))) {
          Fail("bad section header (expected [NNNNN] with a five-digit version code)");
        }
        // Section holds over later calls until the next header, while Sections gathers every code
        // seen for CheckVersion.
        Section = line.substr(1, 5);
        Sections.insert(std::string(Section));
        continue;
      }
      if (Section.empty()) Fail("record before the first section header");
      if (line.back() != '|') Fail("record does not end with \"|\"");
      Fields.clear();
      // The closing bar goes first so that it yields no extra field: "DX|4280|5|127||" becomes
      // "DX|4280|5|127|" and splits into five fields, the last one empty. Even a lone "|" leaves
      // one empty field, so Fields[0] exists for every record.
      line.remove_suffix(1);
      for (std::size_t from = 0;;) {
        const std::size_t bar = line.find('|', from);
        Fields.push_back(line.substr(from, bar == std::string_view::npos ? bar : bar - from));
        if (bar == std::string_view::npos) break;
        from = bar + 1;
      }
      return true;
    }
    return false;
  }

  // Fails unless the record has `count` fields, its tag included.
  void ExpectFields(std::size_t count) const {
    // The message leaves the tag out of both numbers: a DX record, checked with 5, is said to need
    // 4 fields.
    if (Fields.size() != count) {
      Fail(std::string(Fields[0]) + " record needs " + std::to_string(count - 1) + " fields, has " +
           std::to_string(Fields.size() - 1));
    }
  }
  // Code(), Number() and Byte() index Fields directly, so ExpectFields has to be called before
  // them.
  std::string_view Code(std::size_t i, std::size_t maxLength) const {
    if (!IsCode(Fields[i], maxLength)) {
      Fail("field " + std::to_string(i) + " must be a code of 1 to " + std::to_string(maxLength) +
           " bytes without blanks");
    }
    return Fields[i];
  }
  int Number(std::size_t i, std::size_t maxDigits) const {
    if (!IsDigits(Fields[i]) || Fields[i].size() > maxDigits) {
      Fail("field " + std::to_string(i) + " must be 1 to " + std::to_string(maxDigits) + " digits");
    }
    return DigitsValue(Fields[i]);
  }
  char Byte(std::size_t i) const {
    if (!IsCode(Fields[i], 1))
      Fail("field " + std::to_string(i) + " must be one byte, not a blank");
    return Fields[i][0];
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw TGrouperError(Name + ":" + std::to_string(LineNumber) + ": " + what);
  }
  void FailUnknownTag() const { Fail("unknown record \"" + std::string(Fields[0]) + "\""); }
  void FailDuplicate() const { Fail("duplicate " + std::string(Fields[0]) + " record"); }
  // Gives the right answer only after Next() has returned false, when the headers of the whole
  // text have been gathered.
  void CheckVersion(std::string_view versionCode) const {
    if (!Sections.count(std::string(versionCode))) {
      throw TGrouperError("unknown version code " + std::string(versionCode) + ": " + Name +
                          " has no section [" + std::string(versionCode) + "]");
    }
  }

  // Name is a reference and Text a view, so the strings behind them must outlive the reader.
  const std::string& Name;
  std::string_view Text;
  std::size_t Pos = 0;
  int LineNumber = 0;
  std::string_view Section;
  std::set<std::string> Sections;
  // These views are replaced at the next record and point into Text; what is to last longer must
  // be copied.
  std::vector<std::string_view> Fields;
};

// A DRG named by the input dictionary, to be found in the output dictionary.
struct TDrgReference {
  int Drg;
  int Line;
};

void ReadInputDictionary(TDictionaryReader& r, std::string_view versionCode, TGrouperTables& t,
                         std::vector<TDrgReference>& references) {
  std::set<std::pair<int, char>> splitKeys;
  while (r.Next()) {
    const std::string_view tag = r.Fields[0];
    // Records of other versions are still checked for form, but they are not stored, noted as
    // references or tested for duplicates.
    const bool mine = r.Section == versionCode;
    auto refer = [&](int drg) {
      if (mine) references.push_back({drg, r.LineNumber});
    };
    if (tag == "DX") {
      r.ExpectFields(5);
      TDiagnosisRow row;
      const std::string_view code = r.Code(1, kDiagnosisWidth);
      row.Mdc = r.Code(2, 3);
      row.Drg = r.Number(3, 3);
      // Byte() rejects codes of 32 and below, so the 0 for an empty field cannot collide with a
      // real value.
      row.Sex = r.Fields[4].empty() ? 0 : r.Byte(4);
      refer(row.Drg);
      // emplace leaves an existing row as it is and returns false, which reveals the duplicate.
      if (mine && !t.Diagnoses.emplace(CodeKey(code), std::move(row)).second) r.FailDuplicate();
    } else if (tag == "PR") {
      r.ExpectFields(5);
      TProcedureRow row;
      const std::string_view code = r.Code(1, kProcedureWidth);
      row.Mdc = r.Code(2, 3);
      row.Drg = r.Number(3, 3);
      row.Precedence = r.Number(4, 4);
      refer(row.Drg);
      if (mine) {
        auto& rows = t.Procedures[CodeKey(code)];
        // A code may have several rows, one per MDC. "*" counts as an MDC of its own here, so it
        // may stand beside a row for a particular MDC.
        for (const auto& other : rows) {
          if (other.Mdc == row.Mdc) r.FailDuplicate();
        }
        rows.push_back(std::move(row));
      }
    } else if (tag == "CC") {
      r.ExpectFields(3);
      const std::string_view code = r.Code(1, kDiagnosisWidth);
      const char level = r.Byte(2);
      if (mine && !t.Severities.emplace(CodeKey(code), level).second) r.FailDuplicate();
    } else if (tag == "FLAG") {
      r.ExpectFields(3);
      const std::string_view code = r.Code(1, kProcedureWidth);
      const char flag = r.Byte(2);
      if (mine && !t.ProcedureFlags.emplace(CodeKey(code), flag).second) r.FailDuplicate();
    } else if (tag == "SPLIT") {
      r.ExpectFields(4);
      const int from = r.Number(1, 3);
      const TSplitRow row{r.Byte(2), r.Number(3, 3)};
      refer(from);
      refer(row.Drg);
      if (mine) {
        if (!splitKeys.emplace(from, row.Level).second) r.FailDuplicate();
        auto& rows = t.Splits[from];
        rows.push_back(row);
        // ChooseDrg keeps the last row whose level is reached, so it needs ascending order, by the
        // same unsigned comparison as here.
        std::sort(rows.begin(), rows.end(), [](const TSplitRow& a, const TSplitRow& b) {
          return static_cast<unsigned char>(a.Level) < static_cast<unsigned char>(b.Level);
        });
      }
    } else if (tag == "SEX") {
      r.ExpectFields(2);
      const char sex = r.Byte(1);
      if (mine) {
        if (t.Sexes.find(sex) != std::string::npos) r.FailDuplicate();
        t.Sexes += sex;
      }
    } else if (tag == "ERROR") {
      r.ExpectFields(3);
      const std::string_view kind = r.Fields[1];
      int* slot = kind == "PDX"    ? &t.InvalidDiagnosisDrg
                  : kind == "SEX"  ? &t.InvalidSexDrg
                  : kind == "DATE" ? &t.InvalidDateDrg
                                   : nullptr;
      if (!slot) r.Fail("ERROR kind must be PDX, SEX or DATE");
      const int drg = r.Number(2, 3);
      refer(drg);
      if (mine) {
        // The slots start at -1 and Number() is never negative, so 0 or more means this kind was
        // already given; DRG 0 counts as given too.
        if (*slot >= 0) r.FailDuplicate();
        *slot = drg;
      }
    } else {
      r.FailUnknownTag();
    }
  }
  // Comes before the checks for required records, so that an unknown version is reported as such
  // and not as a missing ERROR record.
  r.CheckVersion(versionCode);
  const std::string where = r.Name + ": version " + std::string(versionCode);
  if (t.InvalidDiagnosisDrg < 0) throw TGrouperError(where + " has no ERROR|PDX| record");
  if (t.InvalidSexDrg < 0) throw TGrouperError(where + " has no ERROR|SEX| record");
  if (t.InvalidDateDrg < 0) throw TGrouperError(where + " has no ERROR|DATE| record");
  if (t.Sexes.empty()) throw TGrouperError(where + " has no SEX record");
}

void ReadOutputDictionary(TDictionaryReader& r, std::string_view versionCode, TGrouperTables& t) {
  while (r.Next()) {
    if (r.Fields[0] != "DRG") r.FailUnknownTag();
    r.ExpectFields(3);
    // DRGs are compared by value: "7" and "007" are the same DRG, and listing both for one version
    // is a duplicate.
    const int drg = r.Number(1, 3);
    if (r.Section == versionCode && !t.DrgLabels.emplace(drg, r.Fields[2]).second) {
      r.FailDuplicate();
    }
  }
  r.CheckVersion(versionCode);
}

}  // namespace

TGrouperTables ParseGrouperTables(const std::string& inputName, std::string_view inputText,
                                  const std::string& outputName, std::string_view outputText,
                                  std::string_view versionCode) {
  TGrouperTables t;
  t.VersionCode = versionCode;
  std::vector<TDrgReference> references;
  TDictionaryReader in(inputName, inputText);
  ReadInputDictionary(in, versionCode, t, references);
  TDictionaryReader out(outputName, outputText);
  ReadOutputDictionary(out, versionCode, t);
  // Needs the complete output dictionary, hence the separate pass. References are in file order,
  // so the first unlisted one is reported, with the line of its input record.
  for (const auto& ref : references) {
    if (!t.DrgLabels.count(ref.Drg)) {
      throw TGrouperError(inputName + ":" + std::to_string(ref.Line) + ": DRG " +
                          std::to_string(ref.Drg) + " is not listed for version " +
                          std::string(versionCode) + " in " + outputName);
    }
  }
  return t;
}

TGrouperTables LoadGrouperTables(const std::string& inputFile, const std::string& outputFile,
                                 std::string_view versionCode) {
  // The readers only view these texts, while the returned tables hold copies. Both files are read
  // before any parsing, so an output dictionary that cannot be read is reported ahead of a bad
  // line in the input dictionary.
  std::string inputText, outputText;
  if (!ReadWholeFile(inputFile, inputText)) {
    throw TGrouperError(CannotOpen("input dictionary", inputFile));
  }
  if (!ReadWholeFile(outputFile, outputText)) {
    throw TGrouperError(CannotOpen("output dictionary", outputFile));
  }
  return ParseGrouperTables(inputFile, inputText, outputFile, outputText, versionCode);
}
