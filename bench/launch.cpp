// Runs one command and tells how long it took and how much memory it held
// at most: the benchmark's stopwatch.
//
//   bench_launch RESULT COMMAND [ARGS...]
//
// The command inherits the standard input, output and error; RESULT gets one
// line: the wall time in seconds, the peak resident memory in KiB and the
// exit status (128 + the signal when a signal ended it). The peak comes from
// the system's count for the child, which starts from what this small
// program held when it started the command (about a megabyte), not from
// what a script interpreter holds: a command started straight from Python
// would be charged with the interpreter's memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_launch RESULT COMMAND [ARGS...]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "bench_launch: %s: %s\n", argv[2], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) {
      std::perror("wait4");
      return 2;
    }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 2;
  }
  std::fprintf(out, "%.6f %ld %d\n", seconds, usage.ru_maxrss, code);
  return std::fclose(out) == 0 ? 0 : 2;
}
