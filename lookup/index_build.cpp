#include "lookup/index_build.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>
#include <system_error>

#include "lookup/index_format.h"
#include "lookup/index_source.h"
#include "lookup/native_names.h"

namespace kormil::lookup {
namespace {

// "cannot WHAT file "PATH": REASON", the wording of the programs' messages
// about files that cannot be used (this library has reasons of its own).
std::string FileMessage(const std::string& what, const std::string& path,
                        const std::string& reason) {
  return "cannot " + what + " file \"" + path + "\": " + reason;
}

// A source row with the file it came from.
struct Row {
  SourceRow row;
  size_t file = 0;
};

bool ReadFile(const std::string& path, std::string* text, std::string* error) {
  // A FIFO would hold the build up and a device such as /dev/zero would be
  // read until memory runs out: a source is a regular file.
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(NativePath(path), ec);
  if (!ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
    *error =
        FileMessage("open the source", path,
                    std::filesystem::is_directory(st) ? "it is a directory" : "not a regular file");
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    *error = FileMessage("open the source", path,
                         errno == ENOENT ? "no such file" : std::generic_category().message(errno));
    return false;
  }
  text->clear();
  char chunk[65536];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text->append(chunk, n);
  const bool failed = std::ferror(f) != 0;
  const int failure = errno;
  std::fclose(f);
  if (failed) {
    *error = FileMessage("read the source", path, std::generic_category().message(failure));
    return false;
  }
  return true;
}

// Runs statements without parameters (schema, pragmas, transactions).
bool Exec(sqlite3* db, const char* sql, std::string* error) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  *error = sqlite3_errmsg(db);
  return false;
}

// A new folder "<out_path>.tmp<digits>" beside `out_path`, made for the
// one file BuildIndex writes: creating a folder fails when the name exists,
// so no other file is ever taken over and no link is followed, without a
// platform call. Empty when none could be made.
std::filesystem::path CreatePrivateFolder(const std::string& out_path) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path path =
        NativePath(out_path + ".tmp" + std::to_string(random() % 1000000000u));
    std::error_code ec;
    if (std::filesystem::create_directory(path, ec)) return path;
  }
  return {};
}

// The index of the source that is the file `out_path`: the same name, or
// the same file through a link (the system's file identity: device and
// inode, on Windows volume and file index). -1 when none is.
long SourceThatIsOutput(const std::string& out_path, const std::vector<std::string>& sources) {
  std::error_code ec;
  const std::filesystem::path out = NativePath(out_path);
  const std::filesystem::path out_name = std::filesystem::absolute(out, ec).lexically_normal();
  const bool out_exists = std::filesystem::exists(out, ec);
  for (size_t i = 0; i < sources.size(); ++i) {
    const std::filesystem::path source = NativePath(sources[i]);
    if (sources[i] == out_path ||
        (!out_name.empty() &&
         std::filesystem::absolute(source, ec).lexically_normal() == out_name)) {
      return static_cast<long>(i);
    }
    if (out_exists && std::filesystem::equivalent(source, out, ec) && !ec)
      return static_cast<long>(i);
  }
  return -1;
}

// Writes the sorted rows into the empty database file `path`.
bool WriteRows(const std::string& path, const std::vector<Row>& rows, std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(SqliteFileName(path).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
      SQLITE_OK) {
    *error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return false;
  }
  // The file is private until the rename, so it needs no rollback journal.
  bool ok = Exec(db, "PRAGMA journal_mode=OFF", error) && Exec(db, "BEGIN", error) &&
            Exec(db, kCreateSchemaSql, error);
  sqlite3_stmt* meta = nullptr;
  if (ok && sqlite3_prepare_v2(db, "INSERT INTO meta(name, value) VALUES(?1, ?2)", -1, &meta,
                               nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    ok = false;
  }
  RowChecksum checksum;
  for (const Row& r : rows) checksum.AddRow(r.row.key, r.row.cols);
  const std::string checksum_text = FormatChecksum(checksum.Value());
  const char* const meta_rows[][2] = {{"format", kIndexFormatName},
                                      {"version", kIndexFormatVersion},
                                      {"checksum", checksum_text.c_str()}};
  for (const auto& m : meta_rows) {
    if (!ok) break;
    sqlite3_bind_text(meta, 1, m[0], -1, SQLITE_STATIC);
    sqlite3_bind_text(meta, 2, m[1], -1, SQLITE_STATIC);
    if (sqlite3_step(meta) != SQLITE_DONE) {
      *error = sqlite3_errmsg(db);
      ok = false;
    }
    sqlite3_reset(meta);
  }
  sqlite3_finalize(meta);
  sqlite3_stmt* insert = nullptr;
  if (ok && sqlite3_prepare_v2(db, "INSERT INTO rows(key, cols) VALUES(?1, ?2)", -1, &insert,
                               nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    ok = false;
  }
  for (const Row& r : rows) {
    if (!ok) break;
    sqlite3_bind_blob64(insert, 1, r.row.key.data(), r.row.key.size(), SQLITE_STATIC);
    // A zero-length blob, never NULL, for a row without columns.
    sqlite3_bind_blob64(insert, 2, r.row.cols.data(), r.row.cols.size(), SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      *error = sqlite3_errmsg(db);
      ok = false;
    }
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ok = ok && Exec(db, "COMMIT", error);
  if (sqlite3_close(db) != SQLITE_OK && ok) {
    *error = "cannot close";
    ok = false;
  }
  return ok;
}

}  // namespace

bool WriteIndex(const std::string& path, const std::vector<std::string>& source_paths,
                std::string* error, const BuildOptions& options) {
  std::vector<Row> rows;
  for (size_t f = 0; f < source_paths.size(); ++f) {
    std::string text;
    if (!ReadFile(source_paths[f], &text, error)) return false;
    std::vector<SourceRow> parsed;
    size_t line = 0;
    std::string reason;
    if (!ParseSourceText(text, &parsed, &line, &reason)) {
      *error = source_paths[f] + ":" + std::to_string(line) + ": " + reason;
      return false;
    }
    for (SourceRow& r : parsed) rows.push_back(Row{std::move(r), f});
  }

  // Key byte order; equal keys keep their source order, so the second of a
  // pair is the one reported.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.row.key < b.row.key; });
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].row.key == rows[i - 1].row.key) {
      const Row& first = rows[i - 1];
      const Row& again = rows[i];
      *error = source_paths[again.file] + ":" + std::to_string(again.row.line) +
               ": duplicate key \"" + again.row.key + "\" (first in " + source_paths[first.file] +
               ":" + std::to_string(first.row.line) + ")";
      return false;
    }
  }

  if (rows.empty() && !options.allow_empty) {
    *error = (source_paths.size() == 1 ? source_paths[0] + ": no rows" : "no rows in the sources") +
             " (an empty index is built only with --allow-empty)";
    return false;
  }

  std::string reason;
  if (!WriteRows(path, rows, &reason)) {
    *error = path + ": " + reason;
    return false;
  }
  return true;
}

bool BuildIndex(const std::string& out_path, const std::vector<std::string>& source_paths,
                std::string* error, const BuildOptions& options) {
  // Checked before anything is read: the rename at the end would replace
  // the source with the index.
  if (const long self = SourceThatIsOutput(out_path, source_paths); self >= 0) {
    const std::string& source = source_paths[static_cast<size_t>(self)];
    *error = out_path + ": the output is also a source" +
             (source == out_path ? std::string() : " (as " + source + ")");
    return false;
  }

  const std::filesystem::path folder = CreatePrivateFolder(out_path);
  if (folder.empty()) {
    *error = FileMessage("create the index", out_path, "no temporary folder can be made beside it");
    return false;
  }
  const std::filesystem::path temp_path = folder / "index.inx";
  const std::string temp = NameOfPath(temp_path);
  std::error_code ec;
  // The folder is new and ours: the empty file is made in it as it comes.
  bool ok = std::ofstream(temp_path, std::ios::binary).good();
  if (!ok)
    *error = FileMessage("create the index", out_path, "no temporary file can be made beside it");
  ok = ok && WriteIndex(temp, source_paths, error, options);
  if (ok) {
    std::filesystem::rename(temp_path, NativePath(out_path), ec);
    if (ec) {
      *error = out_path + ": " + ec.message();
      ok = false;
    }
  }
  std::filesystem::remove_all(folder, ec);
  return ok;
}

bool DumpIndex(const std::string& index_path, std::FILE* out, std::string* error) {
  std::string reason;
  IndexMeta meta;
  sqlite3* db = OpenIndexDatabase(index_path, &reason, &meta);
  if (db == nullptr) {
    *error = FileMessage("open the index", index_path, reason);
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  // BLOB keys sort by memcmp, which is key byte order.
  int rc = sqlite3_prepare_v2(db, "SELECT key, cols FROM rows ORDER BY key", -1, &stmt, nullptr);
  bool ok = rc == SQLITE_OK;
  if (!ok) *error = FileMessage("read the index", index_path, IndexReadError(db, rc));
  // The rows are written only once they match the checksum.
  std::string text;
  RowChecksum checksum;
  while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key_data = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    const std::string_view key(key_data ? key_data : "",
                               static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    const auto* cols_data = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
    const std::string_view cols(cols_data ? cols_data : "",
                                static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
    checksum.AddRow(key, cols);
    // Refuse a row that would read back as another row (or none).
    if (key.empty() || key.front() == '#' ||
        key.find_first_of(std::string_view("|\n\r\0", 4)) != std::string_view::npos ||
        cols.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) {
      *error = index_path + ": row with key \"" + std::string(key) +
               "\" cannot be written as a source row";
      ok = false;
      break;
    }
    text += FormatSourceRow(key, cols);
  }
  if (ok && rc != SQLITE_DONE) {
    *error = FileMessage("read the index", index_path, IndexReadError(db, rc));
    ok = false;
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (ok && meta.has_checksum && checksum.Value() != meta.checksum) {
    *error = FileMessage("read the index", index_path, kChecksumMismatch);
    ok = false;
  }
  if (ok &&
      (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)) {
    *error = "write error";
    ok = false;
  }
  return ok;
}

}  // namespace kormil::lookup
