/*
 * Checks data files against a definition and sets the exit status from the outcome. VerifyCommand
 * gathers the options and hands a settled copy to RunVerify, which loads the definition, then
 * checks the files in turn. Faulty records reach the report through a listener as they are found,
 * while the counts of each file are added to one tally that the report prints at the end. A file
 * that fails does not stop the run; the report is still finished and the status becomes
 * EXIT_TROUBLE.
 */
#include "cli/verify_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/messages.h"
#include "cli/progress.h"
#include "cli/verify_report.h"
#include "store/data_file.h"
#include "store/file_check.h"
#include "store/record_check.h"

namespace cli {

namespace {

class VerifyCommand : public Command {
 public:
  void declare(CLI::App& app) override {
    app.description(
        "Checks every record of the DATA files against a definition: it must be of one of its\n"
        "record types, have that record type's length, and hold a readable number in every\n"
        "numeric field. Lists each faulty record (\"FILE:RECORD: reason\"), then the records\n"
        "read per record type and the faulty records per reason.\n");
    DeclareNames(app, definition_, options_.data);
    DeclareLibraryOptions(app, options_.definition);
    app.add_flag("--json", options_.json,
                 "write one JSON document (docs/verify.schema.json) in place of the lines of text");
    // The check refuses negative numbers, so the default of -1, no limit, stands only when the
    // option is absent; 0 lists none.
    app.add_option("--max-errors", options_.maxErrors,
                   "list at most N faulty records; every record is still read and counted")
        ->check(CLI::NonNegativeNumber)
        ->option_text("N");
    app.add_flag("-q,--quiet", options_.quiet, "no progress on standard error");
    app.add_option("-j,--jobs", options_.jobs, "check with N threads; default: every core")
        ->check(CLI::PositiveNumber)
        ->option_text("N");
    app.footer(
        "Exit status: 0 when every record passes, 1 when any fails, 2 for bad usage and for\n"
        "files that cannot be read.");
  }

  std::string usageFault() const override {
    if (std::string fault = NamesFault(options_.definition, definition_, options_.data); !fault.empty()) return fault;
    return {};
  }

  int run(const Io& io) override {
    // A copy, because PlaceNames adds to the data names; options_ stays as it was parsed.
    VerifyOptions options = options_;
    PlaceNames(options.definition, definition_, options.data);
    return RunVerify(options, io);
  }

 private:
  std::string definition_;  // the first name: the definition file, or with --lib the first DATA
  VerifyOptions options_;
};

std::unique_ptr<Command> Make() { return std::make_unique<VerifyCommand>(); }

}  // namespace

const CommandEntry VERIFY_COMMAND = {
    "verify",
    "check data files against a definition",
    "[OPTIONS] DEFINITION.DFN DATA...\n"
    "[OPTIONS] --lib LIBRARY.LIB --defn NAME DATA...",
    Make,
};

int RunVerify(const VerifyOptions& options, const Io& io) {
  const LoadedDefinition loaded = LoadDefinition(options.definition, io.err);
  if (!loaded.defn) return EXIT_TROUBLE;
  const DEFN& defn = *loaded.defn;

  std::unique_ptr<VerifyReport> report = options.json ? MakeJsonReport(io.out) : MakeTextReport(io.out);
  report->begin({loaded.name, loaded.file, loaded.library});

  VerifyTally tally;
  tally.byRecordType.assign(static_cast<std::size_t>(defn.RTused), 0);
  Progress progress(io.err, io.errIsTerminal && !options.quiet);
  const RecordChecker checker(defn);
  const int threads = options.jobs > 0 ? options.jobs : DefaultCheckThreads();
  RecordReader reader;
  int status = EXIT_PASS;
  for (const std::string& name : options.data) {
    tally.files.emplace_back();
    tally.files.back().name = name;
    // Good for this turn of the loop only: the next emplace_back may move the vector's elements.
    FileTally& file = tally.files.back();
    Fault why;
    if (!OpenData(reader, name, io.in, why)) {
      progress.clear();
      WriteFault(io.err, name, why);
      file.error = FaultLine(why);
      status = EXIT_TROUBLE;
      continue;
    }
    progress.startFile(name);
    // The faulty records go to the report as they come, in record order.
    struct Listing : CheckListener {
      Listing(VerifyReport& report, Progress& shown, const RecordChecker& checker, const std::string& name)
          : report(report), shown(shown), checker(checker), name(name) {}
      void faulty(long number, std::uint64_t offset, std::string_view record, const RecordVerdict& verdict) override {
        // The listing and the progress line may share one terminal, so the line goes before the
        // fault is written.
        shown.clear();
        report.fault({name, number, offset, record, &verdict, checker.recordType(verdict.rtPosition)});
      }
      void progress(std::uint64_t bytes, long records) override { shown.update(bytes, records); }
      VerifyReport& report;
      Progress& shown;
      const RecordChecker& checker;
      const std::string& name;
    } listing(*report, progress, checker, name);
    // With a limit of 10 and 7 already listed, the next file has room for 3. Once the limit is
    // reached the room stays at 0, and does not drop to -1, which stands for no limit.
    const long long room = options.maxErrors < 0 ? -1 : std::max(0LL, options.maxErrors - tally.listed);
    std::uint64_t size = 0;
    // The threads are used only for a regular file of known size; standard input, even redirected
    // from a file, goes through the reader instead.
    const CheckCounts counts = name != "-" && reader.regularFile(size)
                                   ? CheckFile(checker, reader.descriptor(), size, threads, room, listing)
                                   : CheckRecords(checker, reader, room, listing);
    for (std::size_t i = 0; i < tally.byRecordType.size(); ++i) tally.byRecordType[i] += counts.byType[i];
    tally.unrecognised += counts.unrecognised;
    tally.wrongLength += counts.wrongLength;
    tally.badFieldRecords += counts.badFieldRecords;
    tally.badFields += counts.badFields;
    tally.listed += counts.listed;
    // Never reset, so one file cut short marks the whole report as partial.
    if (counts.faulty() > counts.listed) tally.partial = true;
    file.faulty = counts.faulty();
    file.records = counts.records;
    file.bytes = counts.bytes;
    if (counts.failed) {
      progress.clear();
      file.error = "read error after record " + std::to_string(file.records) + ": " + std::strerror(counts.error);
      std::fprintf(io.err, "vurnzem: %s: %s\n", name.c_str(), file.error.c_str());
      status = EXIT_TROUBLE;
    }
    reader.close();
  }
  progress.clear();
  report->finish(defn, tally);
  // Output is buffered, so a full disk may show only at the flush; ferror also catches a write
  // that failed earlier, which the report does not look for itself.
  if (std::fflush(io.out) != 0 || std::ferror(io.out)) {
    const int err = errno;
    std::fprintf(io.err, "vurnzem: cannot write the report: %s\n", std::strerror(err));
    return EXIT_TROUBLE;
  }
  // Faults change only a status of pass: a file that could not be read outweighs them.
  if (status == EXIT_PASS && tally.faulty() > 0) status = EXIT_FAULTY;
  return status;
}

}  // namespace cli
