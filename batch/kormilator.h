// TKormilator: the one object that holds the state of a run of kormil and
// offers the stages as operations. The logic of each stage lives in free
// functions over just the parts of this state they need; the operations here
// wire them to the run's fields and files.
#ifndef KORMILAN_BATCH_KORMILATOR_H
#define KORMILAN_BATCH_KORMILATOR_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "casedata/case_record.h"
#include "common/auto_list.h"
#include "common/text_file.h"

class TRunSummary;
class TProgressLine;

constexpr int kRecordBufferSize = 1024;
constexpr int kGrouperInRecordSize = 390;
constexpr int kGrouperOutRecordSize = 550;

// The program's name, version and date as the version line shows them.
inline constexpr std::string_view kProgramName = "Kormilan";
inline constexpr std::string_view kProgramVersion = "6.0/1.8/10";
inline constexpr std::string_view kProgramDate = "19.12.2007";

class TKormilator {
 public:
  // Sets ProgramDir to the executable's directory and opens "drg.inx" and
  // "dom.inx" there. `programDir` overrides the directory (tests).
  explicit TKormilator(std::string programDir = std::string());
  // Closes DrgIndex, then DomIndex.
  ~TKormilator();
  TKormilator(const TKormilator&) = delete;
  TKormilator& operator=(const TKormilator&) = delete;

  // ---- batch driver ----
  // Reads the arguments (without the program name) and "kormil.ini", derives
  // the file names and deletes an old result file. A missing mandatory
  // setting throws TProgramExit{1} after its messages.
  void ReadCommandLine(const std::vector<std::string>& args);
  // Throws TKormilError naming the file when an index could not be opened.
  void CheckIndexes() const;
  // Loads "auto.txt" from ProgramDir.
  void LoadAutoList();
  // Sets CwVersion, GrouperVersion and AutoListLabel from the auto-list row
  // of the year in the first four characters of `date`, and
  // RecordVersionSetting to "1.1".
  void SelectVersionsByYear(std::string_view date);
  // Runs the stages of InFormat.
  void RunStages();
  // Builds the grouper command line, starts the grouper and checks that it
  // left a result file of at least 128 bytes; else TProgramExit{1}.
  void RunGrouper();

  // ---- case data and conversion ----
  // Empties the case record and presets the fixed result fields.
  void ResetCase();
  // Resets and fills the case record from one SPG case line.
  void ParseCaseLine(std::string_view line);
  // Maps the two-digit codes of a "P" case into one-character codes.
  void MapCodes();
  // Record buffer access, positions 1 to 1024.
  void ClearRecordBuffer();
  void PutField(std::string_view text, int position, int width);
  void BuildGrouperRecord();
  // SPG input file -> grouper input file.
  void WriteGrouperInput();
  // BFS input file -> SPG input file.
  void DetectBfsLayout();
  void ConvertBfsToSpg();
  // MEDSTAT family: one case -> grouper input file ("" or "1.7"), one
  // record per diagnosis that takes its turn as principal diagnosis.
  void ConvertMedstat(std::string_view variant);
  // MEDSTATFAC: weighs the group of one facility line and writes its result
  // line; throws TKormilError when the line cannot be read, weighed or
  // written (no result file is left then unless the writing failed).
  void ConvertMedstatFac();

  // ---- SPG grouping and results ----
  // Settles FinalGroup, SpgTrace and the group attributes for the grouper
  // result record in RecordBuffer.
  void ApplySpgRules();
  void SetSpecialGroupStay();
  // Reloads the group row of FinalGroup and computes EffectiveCostWeight and
  // OutlierClass.
  void ComputeCostWeight();
  // The result run over the grouper result file.
  void CalculateResults();
  // Its two paths. RunPairedCases groups each line of the SPG input file
  // with its record, on worker threads, and writes the result lines in
  // order; RunRecords writes one line of layout A, B or C per record. Both
  // return the message on records that do not match the cases (empty when
  // they do) and throw TKormilError naming the record where they stopped.
  std::string RunPairedCases(TLineReader& caseLines, TBlockReader& groupedRecords);
  std::string RunRecords(TBlockReader& groupedRecords);
  // Run summary and progress line. PrepareReports, before the stages, sets
  // up what the settings ask for: the summary when SummaryFileName is given,
  // the progress line when the run is visible and standard error is a
  // terminal. NoteResultRecord counts each result line once it is written.
  // FinishReports ends the progress line and writes the summary with
  // `fault` (empty: the run completed); it returns the text of a failure
  // to write it, empty on success.
  void PrepareReports();
  void NoteResultRecord(std::int32_t recordIndex);
  // Counts `lines` result lines at once; `part` holds their figures.
  void NoteResultLines(std::int64_t lines, const TRunSummary* part);
  std::string FinishReports(std::string_view fault);

  // ---- result lines ----
  // Appends the 105 fields of the SPG case line (no line end) to `line`.
  void WriteCaseEcho(std::string& line) const;
  // Appends result fields 106 to 126 (no line end) to `line`.
  void WriteResultFields(std::string& line) const;
  // Write one whole line of layout A, B or C into OutFile: the full form for
  // record index 0, the short form for any other.
  void WriteMedstatLine(std::int32_t recordIndex);
  void WriteMedstatDrgLine(std::int32_t recordIndex);
  void WriteDrgPrfLine(std::int32_t recordIndex);

  // ---- run settings and file state ----
  bool ExtendedLayout = false;
  bool AutoMode = false;
  bool Visible = false;
  bool NoGrouperRun = false;
  std::string ProgramDir;
  std::int32_t Timeout = -1;
  std::string DateSchema = "CH";
  std::string InFormat;
  std::string OutFormat;
  bool HasInData = false;
  std::string InData;
  std::string InFileName;
  std::string SpgInFileName;
  std::string OutFileName;
  std::string GrouperInFileName;
  std::string GrouperOutFileName;
  std::string SummaryFileName;  // "-summary"; empty: no summary
  TLineWriter OutFile;
  std::unique_ptr<TRunSummary> Summary;
  std::unique_ptr<TProgressLine> Progress;
  char RecordBuffer[kRecordBufferSize];
  // Byte at 1-based position `pos` of the record buffer.
  char& RecordAt(int pos) { return RecordBuffer[pos - 1]; }

  // ---- the case in hand ----
  TCaseRecord Case;

  // ---- run-wide values ----
  char Language = 0;
  std::string RecordVersionSetting = "1.0";
  std::string GrouperVersion;
  std::string AutoListLabel;
  std::string CwVersion;
  std::int32_t DrgIndex = 0;
  std::int32_t DomIndex = 0;
  TAutoList AutoList;
};

// The program body: creates the object, reads the command line, runs the
// stages and returns the exit code. `args` excludes the program name.
int RunKormil(const std::vector<std::string>& args, std::string programDir = std::string());

#endif
