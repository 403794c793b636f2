// A real full disk and a real read-only file system for a test, without
// touching the machine: a child process gets a mount namespace of its own
// (as root, or as a user where user namespaces are allowed), mounts a small
// tmpfs over a fresh folder and runs the test's body there. The mount goes
// with the child. Where no namespace can be had the case is skipped.
#pragma once
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace smalldisk {

inline bool WriteText(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// In the child: a mount namespace of its own, its mounts not shared back.
inline std::string OwnMounts() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return std::string("skip: no mount namespace here: ") + std::strerror(errno);
    WriteText("/proc/self/setgroups", "deny");
    if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "skip: no user mapping in the namespace";
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("skip: mounts cannot be made private: ") + std::strerror(errno);
  return {};
}

// Fills the file system holding `dir` to the last block with the file
// "filler" there.
inline void Fill(const std::string& dir) {
  const int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

// Runs `body` in a child process in a folder on a tmpfs of `bytes` of its
// own. `body` returns what went wrong, empty when it all held. The result:
// empty, the body's complaint, or "skip: <why>" when no file system of its
// own can be mounted here.
inline std::string OnSmallDisk(std::size_t bytes, const std::function<std::string(const std::string& dir)>& body) {
  testkit::TempDir mountPoint{"vurnzem-disk-"};
  int fds[2];
  if (::pipe(fds) != 0) return "skip: no pipe";
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return "skip: no fork";
  if (pid == 0) {
    ::close(fds[0]);
    std::string said = OwnMounts();
    if (said.empty()) {
      const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
      if (::mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, options.c_str()) != 0)
        said = std::string("skip: tmpfs cannot be mounted: ") + std::strerror(errno);
      else
        said = body(mountPoint.path());
    }
    const ssize_t n = ::write(fds[1], said.data(), said.size());
    (void)n;
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string said;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) said.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return said + " (the child ended on signal " + std::to_string(WTERMSIG(status)) + ")";
  return said;
}

// The folder made read-only where it stands, for the rest of the child.
inline std::string MakeReadOnly(const std::string& dir) {
  if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    return std::string("skip: cannot remount read-only: ") + std::strerror(errno);
  return {};
}

}  // namespace smalldisk

// Reports the child's result as the test's: a skip or a failure.
#define SMALLDISK_EXPECT(result)                                        \
  do {                                                                  \
    const std::string said_ = (result);                                 \
    if (said_.rfind("skip: ", 0) == 0) GTEST_SKIP() << said_.substr(6); \
    EXPECT_EQ(said_, "");                                               \
  } while (0)
