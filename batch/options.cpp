/*
 * Describes the command-line options in two constant tables and hands each out as a span over
 * static storage, valid for the whole program. Where the accepted values are defined elsewhere, a
 * row points to a function that lists them when called, so they are not repeated here.
 */
#include "batch/options.h"

#include "batch/grouper_run.h"
#include "batch/input_formats.h"
#include "common/text_helpers.h"
#include "spg/version_profiles.h"

namespace {

std::string CostWeightVersionNames() {
  return CommaJoined(OfferedVersions()) + " (a leading CH is dropped)";
}

// A row that stops after its text leaves Values null. The text of "-informat" is empty because the
// names from InputFormatNames stand for it.
constexpr TKormilOption kRunOptions[] = {
    {"-infile", "FILE", "the input file"},
    {"-indata", "CASE", "the one case of a single-case format, instead of a file"},
    {"-outfile", "FILE", "the result file (default: the input file's name with _drg.txt)"},
    {"-informat", "FORMAT", "", &InputFormatNames},
    {"-cw", "VERSION", "cost-weight version: ", &CostWeightVersionNames},
    {"-grouper", "VERSION", "grouper version: ", &GrouperVersionNames},
    {"-auto", "", "versions by the discharge year, from auto.txt"},
    {"-language", "D|F", "group texts in German or French"},
    {"-hide", "0", "messages on standard output"},
    {"-no3m", "1", "DRG: read the grouper result file already beside the input"},
    {"-summary", "FILE", "a run summary (CSV)"},
    {"-quality", "FILE", "the cases to look at, with their findings (CSV)"},
    {"-report", "FILE", "a report of the run with charts (HTML)"},
    {"-timeout", "SECONDS", "the longest the grouper may run"},
    {"-workdir", "DIR",
     "the folder of the intermediate files and the lock (default: beside the\n"
     "input file)"},
    {"-keep", "0", "remove the intermediate files the run wrote once it succeeded"},
    {"-progress", "FILE",
     "a line a second for programs: progress;STAGE;DONE;EXPECTED;PER_SECOND\n"
     "(- for standard error)"},
    {"-outformat", "TEXT", "accepted, not used"},
};

// RunKormil compares the argument with its own literals, and only when it is the sole one, so a
// spelling added here must be added there too.
constexpr TKormilOption kAnswerOptions[] = {
    {"-h, --help, -?", "", "this text"},
    {"--version", "", "the version line"},
};

}  // namespace

std::span<const TKormilOption> KormilRunOptions() { return kRunOptions; }

std::span<const TKormilOption> KormilAnswerOptions() { return kAnswerOptions; }
