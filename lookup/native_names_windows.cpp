/*
 * Converts file names between the ANSI code page and the Unicode forms that SQLite and
 * std::filesystem take. UTF-16 is the common middle: SqliteFileName goes through Wide and then
 * Narrow, while NativePath and NameOfPath each need one of the two.
 */
#include "lookup/native_names.h"

#include <windows.h>

namespace kormil::lookup {
namespace {

// `text` in code page `from` as UTF-16.
std::wstring Wide(const std::string& text, UINT from) {
  // The Windows call treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return {};
  // Without an output buffer the call only returns the length needed; the second call fills the
  // string.
  const int n =
      MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

// `text` in code page `to`.
std::string Narrow(const std::wstring& text, UINT to) {
  if (text.empty()) return {};
  // The last two arguments must be null when `to` is CP_UTF8.
  const int n = WideCharToMultiByte(to, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(to, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

}  // namespace

std::string SqliteFileName(const std::string& name) { return Narrow(Wide(name, CP_ACP), CP_UTF8); }

std::filesystem::path NativePath(const std::string& name) {
  return std::filesystem::path(Wide(name, CP_ACP));
}

std::string NameOfPath(const std::filesystem::path& path) { return Narrow(path.native(), CP_ACP); }

}  // namespace kormil::lookup
