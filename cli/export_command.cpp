/*
 * Copies the records of several data files into one destination, for both the export and the
 * import command, which share one class and differ by a flag. The parsed options go to
 * RunTransfer, which loads the destination definition, links a source definition to it when
 * converting, and passes each record through the transfer engine into an output buffer. Rejected
 * records are listed and counted as they come. A destination file is opened as a temporary one and
 * closed only when every source was read whole; an export then writes its definition file. The
 * links live in the definitions' own records, so they must be set before the engine runs.
 */
#include "cli/export_command.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>

#include "cli/messages.h"
#include "cli/progress.h"
#include "files/temp_files.h"
#include "files/text_file.h"
#include "store/data_file.h"
#include "store/defn_format.h"
#include "store/library_format.h"
#include "store/record_layout.h"
#include "store/transfer_run.h"
#include "utils/validation.h"

namespace cli {

namespace {


// Goes through the definition's record types in their order and gives the first whose label
// matches exactly, or null; ids that lead to no record type are passed over.
const RECTYPE* RecordTypeOf(const DEFN& defn, std::string_view label) {
  for (int i = 0; i < defn.RTused; ++i)
    if (const RECTYPE* r = RecTypeAt(defn.RTid[i]); r && r->rt.view() == label) return r;
  return nullptr;
}

// The same search among the acronyms of one record type: exact match, first one wins, null when
// there is none.
ACRONYM* AcronymOf(const RECTYPE& rt, std::string_view name) {
  for (int j = 0; j < rt.Aused; ++j)
    if (ACRONYM* a = AcronymAt(rt.Aid[j]); a && a->acronym.view() == name) return a;
  return nullptr;
}

// The source definition of a conversion, read beside the destination's (the
// store is not emptied); laid out, the destination active again after it.
DEFN* LoadSource(const DefinitionChoice& choice, DEFN* destination, std::FILE* err) {
  DEFN* const found = LoadAnotherDefinition(choice, err).defn;
  // Reading a definition changes the active one, so the destination is put back here, also when
  // the source could not be loaded and null is returned.
  DefnActive = destination;
  return found;
}

// The words of a mapping line: blanks separate them; a word in double quotes
// may hold blanks ("AB C").
bool SplitWords(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    // A # opens a comment only where a word could start: in "A #B" the rest is dropped, while
    // "A#B" stays one word. A word that must begin with # has to be quoted.
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      // The words found so far stay in the list on this failure, so the caller must not use them.
      if (end == std::string::npos) return false;
      word = line.substr(i + 1, end - i - 1);
      // Goes on right after the closing quote, with no blank needed: "AB"C gives the two words AB
      // and C, and "" gives an empty word.
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    words.push_back(word);
  }
  return true;
}

// Sets the conversion's links: each source record type to the destination
// record type of its label, each destination acronym to the source acronym
// of its name; then the lines of the mapping file, in their order. False,
// with what is wrong on `err`, for a mapping that cannot be followed.
bool SetUpLinks(DEFN& source, DEFN& destination, const std::string& mapFile, std::FILE* err) {
  // target[s] is the destination record type for the source's record type at position s, or null
  // when that type is not converted. It starts from equal labels, and the mapping lines then
  // change it.
  const std::size_t n = static_cast<std::size_t>(source.RTused);
  std::vector<RECTYPE*> target(n, nullptr);
  for (std::size_t s = 0; s < n; ++s)
    if (RECTYPE* S = RecTypeAt(source.RTid[s]))
      target[s] = const_cast<RECTYPE*>(RecordTypeOf(destination, S->rt.view()));

  // Field lines are kept until the whole file is read, because a later record line may still
  // change which destination record type their acronyms belong to.
  struct FieldLine {
    std::size_t source;
    ACRONYM* from;  // null for "-"
    std::string to;  // "-" for none
    int line;
  };
  std::vector<FieldLine> fields;
  // Position of a label among the source's record types, the index used by target and FieldLine;
  // -1 when there is none.
  auto sourceIndex = [&](const std::string& label) -> long {
    for (std::size_t s = 0; s < n; ++s)
      if (const RECTYPE* S = RecTypeAt(source.RTid[s]); S && S->rt.view() == label) return static_cast<long>(s);
    return -1;
  };
  if (!mapFile.empty()) {
    // A text file as every other the program reads: a regular file only (a
    // FIFO would hang the command), CR LF line ends, a closing Ctrl+Z no data.
    fio::TextFile in;
    if (!in.open(mapFile, fio::Mode::Read, "")) {
      std::fprintf(err, "vurnzem: cannot read the mapping file %s: %s\n", mapFile.c_str(), in.errorText().c_str());
      return false;
    }
    std::string line;
    std::vector<std::string> w;
    int number = 0;
    bool good = true;
    // Tells the fault and lets the reading go on, so that one run lists the faulty lines together;
    // good then stops the command after the last line.
    auto fault = [&](const std::string& what) {
      std::fprintf(err, "%s:%d: %s\n", mapFile.c_str(), number, what.c_str());
      good = false;
    };
    while (in.readLine(line)) {
      ++number;
      if (!SplitWords(line, w)) {
        fault("a quote is not closed");
        continue;
      }
      // Blank lines and lines with only a comment give no words; this test must come before w[0]
      // is read.
      if (w.empty()) continue;
      if (w[0] == "record" && w.size() == 4 && w[2] == "->") {
        const long s = sourceIndex(w[1]);
        if (s < 0) {
          fault("the source definition has no record type " + Quoted(w[1]));
          continue;
        }
        // "-" as the destination gives null, which drops the link, also one made by equal labels.
        RECTYPE* D = w[3] == "-" ? nullptr : const_cast<RECTYPE*>(RecordTypeOf(destination, w[3]));
        if (w[3] != "-" && !D) {
          fault("the destination definition has no record type " + Quoted(w[3]));
          continue;
        }
        // Overwrites what equal labels or an earlier line set, so the last line for a source
        // record type decides.
        target[static_cast<std::size_t>(s)] = D;
      } else if (w[0] == "field" && w.size() == 5 && w[3] == "->") {
        const long s = sourceIndex(w[1]);
        if (s < 0) {
          fault("the source definition has no record type " + Quoted(w[1]));
          continue;
        }
        ACRONYM* from = nullptr;
        if (w[2] != "-") {
          from = AcronymOf(*RecTypeAt(source.RTid[s]), w[2]);
          if (!from) {
            fault("source record type " + Quoted(w[1]) + " has no acronym " + Quoted(w[2]));
            continue;
          }
        }
        // "-" for the source means a destination field without a value, "-" for the destination
        // means a source field that goes nowhere; both together would say nothing.
        if (w[2] == "-" && w[4] == "-") {
          fault("a field mapping needs an acronym on one side");
          continue;
        }
        // The destination acronym is kept as text, since it can be looked up only once the
        // destination record type is settled.
        fields.push_back({static_cast<std::size_t>(s), from, w[4], number});
      } else {
        fault("expected \"record SOURCE -> DESTINATION\" or \"field RECORD SOURCE -> DESTINATION\"");
      }
    }
    if (!good) return false;
  }

  // A destination record type is rebuilt from one source record type.
  for (std::size_t s = 0; s < n; ++s)
    for (std::size_t t = s + 1; t < n; ++t)
      if (target[s] && target[s] == target[t]) {
        // Each destination acronym has room for one source link, so a second source record type
        // would overwrite the links of the first. With A -> X and B -> X this ends the command
        // before any link is set.
        std::fprintf(err, "vurnzem: source record types %s and %s both become %s\n",
                     Quoted(RecTypeAt(source.RTid[s])->rt.view()).c_str(),
                     Quoted(RecTypeAt(source.RTid[t])->rt.view()).c_str(), Quoted(target[s]->rt.view()).c_str());
        return false;
      }

  for (std::size_t s = 0; s < n; ++s) {
    RECTYPE* S = RecTypeAt(source.RTid[s]);
    if (!S) continue;
    // Set also when the target is null, so that no earlier link stays behind.
    S->reference = target[s];
    RECTYPE* D = target[s];
    if (!D) continue;
    // First every destination acronym is linked by its own name, or to null when the source has
    // none of that name. The field lines come after this and override it.
    for (int i = 0; i < D->Aused; ++i)
      if (ACRONYM* d = AcronymAt(D->Aid[i])) d->reference = AcronymOf(*S, d->acronym.view());
    for (const FieldLine& f : fields) {
      if (f.source != s) continue;
      if (f.to == "-") {
        // f.from is not null here, as a line with "-" on both sides was refused. It clears
        // whichever acronyms take from this source field at this point, so order counts: "field R
        // A -> B" and then "field R A -> -" leaves B empty, while the other order leaves B filled
        // from A.
        for (int i = 0; i < D->Aused; ++i)
          if (ACRONYM* d = AcronymAt(D->Aid[i]); d && d->reference == f.from) d->reference = nullptr;
        continue;
      }
      ACRONYM* d = AcronymOf(*D, f.to);
      if (!d) {
        std::fprintf(err, "%s:%d: destination record type %s has no acronym %s\n", mapFile.c_str(), f.line,
                     Quoted(D->rt.view()).c_str(), Quoted(f.to).c_str());
        return false;
      }
      // For a "-" source this stores null, which undoes the link made by equal names.
      d->reference = f.from;
    }
  }
  return true;
}

// Standard output as the destination: the lines with CR LF ends, as a file
// on disk has them.
bool WriteCrLf(std::FILE* out, std::string_view text) {
  // Writes text piece by piece between line feeds: "A\n\nB" goes out as A, CR LF, CR LF, B. An
  // empty line has no bytes of its own to write, and a last line without a line feed gets no line
  // end.
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    if (end > start && std::fwrite(text.data() + start, 1, end - start, out) != end - start) return false;
    if (nl == std::string_view::npos) break;
    if (std::fputs("\r\n", out) < 0) return false;
    start = nl + 1;
  }
  return true;
}

// One class for both commands. The parser writes straight into its members, so the object has to
// outlive the parse; usageFault and run then read them.
class TransferCommand : public Command {
 public:
  explicit TransferCommand(bool exporting) { options_.exporting = exporting; }

  void declare(CLI::App& app) override {
    app.description(options_.exporting
                        ? "Copies the records of the DATA files into OUT as Transfer / Export does, with the\n"
                          "options of its list, and writes the destination's definition as OUT's name with\n"
                          ".DFN. \".ZEM\" is added to an OUT without a point in its name.\n"
                        : "Copies the records of the DATA files into OUT as Transfer / Import does, with the\n"
                          "options of its list.\n");
    DeclareNames(app, definition_, options_.data,
                 "the destination's definition file (.DFN; the extension may be left out); left out with --lib",
                 "the source data files, one after the other; - reads standard input");
    app.add_option("-o,--output", options_.out, "the destination file; - writes standard output")
        ->option_text("OUT")
        ->required();
    DeclareLibraryOptions(app, options_.definition);
    app.add_option("--add", options_.add,
                   "ADD: put the label of the definition's record type LABEL before each record")
        ->option_text("LABEL");
    app.add_flag("--remove", options_.remove, "REMOVE: take the label (its first 4 characters) off each record");
    app.add_flag("--verify-length", options_.verifyLength,
                 "VERIFY record length: leave out records of the wrong length");
    app.add_flag("--verify-formats", options_.verifyFormats,
                 "VERIFY formats: leave out records of the wrong length or with an unreadable number");
    app.add_option("--convert", convert_,
                   "CONVERT: rebuild each record in the definition's layout from the source definition\n"
                   "SOURCE (.DFN, or its name in the library of --convert-lib)")
        ->option_text("SOURCE");
    app.add_option("--convert-lib", options_.convert.library, "the library that holds the --convert definition")
        ->option_text("LIBRARY");
    app.add_option("--map", options_.map,
                   "CONVERT: the mapping file of record types and acronyms (docs/mapping.md)")
        ->option_text("FILE");
    app.add_flag("-q,--quiet", options_.quiet, "no progress on standard error");
    app.footer(
        "Each record left out is listed as \"FILE:RECORD: reason\", then the counts; on standard\n"
        "error when OUT is -. The destination is replaced only once it is written whole.\n"
        "Exit status: 0 when every record was written as it came, 1 when any was not, 2 for bad\n"
        "usage, files that cannot be read and a destination that cannot be written.");
  }

  // Finds faults between options that the parser accepts one by one, and returns the first of
  // them. Nothing is opened here, so faults that need the definition are left to RunTransfer.
  std::string usageFault() const override {
    if (std::string fault = NamesFault(options_.definition, definition_, options_.data); !fault.empty()) return fault;
    if (!options_.add.empty() && options_.remove) return "--add and --remove exclude each other";
    if (options_.verifyLength && options_.verifyFormats)
      return "--verify-length and --verify-formats exclude each other (formats test the length too)";
    if (convert_.empty() && !options_.convert.library.empty()) return "--convert-lib needs --convert";
    if (convert_.empty() && !options_.map.empty()) return "--map needs --convert";
    // required() asks only that the option be given, and -o "" gives it with an empty name.
    if (options_.out.empty()) return "OUT is empty";
    return {};
  }

  int run(const Io& io) override {
    // Works on a copy, so the parsed options stay as they were read.
    TransferOptions options = options_;
    PlaceNames(options.definition, definition_, options.data);
    if (!convert_.empty()) {
      // The --convert word can be placed only now: with --convert-lib it is a definition's name in
      // that library, without it a file.
      if (options.convert.library.empty())
        options.convert.file = convert_;
      else
        options.convert.name = convert_;
    }
    return RunTransfer(options, io);
  }

 private:
  std::string definition_;
  std::string convert_;
  TransferOptions options_;
};

std::unique_ptr<Command> MakeExport() { return std::make_unique<TransferCommand>(true); }
std::unique_ptr<Command> MakeImport() { return std::make_unique<TransferCommand>(false); }

}  // namespace

const CommandEntry EXPORT_COMMAND = {
    "export",
    "copy data files into one exchange file and write its definition file",
    "[OPTIONS] DEFINITION.DFN -o OUT[.ZEM] DATA...\n"
    "[OPTIONS] --lib LIBRARY.LIB --defn NAME -o OUT[.ZEM] DATA...",
    MakeExport,
};

const CommandEntry IMPORT_COMMAND = {
    "import",
    "copy data files into one file in a definition's layout",
    "[OPTIONS] DEFINITION.DFN -o OUT DATA...\n"
    "[OPTIONS] --lib LIBRARY.LIB --defn NAME -o OUT DATA...",
    MakeImport,
};

namespace {

// Bad usage found once the definition is read (a label it does not hold): told
// as the parser's faults are, with the command's usage lines.
int UsageTrouble(const Io& io, bool exporting, const std::string& text) {
  const CommandEntry& c = exporting ? EXPORT_COMMAND : IMPORT_COMMAND;
  std::fprintf(io.err, "vurnzem %s: %s\n", c.name, text.c_str());
  std::istringstream forms(c.usage);
  std::string form;
  bool first = true;
  while (std::getline(forms, form)) {
    std::fprintf(io.err, "%svurnzem %s %s\n", first ? "Usage: " : "       ", c.name, form.c_str());
    first = false;
  }
  std::fprintf(io.err, "Run \"vurnzem %s --help\" for every option.\n", c.name);
  return EXIT_TROUBLE;
}

}  // namespace

// Looks for a point in the last part of the path only: "a.b/OUT" becomes "a.b/OUT.ZEM", while
// "OUT.TXT" stays. An import's name and "-" are returned unchanged.
std::string DestinationName(const std::string& out, bool exporting) {
  if (!exporting || out == "-") return out;
  const std::size_t slash = out.rfind('/');
  const std::string base = slash == std::string::npos ? out : out.substr(slash + 1);
  return base.find('.') == std::string::npos ? out + ".ZEM" : out;
}

// Does the whole transfer and returns the exit status. Whatever can be refused beforehand
// (definition, label, mapping, the export's definition file) is tested before the destination is
// opened. Unreadable sources and failed writes give EXIT_TROUBLE; records with a fault alone give
// EXIT_FAULTY.
int RunTransfer(const TransferOptions& options, const Io& io) {
  const LoadedDefinition loaded = LoadDefinition(options.definition, io.err);
  if (!loaded.defn) return EXIT_TROUBLE;
  DEFN* const destination = loaded.defn;

  int outCheck = 0;
  TransferSetup setup;
  if (!options.add.empty()) {
    const RECTYPE* add = RecordTypeOf(*destination, options.add);
    // The record type labelled "<>" is refused like a missing one, as it does not count as
    // labelled.
    if (!add || add->rt.view() == "<>")
      return UsageTrouble(io, options.exporting,
                          "--add " + Quoted(options.add) + ": the definition " + loaded.name +
                              " has no such labelled record type");
    outCheck |= OPT_ADD;
    // Pads or cuts the label to exactly 4 characters, the width --remove takes off: "AB" becomes
    // "AB" and two blanks, "ABCDE" becomes "ABCD".
    std::snprintf(setup.addLabel, sizeof setup.addLabel, "%-4.4s", add->rt.c_str());
  }
  if (options.remove) outCheck |= OPT_REMOVE;
  if (options.verifyLength) outCheck |= OPT_LENGTH;
  if (options.verifyFormats) outCheck |= OPT_FORMATS;
  DEFN* source = nullptr;
  if (!options.convert.file.empty() || !options.convert.name.empty()) {
    source = LoadSource(options.convert, destination, io.err);
    if (!source) return EXIT_TROUBLE;
    if (!SetUpLinks(*source, *destination, options.map, io.err)) return EXIT_TROUBLE;
    outCheck |= OPT_CONVERT;
  }
  // Without a conversion the records are read and written by one and the same definition.
  setup.source = source ? source : destination;
  setup.destination = destination;
  setup.outCheck = outCheck;

  // An export's definition file, named as the screen names it.
  const std::string destName = DestinationName(options.out, options.exporting);
  const bool toStdout = destName == "-";
  std::string dfnName;
  if (options.exporting && !toStdout) {
    // Tested before any record is copied, so that a definition that cannot be written as a file
    // does not leave an export half done.
    if (const auto fault = DefnFileFault(*destination)) {
      WriteFault(io.err, "", DefnFaultNotice(*fault));
      return EXIT_TROUBLE;
    }
    // Splits off the folder so that only the file name goes through ValidateDOSfileName:
    // "d/OUT.ZEM" gives the folder "d/", slash included, and the name "OUT.ZEM".
    const std::size_t slash = destName.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : destName.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? destName : destName.substr(slash + 1);
    dfnName = folder + ValidateDOSfileName(base.c_str(), '.') + ".DFN";
  }

  fio::TextFile dest;
  // A signal that ends the program in the middle takes the temporary file
  // with it, leaving the destination as it was.
  if (!toStdout) fio::removeTemporariesOnSignals();
  if (!toStdout && !dest.open(destName, fio::Mode::SafeWrite, "")) {
    std::fprintf(io.err, "vurnzem: cannot write %s: %s\n", destName.c_str(), dest.errorText().c_str());
    return EXIT_TROUBLE;
  }
  // With the records on standard output, the report goes to standard error so that the two do not
  // mix.
  std::FILE* report = toStdout ? io.err : io.out;

  RecordTransfer engine(setup);
  Progress progress(io.err, io.errIsTerminal && !options.quiet);
  RecordReader reader;
  // The destination's lines, written a quarter of a megabyte at a time.
  constexpr std::size_t OUT_BLOCK = std::size_t{1} << 18;
  std::string out;
  // Room for a full block and some more, because the buffer is flushed only after a record has
  // taken it past OUT_BLOCK. It is a reserve, not a limit.
  out.reserve(OUT_BLOCK + 2 * 4000);
  // Writes the buffer to whichever destination is in use and empties it, also after a failed
  // write; an empty buffer counts as written.
  auto putOut = [&] {
    if (out.empty()) return true;
    const bool put = toStdout ? std::fwrite(out.data(), 1, out.size(), io.out) == out.size() : dest.writeBytes(out);
    out.clear();
    return put;
  };
  long read = 0, written = 0, faulty = 0, writtenBad = 0;
  // Indexed by the value of TransferReason; the summary prints entries 1 to 4, and none is never
  // counted.
  long byReason[5] = {};
  int status = EXIT_PASS;
  bool writeFailed = false;
  for (const std::string& name : options.data) {
    if (!OpenDataOrTell(reader, name, io.in, progress, io.err)) {
      // The remaining files are still read, so that their faults are told in the same run, but
      // this status keeps a destination file from being replaced.
      status = EXIT_TROUBLE;
      continue;
    }
    progress.startFile(name);
    engine.startFile();
    std::string_view record;
    while (reader.next(record)) {
      ++read;
      // The engine puts its text at the end of out; a length beyond this mark means the record was
      // written.
      const std::size_t mark = out.size();
      const RecordOutcome outcome = engine.handle(record, out);
      if (out.size() > mark) {
        ++written;
        // One line, as a record gives: its line end made CR LF where it is.
        const bool oneLine =
            out.back() == '\n' && std::memchr(out.data() + mark, '\n', out.size() - mark - 1) == nullptr;
        bool put = true;
        if (oneLine) {
          // The line feed is overwritten and added again: "AB\n" becomes "AB\r\n" without a copy
          // of the record.
          out.back() = '\r';
          out += '\n';
          if (out.size() >= OUT_BLOCK) put = putOut();
        } else {
          // Text with several line ends, or without one at the end, is taken back out of the
          // buffer. The lines before it must be flushed first, or this record would overtake them.
          const std::string lines = out.substr(mark);
          out.resize(mark);
          put = putOut() && (toStdout ? WriteCrLf(io.out, lines) : dest.write(lines));
        }
        if (!put) {
          // Ends this file's loop; the reader is still closed below before the outer loop is left.
          writeFailed = true;
          break;
        }
      }
      if (outcome.writtenBad) ++writtenBad;
      if (outcome.reason != TransferReason::none) {
        // Counts a record that was written with a fault as well, so written and faulty may add up
        // to more than read: 10 records, all written, one with an empty field, give 10 and 1.
        ++faulty;
        ++byReason[static_cast<int>(outcome.reason)];
        // Takes the progress display away before a report line is printed, as both may go to the
        // same terminal.
        progress.clear();
        std::fprintf(report, "%s:%ld: %s%s\n", name.c_str(), reader.recordNumber(), ReasonText(outcome.reason),
                     outcome.written ? " (written, a field without a value)" : "");
      }
      progress.update(reader.bytesRead(), reader.recordNumber());
    }
    // The loop above ends the same way at the end of the data and at a read failure; this tells
    // the two apart.
    if (TellReadFailure(reader, name, progress, io.err)) status = EXIT_TROUBLE;
    reader.close();
    if (writeFailed) break;
  }
  // The last part of the output is still in the buffer, as the loop flushes only full blocks.
  if (!writeFailed && !putOut()) writeFailed = true;
  progress.clear();

  // fwrite to standard output may succeed while the bytes are only buffered, so the flush and
  // ferror are needed to learn of a failure.
  if (writeFailed || (toStdout && (std::fflush(io.out) != 0 || std::ferror(io.out)))) {
    const int err = errno;
    std::fprintf(io.err, "vurnzem: cannot write %s: %s\n", destName.c_str(),
                 toStdout ? std::strerror(err) : dest.errorText().c_str());
    dest.abandon();
    return EXIT_TROUBLE;
  }
  if (status == EXIT_TROUBLE) {
    // A source that could not be read whole: the destination stays as it was.
    dest.abandon();
    std::fprintf(io.err, "vurnzem: %s not written\n", destName.c_str());
    return EXIT_TROUBLE;
  }
  // Closing completes the safe write, so its result counts as much as that of the writes before
  // it.
  if (!toStdout && !dest.close()) {
    std::fprintf(io.err, "vurnzem: cannot write %s: %s\n", destName.c_str(), dest.errorText().c_str());
    return EXIT_TROUBLE;
  }
  // Comes after the close, so that a new definition file is not left beside an old destination. If
  // it fails, the records stay written, the counts are still printed and the status is
  // EXIT_TROUBLE.
  if (!dfnName.empty())
    if (const auto fault = WriteDefnFile(*destination, dfnName, "")) {
      WriteFault(io.err, dfnName, *fault);
      status = EXIT_TROUBLE;
    }

  if (faulty > 0) std::fputc('\n', report);
  const std::size_t files = options.data.size();
  std::fprintf(report, "%ld records read in %zu file%s, %ld written to %s, %ld not written as they came\n", read,
               files, files == 1 ? "" : "s", written, destName.c_str(), faulty);
  if (faulty > 0) {
    std::fprintf(report, "reasons:\n");
    for (int r = 1; r <= 4; ++r)
      std::fprintf(report, "  %-13s %ld\n", ReasonText(static_cast<TransferReason>(r)), byReason[r]);
  }
  // Printed for every conversion, even when the count is 0, since only a conversion has a source
  // definition.
  if (source) std::fprintf(report, "plus %ld BAD records (written with a field without a value)\n", writtenBad);
  if (!dfnName.empty() && status == EXIT_PASS) std::fprintf(report, "definition written to %s\n", dfnName.c_str());
  std::fflush(report);
  // Set last, because the line above tests for EXIT_PASS: an export with faulty records still
  // reports its definition file, and EXIT_TROUBLE is not lowered to EXIT_FAULTY.
  if (status == EXIT_PASS && faulty > 0) status = EXIT_FAULTY;
  return status;
}

}  // namespace cli
