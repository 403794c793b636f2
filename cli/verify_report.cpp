/*
 * Writes the result of a verify run as lines of text or as one JSON document, both behind the
 * VerifyReport interface. The order of calls is begin, then fault for each record listed, then
 * finish once; the JSON report depends on it, as begin opens an array that finish closes. Faults
 * are written at once and not kept, so the reports remember only whether one has been written.
 * Both forms take a record's characters and the text of its bad fields from the same helpers.
 */
#include "cli/verify_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/messages.h"

namespace cli {

namespace {

using Json = nlohmann::ordered_json;

// The record's characters, its line end left off.
std::string_view Chars(std::string_view record) {
  // Only the newline goes: "AB\r\n" gives "AB\r", which counts as three characters.
  if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
  return record;
}
bool HasLineEnd(std::string_view record) { return !record.empty() && record.back() == '\n'; }

// The characters a bad field stands on (fewer than its width when the record
// ends inside it).
std::string_view FieldText(std::string_view record, const BadField& bad) {
  const std::string_view chars = Chars(record);
  const std::size_t start = static_cast<std::size_t>(bad.start);
  // substr throws for a start past the end, so such a field gives an empty text. A shorter rest is
  // cut by substr itself: start 8 and width 5 in a record of 10 characters give 2.
  if (start >= chars.size()) return {};
  return chars.substr(start, static_cast<std::size_t>(bad.width));
}

std::string Columns(const BadField& bad) {
  // start counts from 0 and the report from 1: start 4 and width 3 give "columns 5-7".
  const int first = bad.start + 1;
  if (bad.width <= 1) return "column " + std::to_string(first);
  return "columns " + std::to_string(first) + "-" + std::to_string(first + bad.width - 1);
}

// Text for JSON: bytes that are not UTF-8 become U+FFFD (the record's own
// bytes stand at its offset in the file).
std::string JsonText(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The same keys name a fault's reason and its count in the summary, so a reader can match the two.
const char* ReasonKey(RecordFault fault) {
  switch (fault) {
    case RecordFault::unrecognised: return "record_type_not_recognised";
    case RecordFault::length: return "wrong_length";
    case RecordFault::fields: return "bad_fields";
    case RecordFault::none: break;
  }
  return "none";
}

// Written by length, so a NUL byte does not end the text early. A failed write shows later in the
// stream's error flag, which RunVerify looks at.
void Put(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

class TextReport : public VerifyReport {
 public:
  explicit TextReport(std::FILE* out) : out_(out) {}

  void begin(const DefinitionInfo&) override {}

  void fault(const FaultyRecord& record) override {
    Put(out_, FaultText(record));
    Put(out_, "\n");
    anyFault_ = true;
  }

  void finish(const DEFN& defn, const VerifyTally& tally) override {
    std::string text = anyFault_ ? "\n" : "";
    const long records = tally.records();
    const std::size_t files = tally.files.size();
    text += std::to_string(records) + (records == 1 ? " record" : " records") + " read in " +
            std::to_string(files) + (files == 1 ? " file" : " files") + ", " + std::to_string(tally.faulty()) +
            " faulty\n";
    if (tally.partial)
      text += "(the listing stops after " + std::to_string(tally.listed) + " faulty " +
              (tally.listed == 1 ? "record" : "records") + ")\n";

    // Name and count in two columns.
    using Row = std::pair<std::string, std::string>;
    auto block = [&text](const char* heading, const std::vector<Row>& rows) {
      if (rows.empty()) return;
      std::size_t width = 0;
      // The longest name sets the column: "record type not recognised" has 26 characters, so
      // "wrong length" with 12 is followed by 16 blanks.
      for (const Row& r : rows) width = std::max(width, r.first.size());
      text += heading;
      text += '\n';
      for (const Row& r : rows) text += "  " + r.first + std::string(width - r.first.size() + 2, ' ') + r.second + "\n";
    };
    if (files > 1) {
      std::vector<Row> rows;
      for (const FileTally& f : tally.files) {
        std::string counts = std::to_string(f.records) + " read, " + std::to_string(f.faulty) + " faulty";
        // A file that failed before its first byte has no counts worth showing; one that broke off
        // later keeps the counts up to that point.
        if (!f.error.empty()) counts = f.records == 0 && f.bytes == 0 ? "not read" : counts + ", not read to its end";
        rows.push_back({f.name, counts});
      }
      block("records by file:", rows);
    }
    std::vector<Row> types;
    // Position i in RTid is also the index into byRecordType; a type that is not found is skipped
    // without shifting the counts of the others.
    for (int i = 0; i < defn.RTused && i < static_cast<int>(tally.byRecordType.size()); ++i) {
      const RECTYPE* rt = RecTypeAt(defn.RTid[i]);
      if (rt) types.push_back({RecordTypeName(*rt), std::to_string(tally.byRecordType[i])});
    }
    block("records by record type:", types);
    // Records and fields are counted apart: two records with three bad fields between them show as
    // "2 (3 fields)".
    block("faults by reason:",
          {{"record type not recognised", std::to_string(tally.unrecognised)},
           {"wrong length", std::to_string(tally.wrongLength)},
           {"bad fields", std::to_string(tally.badFieldRecords) +
                              (tally.badFieldRecords ? " (" + std::to_string(tally.badFields) +
                                                           (tally.badFields == 1 ? " field)" : " fields)")
                                                     : "")}});
    Put(out_, text);
  }

 private:
  std::FILE* out_;
  bool anyFault_ = false;
};

// The document is written as it goes: its head, the faults one a line, and
// the counts at the end, so that no fault is kept.
class JsonReport : public VerifyReport {
 public:
  explicit JsonReport(std::FILE* out) : out_(out) {}

  void begin(const DefinitionInfo& defn) override {
    Json d;
    d["name"] = defn.name;
    if (!defn.file.empty()) d["file"] = defn.file;
    if (!defn.library.empty()) d["library"] = defn.library;
    // The text ends inside the open faults array, so the output is valid JSON only once finish has
    // run.
    Put(out_, "{\"schema_version\":" + std::to_string(VERIFY_SCHEMA_VERSION) + ",\"definition\":" + JsonText(d) +
                  ",\"faults\":[");
  }

  void fault(const FaultyRecord& record) override {
    const RecordVerdict& v = *record.verdict;
    Json f;
    f["file"] = record.file;
    f["record"] = record.number;
    f["offset"] = record.offset;
    f["record_type"] = record.recordType ? Json(std::string(record.recordType->rt.view())) : Json(nullptr);
    f["reason"] = ReasonKey(v.fault);
    f["text"] = Chars(record.record);
    // order is one more than the number of characters expected: 81 stands for 80. line_end tells a
    // record whose characters are all there but whose newline is missing.
    if (v.fault == RecordFault::length && record.recordType) {
      f["expected_length"] = record.recordType->order - 1;
      f["found_length"] = Chars(record.record).size();
      f["line_end"] = HasLineEnd(record.record);
    } else if (v.fault == RecordFault::fields) {
      Json fields = Json::array();
      for (int i = 0; i < v.badCount; ++i) {
        const BadField& b = v.bad[i];
        Json field;
        // Without an acronym the name and format are empty strings, where the text report writes a
        // question mark.
        field["acronym"] = b.acronym ? std::string(b.acronym->acronym.view()) : std::string();
        field["format"] = b.acronym ? std::string(b.acronym->format.view()) : std::string();
        field["column"] = b.start + 1;
        field["width"] = b.width;
        field["text"] = FieldText(record.record, b);
        fields.push_back(std::move(field));
      }
      f["fields"] = std::move(fields);
    }
    // The separator goes before each fault, as no call knows whether another will follow; only the
    // first has no comma.
    Put(out_, first_ ? "\n" : ",\n");
    Put(out_, JsonText(f));
    first_ = false;
  }

  void finish(const DEFN& defn, const VerifyTally& tally) override {
    Json s;
    s["records"] = tally.records();
    s["faulty_records"] = tally.faulty();
    Json files = Json::array();
    for (const FileTally& t : tally.files) {
      Json f;
      f["file"] = t.name;
      f["records"] = t.records;
      f["bytes"] = t.bytes;
      f["faulty_records"] = t.faulty;
      f["error"] = t.error.empty() ? Json(nullptr) : Json(t.error);
      files.push_back(std::move(f));
    }
    s["files"] = std::move(files);
    Json types = Json::array();
    for (int i = 0; i < defn.RTused && i < static_cast<int>(tally.byRecordType.size()); ++i) {
      const RECTYPE* rt = RecTypeAt(defn.RTid[i]);
      if (!rt) continue;
      Json t;
      t["record_type"] = std::string(rt->rt.view());
      t["records"] = tally.byRecordType[i];
      types.push_back(std::move(t));
    }
    s["record_types"] = std::move(types);
    Json reasons;
    reasons[ReasonKey(RecordFault::unrecognised)] = tally.unrecognised;
    reasons[ReasonKey(RecordFault::length)] = tally.wrongLength;
    reasons[ReasonKey(RecordFault::fields)] = tally.badFieldRecords;
    s["reasons"] = std::move(reasons);
    s["bad_fields"] = tally.badFields;
    s["listed"] = tally.listed;
    // With no fault listed the array closes at once as [], otherwise on a row of its own.
    Put(out_, first_ ? "]" : "\n]");
    Put(out_, std::string(",\"partial\":") + (tally.partial ? "true" : "false") + ",\"summary\":" + JsonText(s) + "}\n");
  }

 private:
  std::FILE* out_;
  bool first_ = true;
};

}  // namespace

long VerifyTally::records() const {
  // Includes the records read from a file before it failed.
  long n = 0;
  for (const FileTally& f : files) n += f.records;
  return n;
}

std::unique_ptr<VerifyReport> MakeTextReport(std::FILE* out) { return std::make_unique<TextReport>(out); }
std::unique_ptr<VerifyReport> MakeJsonReport(std::FILE* out) { return std::make_unique<JsonReport>(out); }

std::string RecordTypeName(const RECTYPE& rt) {
  // The name <> is left bare; any other is quoted, so that its blanks and control characters can
  // be seen.
  if (rt.rt.view() == "<>") return "<>";
  return Quoted(rt.rt.view());
}

std::string FaultText(const FaultyRecord& record) {
  // The verdict must not be null; recordType may be, and then the type is left out of the line.
  const RecordVerdict& v = *record.verdict;
  std::string line(record.file);
  line += ":" + std::to_string(record.number) + ": ";
  const std::string_view chars = Chars(record.record);
  const std::string type = record.recordType ? " (record type " + RecordTypeName(*record.recordType) + ")" : "";
  switch (v.fault) {
    case RecordFault::unrecognised:
      // At most four characters are shown; substr takes what there is when the record is shorter.
      line += "record type not recognised: " + Quoted(chars.substr(0, 4));
      break;
    case RecordFault::length: {
      const long expected = record.recordType ? record.recordType->order - 1 : 0;
      line += "wrong length: expected " + std::to_string(expected) + " characters, found " +
              std::to_string(chars.size());
      // Explains a fault in which expected and found are the same number.
      if (!HasLineEnd(record.record)) line += " and no line end";
      line += type;
      break;
    }
    case RecordFault::fields:
      for (int i = 0; i < v.badCount; ++i) {
        const BadField& b = v.bad[i];
        if (i) line += "; ";
        line += "bad field ";
        line += b.acronym ? b.acronym->acronym.c_str() : "?";
        line += " in " + Columns(b) + ": " + Quoted(FieldText(record.record, b));
      }
      line += type;
      break;
    case RecordFault::none:
      line += "passes";
      break;
  }
  return line;
}

}  // namespace cli
