// Finding the files of a folder by a wildcard pattern, one name at a time
// (find first, then find next), as the file chooser collects them.
#pragma once
#include <string>
#include <string_view>

namespace fio {

// True when `name` fits `pattern`: "*" stands for any run of characters, "?"
// for one character, letters match in either case. A pattern ending in ".*"
// also takes names without a point ("*.*" is every name, "DATA.*" takes DATA).
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Walks the ordinary files (links to them included; no folders, devices or
// other kinds) of one folder whose names fit a pattern, in the order the
// system keeps them. Names starting with a point are this system's hidden
// files and are left out unless the pattern itself starts with one.
class DirSearch {
 public:
  DirSearch() = default;
  ~DirSearch();
  DirSearch(const DirSearch&) = delete;
  DirSearch& operator=(const DirSearch&) = delete;

  // `pattern` is a folder path and a wildcard name ("data/*.LIB"); without a
  // "/" the current folder is searched. False when nothing fits (or the
  // folder cannot be read); otherwise name() is the first file found.
  bool findFirst(std::string_view pattern);
  // The next file; false when there is none more (the search is then closed).
  bool findNext();
  // The name found last, without its folder.
  const std::string& name() const { return name_; }
  void close();

 private:
  void* dir_ = nullptr;  // DIR*, kept out of this header
  std::string folder_;   // with its "/" at the end, or empty
  std::string wildcard_;
  std::string name_;
};

}  // namespace fio
