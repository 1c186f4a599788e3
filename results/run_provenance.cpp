#include "results/run_provenance.h"

#include "common/file_facts.h"
#include "common/number_format.h"
#include "common/text_helpers.h"
#include "common/windows_command_line.h"

std::string CommandLineText(std::string_view program, const std::vector<std::string>& args) {
  std::vector<std::string> argv{std::string(program)};
  argv.insert(argv.end(), args.begin(), args.end());
  return ShownBytes(WindowsCommandLine(argv));
}

TProvenance RunProvenance(const TRunSettings& s, TIndexHandles indexes) {
  TProvenance p;
  p.CommandLine = CommandLineText("kormil", s.Arguments);
  // A single case given on the command line has no input file.
  if (const TFileFacts input = s.HasInData ? TFileFacts{} : FileFactsOf(s.Files.In); input.Known) {
    p.InputSize = FormatInteger(input.Size);
    p.InputModified = input.ModifiedUtc;
  }
  p.DrgIndex = s.ProgramDir + "drg.inx";
  p.DomIndex = s.ProgramDir + "dom.inx";
  p.DrgChecksum = std::string(IndexChecksum(indexes.Drg));
  p.DomChecksum = std::string(IndexChecksum(indexes.Dom));
  return p;
}
