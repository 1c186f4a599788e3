/*
 * Collects what the summary and the report say about the origin of a run's figures. RunProvenance
 * fills one TProvenance from the settings, the open index files and, when a grouper was called,
 * its facts; what is not known stays an empty string.
 */
#include "results/run_provenance.h"

#include "common/file_facts.h"
#include "common/number_format.h"
#include "common/program_version.h"
#include "common/text_helpers.h"
#include "common/windows_command_line.h"

std::string CommandLineText(std::string_view program, const std::vector<std::string>& args) {
  // The program goes in as the first argument, so it is quoted by the same rules as the rest.
  std::vector<std::string> argv{std::string(program)};
  argv.insert(argv.end(), args.begin(), args.end());
  return ShownBytes(WindowsCommandLine(argv));
}

std::string StandInGrouperWarning(const TGrouperFacts& grouper) {
  return "the grouper \"" + grouper.Program + "\" is the stand-in shipped with " +
         std::string(kProgramName) +
         " (its dictionaries are the stand-in's): its groups are made up for tests, not for "
         "production";
}

TProvenance RunProvenance(const TRunSettings& s, TIndexHandles indexes,
                          const TGrouperFacts* grouper) {
  TProvenance p;
  p.CommandLine = CommandLineText("kormil", s.Arguments);
  // A single case given on the command line has no input file.
  if (const TFileFacts input = s.HasInData ? TFileFacts{} : FileFactsOf(s.Files.In); input.Known) {
    // Set together with the change time or not at all, so a size never stands without its date.
    p.InputSize = FormatInteger(input.Size);
    p.InputModified = input.ModifiedUtc;
  }
  p.DrgIndex = s.ProgramDir + "drg.inx";
  p.DomIndex = s.ProgramDir + "dom.inx";
  p.DrgChecksum = std::string(IndexChecksum(indexes.Drg));
  p.DomChecksum = std::string(IndexChecksum(indexes.Dom));
  if (grouper) {
    p.GrouperProgram = grouper->Program;
    if (const TFileFacts program = FileFactsOf(grouper->Program); program.Known) {
      p.GrouperSize = FormatInteger(program.Size);
      p.GrouperModified = program.ModifiedUtc;
    }
    p.GrouperDictionaries = grouper->Dictionaries;
    if (grouper->StandIn) p.GrouperWarning = StandInGrouperWarning(*grouper);
  }
  return p;
}
