/*
 * Derives file names purely from text, without looking at the disk; separators decide where the
 * last path component starts.
 */
#include "batch/file_names.h"

#include "common/path_names.h"

std::string ReplaceExtension(std::string_view name, std::string_view extension) {
  const std::size_t start = LastComponentStart(name);
  const auto dot = name.rfind('.');
  std::string out;
  // A dot before `start` belongs to a folder: "/a.b/c" with ".gri" gives "/a.b/c.gri".
  if (dot != std::string_view::npos && dot >= start)
    out.assign(name.substr(0, dot));
  else
    out.assign(name);
  out.append(extension);
  return out;
}

std::string IntermediateStem(std::string_view in, std::string_view workDir) {
  if (workDir.empty()) return std::string(in);
  std::string stem(workDir);
  if (!EndsInSeparator(stem)) stem += kDirSeparator;
  stem.append(in.substr(LastComponentStart(in)));
  return stem;
}
