#include "cli/extract_command.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <nlohmann/json.hpp>

#include "cli/extract_cells.h"
#include "cli/messages.h"
#include "cli/progress.h"
#include "files/temp_files.h"
#include "files/text_file.h"
#include "store/data_file.h"
#include "store/record_check.h"

namespace cli {

namespace {

class ExtractCommand : public Command {
 public:
  void declare(CLI::App& app) override {
    app.description(
        "Writes the fields of every record of the DATA files, typed by the definition: as CSV,\n"
        "one row a record under a header row of \"record_type\" and the acronyms of every record\n"
        "type, or as JSON Lines, one object a record. Numbers are written as numbers; a blank\n"
        "field and a null value as an empty cell or null. Faulty records are left out and\n"
        "listed on standard error.\n");
    DeclareNames(app, definition_, options_.data);
    DeclareLibraryOptions(app, options_.definition);
    app.add_option("--format", options_.format, "csv (the default) or jsonl")
        ->check(CLI::IsMember({"csv", "jsonl"}))
        ->option_text("FORMAT");
    app.add_option("-o,--output", options_.out, "the output file; - (the default) writes standard output")
        ->option_text("OUT");
    app.add_flag("-q,--quiet", options_.quiet, "no progress on standard error");
    app.footer(
        "Exit status: 0 when every record was extracted, 1 when a faulty record was left out,\n"
        "2 for bad usage, files that cannot be read and an output that cannot be written.");
  }

  std::string usageFault() const override {
    if (std::string fault = NamesFault(options_.definition, definition_, options_.data); !fault.empty()) return fault;
    if (options_.out.empty()) return "OUT is empty";
    return {};
  }

  int run(const Io& io) override {
    ExtractOptions options = options_;
    PlaceNames(options.definition, definition_, options.data);
    return RunExtract(options, io);
  }

 private:
  std::string definition_;
  ExtractOptions options_;
};

std::unique_ptr<Command> Make() { return std::make_unique<ExtractCommand>(); }

// The output: standard output, or a safe save of the file layer, put in
// OUT's place only once whole (a file OUT stands for, not a device or a
// folder; the old file kept on any failure).
class Output {
 public:
  bool open(const std::string& name, std::FILE* out) {
    if (name == "-") {
      out_ = out;
      return true;
    }
    return file_.open(name, fio::Mode::SafeWrite, "");
  }
  // False once a write has failed. The bytes are written a quarter of a
  // megabyte at a time.
  bool write(std::string_view bytes) {
    pending_.append(bytes);
    return pending_.size() < BLOCK || putPending();
  }
  // The file in place; false (the old one kept) when it could not be written.
  bool commit() {
    if (!putPending()) return false;
    if (out_) return Kept(std::fflush(out_) == 0 && !std::ferror(out_));
    return file_.close();
  }
  // Why the open, a write or the commit failed.
  std::string errorText() const { return out_ ? std::string(std::strerror(error_)) : file_.errorText(); }

 private:
  // Standard output's failures: the reason kept when it happens, before
  // other calls change errno.
  bool Kept(bool good) {
    if (!good && error_ == 0) error_ = errno;
    return good;
  }
  bool putPending() {
    if (pending_.empty()) return true;
    const bool put = out_ ? Kept(std::fwrite(pending_.data(), 1, pending_.size(), out_) == pending_.size())
                          : file_.writeBytes(pending_);
    pending_.clear();
    return put;
  }
  static constexpr std::size_t BLOCK = std::size_t{1} << 18;
  std::string pending_;
  std::FILE* out_ = nullptr;
  int error_ = 0;
  fio::TextFile file_;  // dropped, the old file kept, unless committed
};

void TellBadField(std::FILE* err, const std::string& name, long record, const ACRONYM& a, std::string_view field) {
  std::fprintf(err, "%s:%ld: bad field %s: %s written as none\n", name.c_str(), record, a.acronym.c_str(),
               Quoted(field).c_str());
}

std::string JsonString(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const CommandEntry EXTRACT_COMMAND = {
    "extract",
    "write the fields of data files as CSV or JSON Lines",
    "[OPTIONS] DEFINITION.DFN DATA...\n"
    "[OPTIONS] --lib LIBRARY.LIB --defn NAME DATA...",
    Make,
};

int RunExtract(const ExtractOptions& options, const Io& io) {
  const LoadedDefinition loaded = LoadDefinition(options.definition, io.err);
  if (!loaded.defn) return EXIT_TROUBLE;
  const DEFN& defn = *loaded.defn;
  const bool csv = options.format != "jsonl";

  // The CSV columns: the acronym names of every record type, each once, in
  // the order they are first met; each record type's fields to its columns.
  std::vector<std::string> columns;
  std::vector<std::vector<int>> columnOf(static_cast<std::size_t>(defn.RTused));
  std::vector<std::vector<char>> kindOf(static_cast<std::size_t>(defn.RTused));
  for (int r = 0; r < defn.RTused; ++r) {
    const RECTYPE* rt = RecTypeAt(defn.RTid[r]);
    if (!rt) continue;
    for (int j = 0; j < rt->Aused; ++j) {
      const ACRONYM* a = AcronymAt(rt->Aid[j]);
      int c = -1;
      if (a && FieldKind(*a) != 'X') {
        for (std::size_t k = 0; k < columns.size(); ++k)
          if (columns[k] == a->acronym.view()) c = static_cast<int>(k);
        if (c < 0) {
          columns.emplace_back(a->acronym.view());
          c = static_cast<int>(columns.size()) - 1;
        }
      }
      columnOf[static_cast<std::size_t>(r)].push_back(c);
      kindOf[static_cast<std::size_t>(r)].push_back(a ? FieldKind(*a) : 'A');
    }
  }

  Output output;
  // A signal that ends the program in the middle takes the temporary file
  // with it, leaving OUT as it was.
  if (options.out != "-") fio::removeTemporariesOnSignals();
  if (!output.open(options.out, io.out)) {
    std::fprintf(io.err, "vurnzem: cannot write %s: %s\n", options.out.c_str(), output.errorText().c_str());
    return EXIT_TROUBLE;
  }
  bool writeFailed = false;
  std::string row;
  if (csv) {
    row = "record_type";
    for (const std::string& c : columns) {
      row += ',';
      CsvCell(row, c);
    }
    row += "\r\n";
    writeFailed = !output.write(row);
  }

  Progress progress(io.err, io.errIsTerminal && !options.quiet);
  const RecordChecker checker(defn);
  // CSV rows of a record type whose columns follow its fields are written
  // at once; the others field by field below.
  std::vector<std::unique_ptr<CsvRowPlan>> plans(static_cast<std::size_t>(defn.RTused));
  for (int r = 0; csv && r < defn.RTused; ++r) {
    const RECTYPE* rt = checker.recordType(r);
    if (!rt) continue;
    auto plan = std::make_unique<CsvRowPlan>(*rt, r != defn.RTnull, columnOf[static_cast<std::size_t>(r)],
                                             columns.size());
    if (plan->usable()) plans[static_cast<std::size_t>(r)] = std::move(plan);
  }
  std::vector<CsvRowPlan::BadField> badFields;
  std::string room;  // the rows the plans write
  RecordVerdict verdict;
  RecordReader reader;
  std::vector<std::string> cells(columns.size());
  std::vector<char> filled(columns.size());
  std::vector<char> texts(columns.size());
  std::string cell;
  int status = EXIT_PASS;
  long faulty = 0;
  for (const std::string& name : options.data) {
    if (writeFailed) break;
    if (!OpenDataOrTell(reader, name, io.in, progress, io.err)) {
      status = EXIT_TROUBLE;
      continue;
    }
    progress.startFile(name);
    std::string_view record;
    while (reader.next(record)) {
      const int r = checker.type(record, verdict.rectyp);
      const RECTYPE* rt = checker.recordType(r);
      // Blank fields and unreadable numbers are written as none; records of
      // no record type or of the wrong length are left out.
      if (!rt || static_cast<long long>(record.size()) != rt->order) {
        ++faulty;
        progress.clear();
        const char* reason = rt ? "wrong length" : "record type not recognised";
        std::fprintf(io.err, "%s:%ld: %s: left out\n", name.c_str(), reader.recordNumber(), reason);
        continue;
      }
      if (const CsvRowPlan* plan = plans[static_cast<std::size_t>(r)].get()) {
        const std::string_view line = plan->write(record, room, badFields);
        for (const CsvRowPlan::BadField& bad : badFields) {
          ++faulty;
          progress.clear();
          TellBadField(io.err, name, reader.recordNumber(), *bad.acronym, bad.field);
        }
        if (!output.write(line)) {
          writeFailed = true;
          break;
        }
        progress.update(reader.bytesRead(), reader.recordNumber());
        continue;
      }
      checker.check(record, verdict);
      std::string_view text = record;
      if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
      std::size_t at = rt->rt.view() == "<>" ? 0 : 4;
      row.clear();
      if (csv) {
        CsvCell(row, rt->rt.view());
        for (std::size_t k = 0; k < cells.size(); ++k) cells[k].clear();
      } else {
        row = "{\"record_type\":" + JsonString(rt->rt.view());
      }
      for (int j = 0; j < rt->Aused; ++j) {
        const ACRONYM* a = AcronymAt(rt->Aid[j]);
        if (!a) continue;
        const std::size_t width = static_cast<std::size_t>(a->fwidth);
        const std::string_view field = at < text.size() ? text.substr(at, width) : std::string_view();
        at += width;
        const int c = columnOf[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)];
        if (c < 0) continue;
        bool isText = false;
        std::string& into = csv ? cells[static_cast<std::size_t>(c)] : cell;
        if (!FieldValue(*a, kindOf[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)], field, into, isText,
                   verdict.fault == RecordFault::none)) {
          ++faulty;
          progress.clear();
          TellBadField(io.err, name, reader.recordNumber(), *a, field);
        }
        if (csv) {
          texts[static_cast<std::size_t>(c)] = isText;
        } else {
          row += ',';
          row += JsonString(a->acronym.view());
          row += ':';
          row += cell.empty() ? "null" : isText ? JsonString(cell) : cell;
        }
      }
      if (csv) {
        for (std::size_t k = 0; k < cells.size(); ++k) {
          row += ',';
          CsvCell(row, cells[k], texts[k]);  // a number never needs quotes
        }
        row += "\r\n";
      } else {
        row += "}\n";
      }
      if (!output.write(row)) {
        writeFailed = true;
        break;
      }
      progress.update(reader.bytesRead(), reader.recordNumber());
    }
    if (TellReadFailure(reader, name, progress, io.err)) status = EXIT_TROUBLE;
    reader.close();
  }
  progress.clear();
  if (writeFailed) {
    // The old file stays as it was: the save is dropped with `output`.
    std::fprintf(io.err, "vurnzem: cannot write %s: %s\n", options.out.c_str(), output.errorText().c_str());
    return EXIT_TROUBLE;
  }
  if (status == EXIT_TROUBLE && options.out != "-") {
    std::fprintf(io.err, "vurnzem: %s not written\n", options.out.c_str());
    return EXIT_TROUBLE;  // the temporary file goes with `output`
  }
  if (!output.commit()) {
    std::fprintf(io.err, "vurnzem: cannot write %s: %s\n", options.out.c_str(), output.errorText().c_str());
    return EXIT_TROUBLE;
  }
  if (status == EXIT_PASS && faulty > 0) status = EXIT_FAULTY;
  return status;
}

}  // namespace cli
