// The files `vurnzem extract` writes, opened by a real data tool: DuckDB for
// Node loads the CSV and the JSON Lines of examples/WX.ZEM with its own type
// guessing, and the columns, their types, the row count and the values must
// come out as a data person expects them (numbers as numbers, a blank field
// and a null value as NULL). DuckDB is installed with npm into a folder of
// the build directory, once; without node, npm or the network the tests are
// skipped.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "program_steps.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = VURNZEM_SOURCE_DIR "/examples/";
const std::string kScripts = VURNZEM_SOURCE_DIR "/tests/e2e/duckdb/";

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command line, standard output and error together into `log`;
// its exit status (-1 when it did not end normally).
int Shell(const std::string& line, const std::string& log) {
  const int rc = std::system((line + " >" + Quote(log) + " 2>&1 </dev/null").c_str());
  return rc != -1 && WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// The last `lines` lines of a text.
std::string LastLines(const std::string& text, int lines) {
  std::size_t at = text.size();
  while (at > 0 && lines >= 0) {
    at = text.rfind('\n', at - 1);
    if (at == std::string::npos) return text;
    --lines;
  }
  return text.substr(at + 1);
}

// For a skip message: npm's "error code" line when it has one (ECONNREFUSED,
// ENOTFOUND ...), then the last few lines of the log.
std::string Tail(const std::string& text, int lines = 5) {
  std::string code;
  if (const std::size_t c = text.find("npm error code"); c != std::string::npos)
    code = text.substr(c, text.find('\n', c) - c) + "\n...\n";
  return code + LastLines(text, lines);
}

// The folder DuckDB for Node is installed in: beside the program, under the
// build directory, never in the source tree.
fs::path InstallDir() { return fs::path(VURNZEM_BINARY).parent_path() / "e2e-duckdb"; }

// Makes sure check.mjs can run with DuckDB next to it: installs the pinned
// package.json with npm when the folder does not hold it yet (once per build
// directory, and again only when the pinned version changes). Test programs
// running side by side wait for each other on a lock. Returns "" when
// ready, else why it is not. A failed install is not tried again for ten
// minutes, so a machine without network does not pay for it in every test.
std::string PrepareDuckDb() {
  if (!OnPath("node")) return "node is not installed";
  if (!OnPath("npm")) return "npm is not installed";
  const fs::path dir = InstallDir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return "cannot make " + dir.string() + ": " + ec.message();

  const int lock = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0) return "cannot open the install lock in " + dir.string();
  ::flock(lock, LOCK_EX);
  struct Unlock {
    int fd;
    ~Unlock() { ::close(fd); }
  } unlock{lock};

  // The script is copied every time (its imports are resolved from where it
  // stands); the package only when its pin changed.
  fs::copy_file(kScripts + "check.mjs", dir / "check.mjs", fs::copy_options::overwrite_existing, ec);
  if (ec) return "cannot copy check.mjs: " + ec.message();
  const std::string pinned = ReadFile(kScripts + "package.json");
  if (pinned.empty()) return "cannot read " + kScripts + "package.json";
  const fs::path failed = dir / "install-failed.log";
  if (ReadFile((dir / "package.json").string()) == pinned &&
      fs::exists(dir / "node_modules/@duckdb/node-api/package.json"))
    return "";
  if (fs::exists(failed)) {
    const auto age = fs::file_time_type::clock::now() - fs::last_write_time(failed, ec);
    if (!ec && age < std::chrono::minutes(10))
      return "npm install failed a short while ago (" + failed.string() + "):\n" + Tail(ReadFile(failed.string()));
  }

  testkit::PutBytes((dir / "package.json").string(), pinned);
  const std::string log = (dir / "install.log").string();
  const int rc = Shell("cd " + Quote(dir.string()) +
                           " && timeout 240 npm install --no-audit --no-fund --no-package-lock"
                           " --fetch-retries=1 --fetch-timeout=30000",
                       log);
  if (rc != 0 || !fs::exists(dir / "node_modules/@duckdb/node-api/package.json")) {
    fs::remove(dir / "package.json", ec);  // so the next try installs again
    fs::copy_file(log, failed, fs::copy_options::overwrite_existing, ec);
    return "npm install of @duckdb/node-api failed (status " + std::to_string(rc) + "):\n" + Tail(ReadFile(log));
  }
  fs::remove(failed, ec);
  return "";
}

struct Format {
  const char* name;   // the case name
  const char* flag;   // --format FLAG of vurnzem extract, and check.mjs's first argument
  const char* file;   // what the extract is written to
};

void PrintTo(const Format& f, std::ostream* os) { *os << "--format " << f.flag; }

class CliDuckDb : public ::testing::TestWithParam<Format> {};

bool Integer(const std::string& type) {
  static const std::set<std::string> kTypes = {"TINYINT",  "SMALLINT",  "INTEGER",  "BIGINT",  "HUGEINT",
                                               "UTINYINT", "USMALLINT", "UINTEGER", "UBIGINT", "UHUGEINT"};
  return kTypes.count(type) > 0;
}
bool Floating(const std::string& type) { return type == "DOUBLE" || type == "FLOAT"; }

TEST_P(CliDuckDb, TheExtractOfTheWeatherFileLoadsWithItsColumnsTypesAndValues) {
  const Format& f = GetParam();
  testkit::TempDir tmp("vurnzem-e2e-duckdb-");
  for (const char* name : {"WX.ZEM", "DEMO.LIB"}) fs::copy_file(kExamples + name, tmp.at(name));
  const DirectRun x = runDirect({"extract", "--format", f.flag, "--lib", tmp.at("DEMO.LIB"), "--defn", "WX", "-o",
                                 tmp.at(f.file), tmp.at("WX.ZEM")});
  ASSERT_EQ(x.status, 0) << x.out << x.err;
  EXPECT_EQ(x.err, "");

  const std::string notReady = PrepareDuckDb();
  if (!notReady.empty()) GTEST_SKIP() << notReady;

  const std::string log = tmp.at("duckdb.out");
  const int rc = Shell("timeout 120 node " + Quote((InstallDir() / "check.mjs").string()) + " " + f.flag + " " +
                           Quote(tmp.at(f.file)),
                       log);
  const std::string out = ReadFile(log);
  ASSERT_EQ(rc, 0) << out;
  const nlohmann::json got = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(got.is_discarded()) << out;

  // Every acronym of both record types once, in the order first met.
  std::vector<std::string> names;
  std::map<std::string, std::string> types;
  for (const auto& c : got["columns"]) {
    names.push_back(c["name"]);
    types[c["name"]] = c["type"];
  }
  EXPECT_EQ(names, (std::vector<std::string>{"record_type", "STNID", "LAT", "LON", "ELEV", "TIME", "TEMP", "PRES",
                                             "WSPD"}));
  // The types DuckDB guesses from the text alone: the labels and names as
  // text, the F fields floating, the I fields whole numbers.
  EXPECT_EQ(types["record_type"], "VARCHAR");
  EXPECT_EQ(types["STNID"], "VARCHAR");
  for (const char* name : {"LAT", "LON", "TEMP", "PRES", "WSPD"})
    EXPECT_TRUE(Floating(types[name])) << name << " is " << types[name];
  for (const char* name : {"ELEV", "TIME"}) EXPECT_TRUE(Integer(types[name])) << name << " is " << types[name];

  ASSERT_EQ(got["rows"], 9) << out;
  const nlohmann::json& v = got["values"];
  ASSERT_EQ(v.size(), 9u);
  // Columns of the other record type are NULL, not "" or 0.
  EXPECT_EQ(v[0], nlohmann::json::parse(R"(["STAT","NSEA01",56.123,3.456,12,null,null,null,null])")) << v[0];
  EXPECT_EQ(v[1], nlohmann::json::parse(R"(["OBSV",null,null,null,null,0,7.2,1012.4,8.5])")) << v[1];
  // 7.0 was written as 7 and still reads as a floating TEMP.
  EXPECT_EQ(v[2][6], 7.0) << v[2];
  // -99.9 is TEMP's null value: NULL, the rest of the record as it stands.
  EXPECT_EQ(v[4], nlohmann::json::parse(R"(["OBSV",null,null,null,null,300,null,1011.2,11])")) << v[4];
  EXPECT_EQ(v[6], nlohmann::json::parse(R"(["STAT","NSEA02",56.987,4.012,8,null,null,null,null])")) << v[6];
  EXPECT_EQ(v[8], nlohmann::json::parse(R"(["OBSV",null,null,null,null,100,7.4,1012.6,8.2])")) << v[8];
}

INSTANTIATE_TEST_SUITE_P(Formats, CliDuckDb,
                         ::testing::Values(Format{"Csv", "csv", "WX.csv"}, Format{"JsonLines", "jsonl", "WX.jsonl"}),
                         [](const ::testing::TestParamInfo<Format>& i) { return std::string(i.param.name); });

}  // namespace
