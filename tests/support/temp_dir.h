// A fresh folder under /tmp for one test, removed with everything in it when
// the test ends.
#pragma once
#include <string>

namespace testkit {

// The bytes of a file as they stand (empty when it cannot be read).
std::string ReadBytes(const std::string& path);
// Writes the bytes to a file exactly, replacing what was there.
void PutBytes(const std::string& path, const std::string& bytes);

class TempDir {
 public:
  // Makes /tmp/<prefix>XXXXXX; throws std::runtime_error when it cannot.
  explicit TempDir(const std::string& prefix = "vurnzem_");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, without a closing "/".
  const std::string& path() const { return path_; }
  // The folder ending in "/", as a working directory is written.
  std::string base() const { return path_ + "/"; }
  std::string at(const std::string& name) const { return base() + name; }

  void put(const std::string& name, const std::string& bytes) const { PutBytes(at(name), bytes); }
  std::string read(const std::string& name) const { return ReadBytes(at(name)); }
  // Removes everything inside, keeping the folder.
  void clear() const;

  // Makes the folder the current directory until the end of the test.
  void enter();

 private:
  std::string path_;
  std::string previous_;  // the current directory before enter()
};

}  // namespace testkit
