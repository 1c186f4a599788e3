#include "batch/file_names.h"

std::string ReplaceExtension(std::string_view name, std::string_view extension) {
  const auto slash = name.rfind('/');
  const auto dot = name.rfind('.');
  std::string out;
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
    out.assign(name.substr(0, dot));
  else
    out.assign(name);
  out.append(extension);
  return out;
}
