// A folder of the fuzz process's own for the files a target writes and
// reads: in memory (/dev/shm) where it can be, else under $TMPDIR or /tmp;
// made on first use and removed with everything in it when the process ends.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzscratch {

// A folder left by a run that crashed (an abort skips the removal) is
// removed by the next run: its name carries the process number.
inline void RemoveLeftOvers(const std::string& root) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(root, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("vurnzem-fuzz-", 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + 13, nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove_all(e.path(), ec);
  }
}

inline std::string MakeFolder() {
  const char* tmp = std::getenv("TMPDIR");
  for (const std::string& root : {std::string("/dev/shm"), std::string(tmp ? tmp : ""), std::string("/tmp")}) {
    if (root.empty() || ::access(root.c_str(), W_OK) != 0) continue;
    RemoveLeftOvers(root);
    const std::string path = root + "/vurnzem-fuzz-" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (::mkdir(path.c_str(), 0700) == 0) return path;
  }
  std::perror("vurnzem fuzz: no scratch folder");
  std::abort();
}

struct Folder {
  std::string path = MakeFolder();
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// The folder, without a closing "/".
inline const std::string& Path() {
  static Folder folder;
  return folder.path;
}
// The folder ending in "/", as the program writes a working directory.
inline std::string Base() { return Path() + "/"; }

// Writes `bytes` as the file `name` of the folder, exactly.
inline void Put(const std::string& name, std::string_view bytes) {
  const std::string path = Base() + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::abort();
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      std::perror(path.c_str());
      std::abort();
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// The bytes of the file `name` of the folder; empty when it cannot be read.
inline std::string Get(const std::string& name) {
  std::string out;
  std::FILE* f = std::fopen((Base() + name).c_str(), "rb");
  if (!f) return out;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

inline void Remove(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(Base() + name, ec);
}

}  // namespace fuzzscratch
