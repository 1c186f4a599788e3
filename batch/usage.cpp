#include "batch/usage.h"

#include "batch/grouper_run.h"
#include "batch/input_formats.h"
#include "common/run_settings.h"
#include "spg/version_profiles.h"

std::string VersionLine() {
  return std::string(kProgramName) + " " + std::string(kProgramVersion) + " " +
         std::string(kProgramDate);
}

std::string UsageText(bool brief) {
  std::string text =
      "usage: kormil -infile=FILE -informat=FORMAT -cw=VERSION -grouper=VERSION [options]\n"
      "       kormil -indata=CASE -outfile=FILE -informat=FORMAT -auto [options]\n";
  if (brief) return text + "kormil -h lists the options.\n";
  std::string cwVersions;
  for (const TVersionProfile& p : VersionProfiles()) {
    if (p.CwVersion == "3_1") continue;  // the default, not a version to ask for
    if (!cwVersions.empty()) cwVersions += ", ";
    cwVersions += p.CwVersion;
  }
  text +=
      "\n"
      "Groups the cases of FILE and writes one result line per case.\n"
      "\n"
      "  -infile=FILE      the input file\n"
      "  -indata=CASE      the one case of a single-case format, instead of a file\n"
      "  -outfile=FILE     the result file (default: the input file's name with _drg.txt)\n"
      "  -informat=FORMAT  " +
      InputFormatNames() +
      "\n"
      "  -cw=VERSION       cost-weight version: " +
      cwVersions +
      " (a leading CH is dropped)\n"
      "  -grouper=VERSION  grouper version: " +
      GrouperVersionNames() +
      "\n"
      "  -auto             versions by the discharge year, from auto.txt\n"
      "  -language=D|F     group texts in German or French\n"
      "  -hide=0           messages on standard output\n"
      "  -no3m=1           DRG: read the grouper result file already beside the input\n"
      "  -summary=FILE     a run summary (CSV)\n"
      "  -quality=FILE     the cases to look at, with their findings (CSV)\n"
      "  -report=FILE      a report of the run with charts (HTML)\n"
      "  -progress=FILE    a line a second for programs: progress;STAGE;DONE;EXPECTED;PER_SECOND\n"
      "                    (- for standard error)\n"
      "  -timeout=SECONDS  the longest the grouper may run\n"
      "  -h, --help, -?    this text\n"
      "  --version         the version line\n"
      "\n"
      "Exit code 0 after a run, 1 after an abort or a fault, whose reason goes to\n"
      "standard error.\n"
      "\n"
      "Example: kormil -infile=cases.dat -informat=MS -cw=6.0 -grouper=1.8 -language=D\n";
  return text;
}
