// `vurnzem verify --json`: the document holds what the lines of text say,
// with the offsets and the raw texts, and every document the command writes
// conforms to the schema published in docs/.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "json_schema_check.h"
#include "store/defn_format.h"
#include "store/defn_store.h"
#include "store/library_format.h"

namespace {

using nlohmann::json;

// The published schema itself, read from the source tree, so the command's output and the
// documentation cannot drift apart unnoticed.
const std::string kSchemaPath = VURNZEM_SOURCE_DIR "/docs/verify.schema.json";

// Seven records with CRLF and LF mixed, so that offsets must count the line ends really present.
// Records 1 and 2 are good. Record 3 has one bad field, 4 is a character short, 5 is of no known
// type, 6 has two bad fields, and 7 has the full 20 characters but no line end.
const std::string kMixed =
    "HEADNORTHSEA\r\n"
    "SURV     1    512.25\r\n"
    "SURV     x    512.25\n"
    "SURV     1    512.2\r\n"
    "XXXX whatever\n"
    "SURV     x 5x2.25   \r\n"
    "SURV     4    100.00";

// Where each line of `bytes` starts, counted from 0.
std::vector<std::uint64_t> LineStarts(const std::string& bytes) {
  std::vector<std::uint64_t> starts{0};
  // A line end in the last byte starts no further line, hence the bound: "a\nb\n" gives 0 and 2.
  // Writing it as i + 1 also keeps an empty text from wrapping below zero.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    if (bytes[i] == '\n') starts.push_back(i + 1);
  return starts;
}

class VerifyJsonTest : public CliTest {
 protected:
  VerifyJsonTest() : schema(schemacheck::LoadSchema(kSchemaPath)) {}

  // Runs the command and reads its document, which must conform.
  json RunJson(const std::vector<std::string>& args, int status) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, status) << r.err;
    json doc;
    // Caught so that the failure shows the raw output. ADD_FAILURE is used because googletest's
    // ASSERT macros cannot stand in a function that returns a value.
    try {
      doc = json::parse(r.out);
    } catch (const json::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << r.out;
      return doc;
    }
    // Each breach is a failure of its own and none ends the test, so one run shows them all.
    for (const std::string& f : schemacheck::Validate(schema, doc)) ADD_FAILURE() << f;
    return doc;
  }

  json schema;
};

}  // namespace

TEST_F(VerifyJsonTest, EachFaultCarriesWhereItIsAndWhatIsWrong) {
  tmp.put("LAB.DFN", kLabelledDfn);
  tmp.put("d.ZEM", kMixed);
  const json doc = RunJson({"verify", "--json", "LAB.DFN", "d.ZEM"}, cli::EXIT_FAULTY);
  EXPECT_EQ(doc["schema_version"], 1);
  EXPECT_EQ(doc["definition"], json::parse(R"({"name":"LAB","file":"LAB.DFN"})"));
  EXPECT_EQ(doc["partial"], false);
  // Worked out from the bytes, not typed in: the first line takes 12 + 2 bytes and the second 20 +
  // 2, so record 3 starts at 36.
  const std::vector<std::uint64_t> at = LineStarts(kMixed);
  const json& faults = doc["faults"];
  // An ASSERT, since the lines below index into the list. Entries 0 to 4 stand for records 3 to 7.
  ASSERT_EQ(faults.size(), 5u) << doc.dump(1);
  // Columns count from 1 and the record type takes the first four, so LINE starts at 5 and, being
  // 6 wide, puts EAST at 11.
  EXPECT_EQ(faults[0], json({{"file", "d.ZEM"}, {"record", 3}, {"offset", at[2]}, {"record_type", "SURV"},
                             {"reason", "bad_fields"}, {"text", "SURV     x    512.25"},
                             {"fields", json::array({{{"acronym", "LINE"}, {"format", "I6"}, {"column", 5},
                                                      {"width", 6}, {"text", "     x"}}})}}));
  // The expected 20 is 4 for the type, 6 for LINE and 10 for EAST. The found 19 leaves out both
  // the CR and the LF, as does the text.
  EXPECT_EQ(faults[1], json({{"file", "d.ZEM"}, {"record", 4}, {"offset", at[3]}, {"record_type", "SURV"},
                             {"reason", "wrong_length"}, {"text", "SURV     1    512.2"}, {"expected_length", 20},
                             {"found_length", 19}, {"line_end", true}}));
  // The type is present as null, not left out, when the record matches none.
  EXPECT_EQ(faults[2], json({{"file", "d.ZEM"}, {"record", 5}, {"offset", at[4]}, {"record_type", nullptr},
                             {"reason", "record_type_not_recognised"}, {"text", "XXXX whatever"}}));
  ASSERT_EQ(faults[3]["fields"].size(), 2u);
  EXPECT_EQ(faults[3]["fields"][1], json({{"acronym", "EAST"}, {"format", "F10.2"}, {"column", 11}, {"width", 10},
                                          {"text", " 5x2.25   "}}));
  // The length found equals the length expected here, so line_end is the one member that tells why
  // the record is faulty.
  EXPECT_EQ(faults[4]["line_end"], false);
  EXPECT_EQ(faults[4]["found_length"], 20);
  EXPECT_EQ(faults[4]["offset"], at[6]);

  const json& s = doc["summary"];
  EXPECT_EQ(s["records"], 7);
  EXPECT_EQ(s["faulty_records"], 5);
  EXPECT_EQ(s["files"], json::parse(R"([{"file":"d.ZEM","records":7,"bytes":)" + std::to_string(kMixed.size()) +
                                    R"(,"faulty_records":5,"error":null}])"));
  // These add up to 6 of the 7 records: faulty ones count under their type, but record 5 has none.
  EXPECT_EQ(s["record_types"], json::parse(R"([{"record_type":"SURV","records":5},{"record_type":"HEAD","records":1}])"));
  // Here bad_fields counts records, 3 and 6. The summary's own bad_fields below counts fields: one
  // in record 3 and two in record 6 make 3.
  EXPECT_EQ(s["reasons"], json::parse(R"({"record_type_not_recognised":1,"wrong_length":2,"bad_fields":2})"));
  EXPECT_EQ(s["bad_fields"], 3);
  EXPECT_EQ(s["listed"], 5);
}

// --max-errors bounds the list, never the counts; the document says it is
// partial only when a faulty record was left out.
TEST_F(VerifyJsonTest, MaxErrorsMakesAPartialListing) {
  tmp.put("LAB.DFN", kLabelledDfn);
  tmp.put("d.ZEM", kMixed);
  struct Case {
    const char* max;
    std::size_t listed;
    bool partial;
  };
  // The limits lie on both sides of the five faulty records and on the number itself: a limit of
  // exactly 5 leaves nothing out, so the listing is not partial.
  for (const Case& c : {Case{"0", 0, true}, Case{"2", 2, true}, Case{"5", 5, false}, Case{"9", 5, false}}) {
    const json doc = RunJson({"verify", "--json", "--max-errors", c.max, "LAB.DFN", "d.ZEM"}, cli::EXIT_FAULTY);
    EXPECT_EQ(doc["faults"].size(), c.listed) << c.max;
    EXPECT_EQ(doc["partial"], c.partial) << c.max;
    EXPECT_EQ(doc["summary"]["faulty_records"], 5) << c.max;
    EXPECT_EQ(doc["summary"]["listed"], c.listed) << c.max;
  }
}

TEST_F(VerifyJsonTest, ACleanRunAndAnUnreadableFileAreDocumentsToo) {
  tmp.put("SURVEY.DFN", kSurveyDfn);
  tmp.put("a.ZEM", "SURV     1    512.25\nany remark  \n");
  const json clean = RunJson({"verify", "--json", "SURVEY.DFN", "a.ZEM"}, cli::EXIT_PASS);
  EXPECT_EQ(clean["faults"], json::array());
  // With this definition the remark counts under the type "<>", and the types are listed even when
  // nothing is faulty.
  EXPECT_EQ(clean["summary"]["record_types"],
            json::parse(R"([{"record_type":"SURV","records":1},{"record_type":"<>","records":1}])"));

  // A file that cannot be opened turns the status to trouble, yet the document is still written
  // whole: the file keeps its place in the list with its error, and the 2 records are those of
  // a.ZEM.
  const json missing = RunJson({"verify", "--json", "SURVEY.DFN", "a.ZEM", "gone.ZEM"}, cli::EXIT_TROUBLE);
  ASSERT_EQ(missing["summary"]["files"].size(), 2u);
  EXPECT_EQ(missing["summary"]["files"][1]["error"], "Cannot open file gone.ZEM");
  EXPECT_EQ(missing["summary"]["records"], 2);
}

// A JSON text is Unicode: bytes that are not UTF-8 stand as U+FFFD, control
// characters as escapes, UTF-8 as it is.
TEST_F(VerifyJsonTest, TextsAreValidUnicodeWhateverTheBytes) {
  tmp.put("LAB.DFN", kLabelledDfn);
  // The length is given because the text holds a NUL, at which a plain C string would end.
  tmp.put("d.ZEM", std::string("\xff\xfe\x01\0 caf\xc3\xa9\n", 11));
  const json doc = RunJson({"verify", "--json", "LAB.DFN", "d.ZEM"}, cli::EXIT_FAULTY);
  ASSERT_EQ(doc["faults"].size(), 1u);
  // Parsing has already turned the escapes back into characters, so the control bytes are compared
  // as they were. Each of the two bad bytes becomes a three-byte U+FFFD of its own: 6 + 2 + 4 + 2
  // makes 14, the line end being left out.
  EXPECT_EQ(doc["faults"][0]["text"], std::string("\xef\xbf\xbd\xef\xbf\xbd\x01\0 caf\xc3\xa9", 14));
}

TEST_F(VerifyJsonTest, ALibraryDefinitionIsNamedWithItsLibrary) {
  tmp.put("SURVEY.DFN", kSurveyDfn);
  // The library is made by loading the definition into the store and writing the store out. The
  // reset after that empties the store again, so the command has to get the definition from
  // DEMO.LIB.
  ResetAll();
  sourceName[0] = "DEMO";
  ASSERT_EQ(ReadDefinitionFile("SURVEY", tmp.base(), 0).outcome, DefnRead::Read);
  ASSERT_EQ(WriteLibraryFile(0, true, "DEMO", tmp.base()), std::nullopt);
  ResetAll();
  tmp.put("a.ZEM", "SURV     1    512.25\n");
  const json doc = RunJson({"verify", "--json", "--lib", "DEMO.LIB", "--defn", "SURVEY", "a.ZEM"}, cli::EXIT_PASS);
  // The member is "library" in place of "file", although SURVEY.DFN still lies in the folder.
  EXPECT_EQ(doc["definition"], json::parse(R"({"name":"SURVEY","library":"DEMO.LIB"})"));
}

namespace {

// Documents that break the schema in one place each: the checker must catch
// every one, or a test that passes proves nothing.
struct BrokenCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  const char* patch;  // a JSON merge patch on the good document (null takes a member away)
};

// Lets googletest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const BrokenCase& c) { return os << c.name; }

const char* const kGood =
    R"({"schema_version":1,"definition":{"name":"LAB","file":"LAB.DFN"},"faults":[
{"file":"d","record":4,"offset":55,"record_type":"SURV","reason":"wrong_length","text":"x","expected_length":20,"found_length":19,"line_end":true}],
"partial":false,"summary":{"records":7,"faulty_records":1,"files":[{"file":"d","records":7,"bytes":1,"faulty_records":1,"error":null}],
"record_types":[{"record_type":"SURV","records":7}],"reasons":{"record_type_not_recognised":0,"wrong_length":1,"bad_fields":0},
"bad_fields":0,"listed":1}})";

// A merge patch goes into objects member by member but replaces an array whole. Cases about a
// fault or a file therefore spell out the entire entry, while a case about a count names just that
// member.
const BrokenCase kBroken[] = {
    {"NoSummary", R"({"summary":null})"},
    {"OtherVersion", R"({"schema_version":2})"},
    {"PartialAsText", R"({"partial":"no"})"},
    {"ExtraField", R"({"extra":1})"},
    {"DefinitionWithoutName", R"({"definition":{"name":null}})"},
    {"RecordZero", R"({"faults":[{"file":"d","record":0,"offset":0,"record_type":"SURV","reason":"wrong_length",
       "text":"x","expected_length":20,"found_length":19,"line_end":true}]})"},
    {"LengthFaultWithoutLengths", R"({"faults":[{"file":"d","record":1,"offset":0,"record_type":"SURV",
       "reason":"wrong_length","text":"x"}]})"},
    {"UnknownReason", R"({"faults":[{"file":"d","record":1,"offset":0,"record_type":null,"reason":"odd","text":"x"}]})"},
    {"FieldWithoutColumn", R"({"faults":[{"file":"d","record":1,"offset":0,"record_type":"SURV","reason":"bad_fields",
       "text":"x","fields":[{"acronym":"A","format":"I6","width":6,"text":"x"}]}]})"},
    {"NegativeCount", R"({"summary":{"bad_fields":-1}})"},
    {"FractionalCount", R"({"summary":{"records":1.5}})"},
    {"ErrorAsNumber", R"({"summary":{"files":[{"file":"d","records":7,"bytes":1,"faulty_records":1,"error":3}]}})"},
};

class SchemaCheckerTest : public ::testing::TestWithParam<BrokenCase> {};

}  // namespace

// The broken cases rest on this one: if kGood itself broke the schema, each of them would pass
// whatever its patch did.
TEST(SchemaChecker, TheGoodDocumentConforms) {
  const json schema = schemacheck::LoadSchema(kSchemaPath);
  EXPECT_EQ(schemacheck::Validate(schema, json::parse(kGood)), std::vector<std::string>{});
}

TEST_P(SchemaCheckerTest, ABrokenDocumentIsCaught) {
  const json schema = schemacheck::LoadSchema(kSchemaPath);
  // Parsed anew for each case, as merge_patch changes the document in place.
  json doc = json::parse(kGood);
  doc.merge_patch(json::parse(GetParam().patch));
  EXPECT_FALSE(schemacheck::Validate(schema, doc).empty()) << doc.dump();
}

INSTANTIATE_TEST_SUITE_P(Documents, SchemaCheckerTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// A keyword the checker does not know is refused rather than passed over.
TEST(SchemaChecker, RefusesASchemaWithAnUnknownKeyword) {
  // The document has no member "a", so checking it never reaches the schema with maxLength. Only
  // the walk over the whole schema beforehand can find the keyword.
  const json schema = json::parse(R"({"type":"object","properties":{"a":{"type":"string","maxLength":3}}})");
  EXPECT_THROW(schemacheck::Validate(schema, json::parse(R"({"b":1})")), std::invalid_argument);
}
