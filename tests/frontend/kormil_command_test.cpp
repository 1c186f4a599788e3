#include "frontend/kormil_command.h"

#include <gtest/gtest.h>

#include "tests/frontend/qstring_printer.h"
#include "tests/support/test_support.h"

namespace {

TEST(ResultFileNameFor, ReplacesTheExtensionOfTheLastComponentOnly) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"/daten/fall.dat", "/daten/fall_drg.txt"},
      {"/data.old/cases", "/data.old/cases_drg.txt"},
      {"/daten/fall.2007.spi", "/daten/fall.2007_drg.txt"},
      {"/daten/mit Leer zeichen.dat", "/daten/mit Leer zeichen_drg.txt"},
      {"fall", "fall_drg.txt"},
      {"/daten/.dat", "/daten/_drg.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResultFileNameFor(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

TEST(CommandFileFor, OnlyDfAsTheFirstArgumentAsksForTheFile) {
  const struct {
    QStringList Args;
    const char* File;
  } cases[] = {
      {{"Kormilator", "-df"}, "/tmp/x/kormilan.txt"},
      {{"Kormilator"}, ""},
      {{}, ""},
      {{"Kormilator", "x", "-df"}, ""},
      {{"Kormilator", "-DF"}, ""},
      {{"Kormilator", "-df=1"}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommandFileFor(c.Args, QStringLiteral("/tmp/x")), QString::fromUtf8(c.File))
        << c.Args.join(u' ').toStdString();
}

TEST(WriteCommandFile, WritesTheLineWithCrLfAndReplacesOldContent) {
  TTempDir dir("frontend");
  const std::string name = dir / "kormilan.txt";
  WriteFileBytes(name, "an older and much longer command line\r\n");
  ASSERT_TRUE(WriteCommandFile(QString::fromStdString(name),
                               QStringLiteral("kormil \"-infile=/d/Größe.dat\"")));
  EXPECT_EQ(ReadFileBytes(name), "kormil \"-infile=/d/Größe.dat\"\r\n");
  EXPECT_FALSE(WriteCommandFile(QString::fromStdString(dir / "no/such/dir/kormilan.txt"), "x"));
}

}  // namespace
