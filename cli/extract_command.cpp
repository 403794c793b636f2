#include "cli/extract_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <nlohmann/json.hpp>

#include "cli/messages.h"
#include "cli/progress.h"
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

// The output: standard output, or a file written beside OUT and put in its
// place only once whole.
class Output {
 public:
  bool open(const std::string& name, std::FILE* out) {
    if (name == "-") {
      fp_ = out;
      return true;
    }
    target_ = fio::resolvePath(name, "");
    temp_ = target_ + ".XXXXXX";
    const int fd = ::mkstemp(temp_.data());
    if (fd < 0) return false;
    fp_ = ::fdopen(fd, "w");
    if (!fp_) {
      ::close(fd);
      ::unlink(temp_.c_str());
      return false;
    }
    owned_ = true;
    return true;
  }
  std::FILE* fp() const { return fp_; }
  // The file in place; false (the old one kept) when it could not be written.
  bool commit() {
    if (!owned_) return std::fflush(fp_) == 0 && !std::ferror(fp_);
    const bool good = !std::ferror(fp_) && std::fflush(fp_) == 0 && ::fsync(::fileno(fp_)) == 0;
    const bool closed = std::fclose(fp_) == 0;
    fp_ = nullptr;
    owned_ = false;
    ::chmod(temp_.c_str(), 0666 & ~Umask());
    if (good && closed && std::rename(temp_.c_str(), target_.c_str()) == 0) return true;
    ::unlink(temp_.c_str());
    return false;
  }
  ~Output() {
    if (owned_) {
      std::fclose(fp_);
      ::unlink(temp_.c_str());
    }
  }

 private:
  static mode_t Umask() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }
  std::FILE* fp_ = nullptr;
  bool owned_ = false;
  std::string target_, temp_;
};

char Kind(const ACRONYM& a) {
  for (const char c : a.format.view())
    if (c != ' ') return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return 'A';
}

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// A field's value as its cell: empty for none (a blank field, the null
// value, a number that cannot be read); `text` says whether it is a text.
// False for a field that is not blank and not a number verify would pass.
bool Value(const ACRONYM& a, std::string_view field, std::string& cell, bool& text) {
  cell.clear();
  text = false;
  if (Blank(field)) return true;
  const char kind = Kind(a);
  const bool hasNull = a.null != BLANKVALUE;
  if (kind != 'A' && !FieldIsGood(kind, field, hasNull)) return false;
  if (kind == 'I' || kind == 'L') {
    char buf[64];
    const std::size_t n = field.size() < sizeof buf - 1 ? field.size() : sizeof buf - 1;
    std::memcpy(buf, field.data(), n);
    buf[n] = 0;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(buf, &end, 10);
    if (end == buf || errno == ERANGE) return false;
    if (hasNull && static_cast<double>(v) == std::trunc(a.null)) return true;
    cell = std::to_string(v);
  } else if (kind == 'D' || kind == 'E' || kind == 'F' || kind == 'G') {
    char buf[128];
    const std::size_t n = field.size() < sizeof buf - 1 ? field.size() : sizeof buf - 1;
    std::memcpy(buf, field.data(), n);
    buf[n] = 0;
    char* end = nullptr;
    const double v = std::strtod(buf, &end);
    if (end == buf || !std::isfinite(v)) return false;
    if (hasNull && v == a.null) return true;
    char out[64];
    const auto r = std::to_chars(out, out + sizeof out, v);
    cell.assign(out, r.ptr);
  } else {
    // A text: as it stands, without its trailing blanks.
    std::size_t end = field.find_last_not_of(' ');
    cell.assign(field.substr(0, end + 1));
    text = true;
  }
  return true;
}

void CsvCell(std::string& row, std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += cell;
    return;
  }
  row += '"';
  for (const char c : cell) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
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
  for (int r = 0; r < defn.RTused; ++r) {
    const RECTYPE* rt = RecTypeAt(defn.RTid[r]);
    if (!rt) continue;
    for (int j = 0; j < rt->Aused; ++j) {
      const ACRONYM* a = AcronymAt(rt->Aid[j]);
      int c = -1;
      if (a && Kind(*a) != 'X') {
        for (std::size_t k = 0; k < columns.size(); ++k)
          if (columns[k] == a->acronym.view()) c = static_cast<int>(k);
        if (c < 0) {
          columns.emplace_back(a->acronym.view());
          c = static_cast<int>(columns.size()) - 1;
        }
      }
      columnOf[static_cast<std::size_t>(r)].push_back(c);
    }
  }

  Output output;
  if (!output.open(options.out, io.out)) {
    std::fprintf(io.err, "vurnzem: cannot write %s: %s\n", options.out.c_str(), std::strerror(errno));
    return EXIT_TROUBLE;
  }
  std::FILE* out = output.fp();
  std::string row;
  if (csv) {
    row = "record_type";
    for (const std::string& c : columns) {
      row += ',';
      CsvCell(row, c);
    }
    row += "\r\n";
    std::fputs(row.c_str(), out);
  }

  Progress progress(io.err, io.errIsTerminal && !options.quiet);
  RecordVerdict verdict;
  RecordReader reader;
  std::vector<std::string> cells(columns.size());
  std::vector<char> filled(columns.size());
  std::string cell;
  int status = EXIT_PASS;
  long faulty = 0;
  for (const std::string& name : options.data) {
    if (!OpenDataOrTell(reader, name, io.in, progress, io.err)) {
      status = EXIT_TROUBLE;
      continue;
    }
    progress.startFile(name);
    std::string_view record;
    while (reader.next(record)) {
      CheckRecord(defn, record, verdict);
      const int r = verdict.rtPosition;
      const RECTYPE* rt = r >= 0 && r < defn.RTused ? RecTypeAt(defn.RTid[r]) : nullptr;
      // Blank fields and unreadable numbers are written as none; records of
      // no record type or of the wrong length are left out.
      if ((verdict.fault != RecordFault::none && verdict.fault != RecordFault::fields) || !rt) {
        ++faulty;
        progress.clear();
        const char* reason = verdict.fault == RecordFault::length ? "wrong length" : "record type not recognised";
        std::fprintf(io.err, "%s:%ld: %s: left out\n", name.c_str(), reader.recordNumber(), reason);
        continue;
      }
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
        if (!Value(*a, field, cell, isText)) {
          ++faulty;
          progress.clear();
          std::fprintf(io.err, "%s:%ld: bad field %s: %s written as none\n", name.c_str(), reader.recordNumber(),
                       a->acronym.c_str(), Quoted(field).c_str());
        }
        if (csv) {
          cells[static_cast<std::size_t>(c)] = cell;
        } else {
          row += ',';
          row += JsonString(a->acronym.view());
          row += ':';
          row += cell.empty() ? "null" : isText ? JsonString(cell) : cell;
        }
      }
      if (csv) {
        for (const std::string& v : cells) {
          row += ',';
          CsvCell(row, v);
        }
        row += "\r\n";
      } else {
        row += "}\n";
      }
      std::fwrite(row.data(), 1, row.size(), out);
      progress.update(reader.bytesRead(), reader.recordNumber());
    }
    if (TellReadFailure(reader, name, progress, io.err)) status = EXIT_TROUBLE;
    reader.close();
  }
  progress.clear();
  if (status == EXIT_TROUBLE && options.out != "-") {
    std::fprintf(io.err, "vurnzem: %s not written\n", options.out.c_str());
    return EXIT_TROUBLE;  // the temporary file goes with `output`
  }
  if (!output.commit()) {
    std::fprintf(io.err, "vurnzem: cannot write %s: %s\n", options.out.c_str(), std::strerror(errno));
    return EXIT_TROUBLE;
  }
  if (status == EXIT_PASS && faulty > 0) status = EXIT_FAULTY;
  return status;
}

}  // namespace cli
