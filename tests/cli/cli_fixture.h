// Runs commands of the command line inside the test: a clean store, a
// temporary folder as the current directory, and the report and the faults
// caught as texts. No screen anywhere.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "include/module_reset.h"
#include "support/temp_dir.h"

// A definition of two record types: "SURV" (a 6-digit line number and an
// easting with a null value, 20 characters with the label) and the one
// without a label (a 12-character remark).
inline const char* const kSurveyDfn =
    "DEFN 1 ST=RECD,RT=SURV; LINE: I6:   NAME=Line number\r\n"
    "DEFN 2 ST=RECD,RT=SURV; EAST: F10.2:  UNIT=m, NULL=-999, NAME=Easting\r\n"
    "DEFN 3 ST=RECD,RT=SURV; END DEFN\r\n"
    "DEFN 1 ST=RECD,RT=; REM: A12: \r\n"
    "DEFN 2 ST=RECD,RT=; END DEFN\r\n";

// The same with labelled record types only: a record of another label is of
// no record type.
inline const char* const kLabelledDfn =
    "DEFN 1 ST=RECD,RT=SURV; LINE: I6:   NAME=Line number\r\n"
    "DEFN 2 ST=RECD,RT=SURV; EAST: F10.2:  UNIT=m, NULL=-999, NAME=Easting\r\n"
    "DEFN 3 ST=RECD,RT=SURV; END DEFN\r\n"
    "DEFN 1 ST=RECD,RT=HEAD; NAME: A8\r\n"
    "DEFN 2 ST=RECD,RT=HEAD; END DEFN\r\n";

class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    ResetAll();
    tmp.enter();
  }
  ~CliTest() override { ResetAll(); }

  struct Result {
    int status = -1;
    std::string out, err;
  };

  // Runs `args` (the command first) as the program would; "-" reads `in`.
  // `terminal` says standard error is a terminal.
  static Result Run(const std::vector<std::string>& args, int in = -1, bool terminal = false) {
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    cli::Io io;
    io.out = open_memstream(&outText, &outSize);
    io.err = open_memstream(&errText, &errSize);
    io.in = in;
    io.errIsTerminal = terminal;
    Result r;
    r.status = cli::RunCommand(args, io);
    std::fclose(io.out);
    std::fclose(io.err);
    r.out.assign(outText, outSize);
    r.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return r;
  }

  // Runs `args` with `bytes` coming in on a pipe as standard input.
  static Result RunWithInput(const std::vector<std::string>& args, const std::string& bytes) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    // Small enough for the pipe's buffer: written whole before the run.
    EXPECT_LT(bytes.size(), 60000u);
    EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    Result r = Run(args, fds[0]);
    ::close(fds[0]);
    return r;
  }

  testkit::TempDir tmp{"vurnzem-cli-"};
};
