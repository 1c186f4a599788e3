#include "grouper/arguments.h"

#include <algorithm>

std::optional<TGrouperArguments> ParseGrouperArguments(const std::vector<std::string>& args) {
  TGrouperArguments a;
  struct TOption {
    const char* Name;
    std::string* Value;  // null: a flag
    bool Seen = false;
  } options[] = {{"-i", &a.InputFile},         {"-u", &a.ResultFile}, {"-it", &a.InputDictionary},
                 {"-ut", &a.OutputDictionary}, {"-e", nullptr},       {"-g", &a.VersionCode}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    TOption* o = std::find_if(std::begin(options), std::end(options),
                              [&](const TOption& x) { return args[i] == x.Name; });
    if (o == std::end(options) || o->Seen) return std::nullopt;
    o->Seen = true;
    if (o->Value) {
      if (++i == args.size()) return std::nullopt;
      *o->Value = args[i];
    }
  }
  for (const TOption& o : options) {
    if (!o.Seen) return std::nullopt;
  }
  for (const std::string* file :
       {&a.InputFile, &a.ResultFile, &a.InputDictionary, &a.OutputDictionary}) {
    if (file->empty()) return std::nullopt;
  }
  if (a.VersionCode.size() != 5 || !std::all_of(a.VersionCode.begin(), a.VersionCode.end(),
                                                [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return a;
}

std::string GrouperUsage() {
  return "usage: kormil-grouper -i INPUT -u RESULT -it INPUT_DICTIONARY -ut OUTPUT_DICTIONARY "
         "-e -g NNNNN\n";
}
