/*
 * Keeps a directory stream open between calls. findFirst splits the pattern at its last slash,
 * opens the folder and hands over to findNext, which reads on until an entry passes the hidden,
 * wildcard and file kind tests. The stream is closed when the folder is exhausted, by a new
 * findFirst or by the destructor.
 */
#include "files/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

namespace fio {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Matching with one point of return for the last "*": linear in practice and
// never recursive, whatever the pattern.
bool matchPlain(std::string_view p, std::string_view n) {
  std::size_t pi = 0, ni = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || lower(p[pi]) == lower(n[ni]))) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes after it: "*ab"
      // on "aab" fails with the star empty, then fits with it holding "a".
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

bool wildcardMatch(std::string_view pattern, std::string_view name) {
  if (matchPlain(pattern, name)) return true;
  // "*.*" and the like also take a name that has no extension at all.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return matchPlain(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

DirSearch::~DirSearch() { close(); }

void DirSearch::close() {
  if (dir_) ::closedir(static_cast<DIR*>(dir_));
  // A null pointer makes a repeated close harmless and findNext return false.
  dir_ = nullptr;
}

bool DirSearch::findFirst(std::string_view pattern) {
  close();
  name_.clear();
  std::size_t slash = pattern.rfind('/');
  if (slash == std::string_view::npos) {
    folder_.clear();
    wildcard_ = std::string(pattern);
  } else {
    folder_ = std::string(pattern.substr(0, slash + 1));
    wildcard_ = std::string(pattern.substr(slash + 1));
  }
  dir_ = ::opendir(folder_.empty() ? "." : folder_.c_str());
  if (!dir_) return false;
  return findNext();
}

bool DirSearch::findNext() {
  if (!dir_) return false;
  bool showHidden = !wildcard_.empty() && wildcard_[0] == '.';
  while (dirent* e = ::readdir(static_cast<DIR*>(dir_))) {
    std::string_view n(e->d_name);
    if (n == "." || n == "..") continue;
    if (n[0] == '.' && !showHidden) continue;
    if (!wildcardMatch(wildcard_, n)) continue;
    if (e->d_type != DT_REG) {
      // Unknown kinds and links: ask the file itself.
      if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) continue;
      struct stat st;
      // d_name is relative to the folder, so the folder goes in front. stat follows links: one to
      // a regular file passes, a dangling one is skipped.
      if (::stat((folder_ + e->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    }
    name_ = e->d_name;
    return true;
  }
  // name_ still holds the last file found.
  close();
  return false;
}

}  // namespace fio
