// Speed of the result run: generates seeded, realistic SPG case files with
// their grouper result files and reference indexes, runs
//   kormil -informat=DRG -no3m= -cw=6.0 -grouper=1.8
// on them and prints cases per second and the peak memory of the run.
//
// Usage: bench_result_run [CASES...]   (default: 100000 1000000)
// The built programs are taken from the build's bin directory; the files
// are made in a fresh directory under $TMPDIR (or /tmp) and removed after,
// unless BENCH_KEEP is set.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/child_run.h"
#include "common/grouper_records.h"

namespace fs = std::filesystem;

namespace {

// Does not return, so callers go on as if their check had passed.
void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_result_run: %s\n", what.c_str());
  std::exit(1);
}

// An offset of common/grouper_records.h (from 0, never negative) as a
// position in a record held in a std::string.
std::size_t At(int offset) { return static_cast<std::size_t>(offset); }

// Reference data: group rows of the 6.0 and 5.1 catalogues and the lists
// and tables of the SPG rules.
struct TCatalogue {
  // Codes are kept as text. MakeCases takes pointers into Diagnoses and Procedures, so these
  // vectors must not change while it runs.
  std::vector<std::string> Drgs, Diagnoses, Procedures;
};

// Draws from the caller's generator by reference, so an added or moved draw changes everything
// generated after it. The kormil-index program must already be in `dir`, because the last step
// runs it from there.
TCatalogue MakeCatalogue(std::mt19937_64& rng, const std::string& dir) {
  TCatalogue cat;
  // Steps of 1 or 2 give rising numbers without repeats, between 450 and 900 of them.
  for (int d = 1; d <= 900; d += 1 + static_cast<int>(rng() % 2))
    cat.Drgs.push_back(std::to_string(d));
  for (int i = 0; i < 3000; ++i) {
    // Holds at most five characters and the terminator: 'I', 5, 3 gives "I053", and a further
    // digit 7 gives "I0537". Codes may repeat in the pool.
    char code[8];
    std::snprintf(code, sizeof code, "%c%02d%d%s", 'A' + static_cast<int>(rng() % 26),
                  static_cast<int>(rng() % 100), static_cast<int>(rng() % 10),
                  rng() % 2 ? std::to_string(rng() % 10).c_str() : "");
    cat.Diagnoses.push_back(code);
  }
  for (int i = 0; i < 2000; ++i) {
    char code[8];
    // Zero padding keeps every code at four characters, which the result record relies on: 42
    // becomes "0042".
    std::snprintf(code, sizeof code, "%04d", static_cast<int>(rng() % 10000));
    cat.Procedures.push_back(code);
  }
  std::uniform_real_distribution<double> weight(0.2, 6.0);
  std::string drg = "# group rows\n";
  for (const char* version : {"6.0", "5.1"}) {
    for (const auto& d : cat.Drgs) {
      const double cw = weight(rng);
      // The bounds hang together: `ht` is 3 to 12 above `alos`, so it stays above the printed stay
      // even with its decimal digit. An `alos` of 2 gives an `ht` of 5 to 14, and the field after
      // it is 8 higher.
      const int alos = 2 + static_cast<int>(rng() % 12);
      const int lt = 1 + static_cast<int>(rng() % 3);
      const int ht = alos + 3 + static_cast<int>(rng() % 10);
      char nums[160];
      std::snprintf(nums, sizeof nums, "%.3f|%d.%d|%d|%d|%d|%.2f|%.2f", cw, alos,
                    static_cast<int>(rng() % 10), lt, ht, ht + 8,
                    1.5 + static_cast<double>(rng() % 100) / 100.0,
                    0.5 + static_cast<double>(rng() % 50) / 100.0);
      // Drawn once and used three times, so that the number and both category texts of a row
      // agree.
      const std::string mdc = std::to_string(1 + rng() % 25);
      drg += std::string(version) + "#" + d + "|" + (rng() % 3 ? "M" : "P") + "|R" + d + "|" + mdc +
             "|Hauptkategorie " + mdc + " Krankheiten und Stoerungen|Categorie majeure " + mdc +
             " maladies et troubles|Gruppe " + d + " mit komplexer Diagnose|Groupe " + d +
             " avec diagnostic complexe|" + nums + "|" + (rng() % 5 ? "A" : "B") +
             "|||K2|Verwandt 2|Apparente 2|K3|Verwandt 3|Apparente 3|K4|Verwandt 4|Apparente 4|\n";
    }
  }
  std::string dom = "# lists and tables\n";
  // Appends `count` rows such as "cw6.0_Lcdef_0042|KEY|". Draws are made with replacement, so
  // `count` is an upper bound on the different keys.
  auto list = [&](const char* name, const std::vector<std::string>& pool, int count,
                  const char* value = "KEY|") {
    for (int i = 0; i < count; ++i)
      dom += std::string("cw6.0_") + name + "_" + pool[rng() % pool.size()] + "|" + value + "\n";
  };
  list("Lpremdc", {"103", "302", "480", "495", "512", "541"}, 6);
  for (const char* name : {"Lcdef", "Litic", "Listimc", "Lkiduri", "Lenmt", "Lopknee", "Licc",
                           "Lexcendo", "Lincendo", "Lcranio", "Lcardio", "Lsgd", "Tdelic"})
    list(name, cat.Procedures, 40);
  list("Laclk", cat.Diagnoses, 40);
  list("Lnoaclk", cat.Diagnoses, 40);
  list("Lnicc", cat.Drgs, 60);
  list("Lapincsh", cat.Drgs, 80);
  list("Lapexcsh", cat.Drgs, 20);
  // Unlike the list rows, these carry two DRG numbers after KEY, drawn independently of the one in
  // the key.
  for (int i = 0; i < 150; ++i) {
    const std::string& d = cat.Drgs[rng() % cat.Drgs.size()];
    dom += "cw6.0_Tapcc_" + d + "|KEY|" + cat.Drgs[rng() % cat.Drgs.size()] + "|" +
           cat.Drgs[rng() % cat.Drgs.size()] + "|\n";
  }
  // The rows are drawn with repetition; the index tool refuses a key twice.
  std::string unique;
  std::set<std::string> seen;
  // Every row in `dom` ends with a newline, so find succeeds each time and `start` finally equals
  // the size.
  for (std::size_t start = 0, end; start < dom.size(); start = end + 1) {
    end = dom.find('\n', start);
    const std::string row = dom.substr(start, end - start);
    // The key is the text before the first '|'. Of two rows for "cw6.0_Tapcc_17" the first stays,
    // even if their values differ.
    if (seen.insert(row.substr(0, row.find('|'))).second) unique += row + "\n";
  }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // index tool opens it.
  std::ofstream(dir + "drg.txt", std::ios::binary) << drg;
  std::ofstream(dir + "dom.txt", std::ios::binary) << unique;
  for (const char* name : {"drg", "dom"}) {
    const TChildCost c = RunChild(
        {dir + "kormil-index", "build", dir + name + ".inx", dir + name + ".txt"}, {dir, ""});
    if (c.ExitCode != 0) Fail(std::string("cannot build ") + name + ".inx");
  }
  return cat;
}

// Writes `count` cases: one SPG case line each and its grouper result record.
void MakeCases(std::mt19937_64 rng, const TCatalogue& cat, long count, const std::string& dir) {
  // Mode "wb" empties the files of the previous count and leaves the "\r\n" written below
  // untouched.
  std::FILE* spi = std::fopen((dir + "cases.spi").c_str(), "wb");
  std::FILE* gro = std::fopen((dir + "cases.gro").c_str(), "wb");
  if (!spi || !gro) Fail("cannot create the case files");
  std::string line, record;
  for (long n = 0; n < count; ++n) {
    const int day = 1 + static_cast<int>(rng() % 300);
    // Eight percent of the cases draw from 0 to 59 days, the others from 0 to 11.
    const int stay = static_cast<int>(rng() % 100 < 8 ? rng() % 60 : rng() % 12);
    const int inHour = static_cast<int>(rng() % 24), outHour = static_cast<int>(rng() % 24);
    char adm[16], dis[16], birth[12], id[24];
    // Day numbers of 2007 turned into month and day roughly (28-day months).
    std::snprintf(adm, sizeof adm, "2007%02d%02d%02d%02d", 1 + (day - 1) / 28 % 12,
                  1 + (day - 1) % 28, inHour, static_cast<int>(rng() % 60));
    // A year here has 12 * 28 = 336 days. Day 300 with a stay of 40 gives 340, hence year 2008,
    // month 1, day 4.
    const int outDay = day + stay;
    std::snprintf(dis, sizeof dis, "%04d%02d%02d%02d%02d", 2007 + (outDay - 1) / 336,
                  1 + (outDay - 1) / 28 % 12, 1 + (outDay - 1) % 28, outHour,
                  static_cast<int>(rng() % 60));
    const int age = static_cast<int>(rng() % 95);
    std::snprintf(birth, sizeof birth, "%04d%02d%02d", 2007 - age, 1 + static_cast<int>(rng() % 12),
                  1 + static_cast<int>(rng() % 28));
    // The same id goes into the case line and to the start of the result record, which ties the
    // two files together.
    std::snprintf(id, sizeof id, "K%08ld", n + 1);
    // There is at least one diagnosis, the principal one, but there may be no procedure.
    const int nDiag = 1 + static_cast<int>(rng() % 9), nProc = static_cast<int>(rng() % 7);
    std::vector<const std::string*> diags, procs;
    for (int i = 0; i < nDiag; ++i) diags.push_back(&cat.Diagnoses[rng() % cat.Diagnoses.size()]);
    for (int i = 0; i < nProc; ++i) procs.push_back(&cat.Procedures[rng() % cat.Procedures.size()]);

    line.clear();
    // Ends each field with '|', including the last, so an empty value still takes up its position.
    auto field = [&](std::string_view v) {
      line.append(v);
      line.push_back('|');
    };
    // The comma operator runs the calls from left to right, so source order is field order.
    field("DRG"), field(id), field("B"), field(""), field("Kormilan_6.0/1.8/10"), field("10");
    field("1"), field("01"), field(id), field("A"), field(rng() % 2 ? "1" : "2"), field(birth);
    field(std::to_string(age)), field(""), field(""), field(adm), field(rng() % 4 ? "1" : "2");
    field(rng() % 5 ? "2" : "1"), field(""), field(""), field(""), field(""),
        field(rng() % 20 ? "" : "24"), field(""), field("1"), field(dis), field("1"), field("1");
    field("1");
    // All 30 places are written, blank or not, to keep later fields in position.
    for (std::size_t i = 0; i < 30; ++i) field(i < diags.size() ? std::string_view(*diags[i]) : "");
    field("ICD"), field(nProc ? std::string_view(*procs[0]) : ""), field(nProc ? adm : "");
    // Starts at 1 because the first procedure already stands before its date.
    for (std::size_t i = 1; i < 30; ++i) field(i < procs.size() ? std::string_view(*procs[i]) : "");
    field("CHOP"), field(""), field(""), field("0");
    // These ten empty fields bring the line to 105, as many as SpgLine in casegen.cpp writes.
    for (int i = 0; i < 5; ++i) field("");
    for (int i = 0; i < 5; ++i) field("");
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), spi);

    using namespace grouper_records;
    // Blanks the whole record, so nothing of the previous case remains. Fields are found by
    // position alone.
    record.assign(kResultSize, ' ');
    std::memcpy(&record[0], id, std::strlen(id));
    int slot = 1;
    // Slots count from 1. As many characters are replaced as the code has, so the record keeps its
    // length and a short code is followed by blanks.
    for (const std::string* d : diags) record.replace(At(kDiagnoses.Offset(slot++)), d->size(), *d);
    slot = 1;
    // Here the field width is replaced, so a code must be exactly that long, or everything behind
    // it would shift.
    for (const std::string* p : procs)
      record.replace(At(kProcedures.Offset(slot++)), kProcedures.First.Width, *p);
    char drg[8];
    // The catalogue holds numbers without leading zeros, the record three digits: "7" becomes
    // "007".
    std::snprintf(drg, sizeof drg, "%03d", std::atoi(cat.Drgs[rng() % cat.Drgs.size()].c_str()));
    record.replace(kDrg.Offset(), kDrg.Width, drg);
    // The principal diagnosis has no severity digit, so the first secondary one (i = 1) lands at
    // the start of the field.
    for (int i = 1; i < nDiag; ++i)
      record[At(kSeverities.Offset() + i - 1)] = static_cast<char>('0' + rng() % 5);
    for (int i = 0; i < nProc; ++i)
      record[At(kProcedureFlags.Offset() + i)] = static_cast<char>('0' + rng() % 4);
    std::fwrite(record.data(), 1, record.size(), gro);
  }
  // Buffered data may reach the disk only on closing, so a full disk can show up here.
  if (std::fclose(spi) != 0 || std::fclose(gro) != 0) Fail("cannot write the case files");
}

// Returns -1 if the file cannot be opened, which matches no real case count, so main reports the
// run as failed. A last line without a newline is not counted.
long CountLines(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return -1;
  long lines = 0;
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
    for (std::size_t i = 0; i < n; ++i) lines += buf[i] == '\n';
  std::fclose(f);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
  if (counts.empty()) counts = {100000, 1000000};

  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-result-run-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so `dir` can be formed only afterwards.
  if (!mkdtemp(pattern.data())) Fail("cannot make a scratch directory");
  const std::string dir = pattern + "/";
  const std::string bin = KORMIL_BIN_DIR "/";
  // Must come before MakeCatalogue, which runs the copied index tool. copy_file throws if a
  // program has not been built.
  for (const char* name : {"kormil", "liblookup.so", "kormil-index"})
    fs::copy_file(bin + name, dir + name);
  // Writing an empty string still creates the file, with no content.
  std::ofstream(dir + "kormil.ini") << "";

  std::mt19937_64 rng(20071219);
  const TCatalogue cat = MakeCatalogue(rng, dir);
  int status = 0;
  for (const long count : counts) {
    MakeCases(std::mt19937_64(4711), cat, count, dir);  // every run the same first cases
    // Without this, a run that wrote nothing could be credited with the result lines of the
    // previous count.
    std::remove((dir + "cases_drg.txt").c_str());
    const TChildCost c = RunChild({dir + "kormil", "-infile=" + dir + "cases.spi", "-informat=DRG",
                                   "-no3m=", "-cw=6.0", "-grouper=1.8"},
                                  {dir, ""});
    const long lines = CountLines(dir + "cases_drg.txt");
    // The machine may be shared: the rate by CPU time shows what the run
    // itself needs, the rate by wall clock what it got.
    std::printf(
        "cases %8ld  exit %d  result lines %8ld  wall %6.2f s %9.0f cases/s  cpu %6.2f s %9.0f "
        "cases/s  peak RSS %ld KiB\n",
        count, c.ExitCode, lines, c.Wall, static_cast<double>(count) / c.Wall, c.Cpu,
        static_cast<double>(count) / c.Cpu, c.PeakRssKb);
    // Shows each result as soon as its run ends, even when the output goes to a pipe.
    std::fflush(stdout);
    // One result line per case is expected. A failure is remembered while the remaining counts
    // still run.
    if (c.ExitCode != 0 || lines != count) status = 1;
  }
  // The variable's presence decides, so even an empty value keeps the files.
  if (std::getenv("BENCH_KEEP"))
    std::printf("files kept in %s\n", dir.c_str());
  else
    fs::remove_all(dir);
  return status;
}
