/*
 * Moves whole files as raw bytes and ties a folder's life to an object that makes it and deletes
 * it.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace testkit {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void PutBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TempDir::TempDir(const std::string& prefix) {
  std::string tmpl = "/tmp/" + prefix + "XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  // mkdtemp writes the final name over the X's, so it needs a writable, null-ended buffer.
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder from " + tmpl);
  path_ = name.data();
}

TempDir::~TempDir() {
  // With an error code, a failed clean-up step does not throw out of the destructor.
  std::error_code ec;
  if (!previous_.empty()) fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

void TempDir::clear() const {
  for (const auto& e : fs::directory_iterator(path_)) fs::remove_all(e.path());
}

void TempDir::enter() {
  // A second call must not store the temporary folder as the one to return to.
  if (previous_.empty()) previous_ = fs::current_path().string();
  fs::current_path(path_);
}

}  // namespace testkit
