#include "platform/terminal_device.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <optional>

// Function forms only: curses macros such as getch or clear would clash with
// the console's names.
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/terminal_signals.h"

namespace con {
namespace {

// Codes of our own for keys the terminal description may not name; above
// any code curses hands out for its own keys.
constexpr int OWN_CTRL_LEFT = 0x7101;
constexpr int OWN_CTRL_RIGHT = 0x7102;

TerminalDevice* openDevice = nullptr;

void closeAtExit() {
  if (openDevice) openDevice->close();
}

// Whether the terminal has gone (its window closed, the connection dropped):
// a read then fails at once, again and again, and waiting for a key would
// spin. Looked at only after a read that gave nothing.
bool terminalGone() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool codesetIsUtf8() {
  const char* cs = nl_langinfo(CODESET);
  return cs && (strcasecmp(cs, "UTF-8") == 0 || strcasecmp(cs, "utf8") == 0);
}

// Only the character classes follow the user's locale: numbers are written
// and read in the "C" locale whatever the environment says.
bool takeUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") && codesetIsUtf8()) return true;
  return std::setlocale(LC_CTYPE, "C.UTF-8") && codesetIsUtf8();
}

std::string capability(const char* name) {
  const char* s = tigetstr(name);
  if (!s || s == reinterpret_cast<const char*>(-1)) return "";
  return s;
}

// A capability as bytes to write from a signal handler: padding ("$<5>")
// is for slow terminals and would show as text.
std::string withoutPadding(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

}  // namespace

TerminalDevice::~TerminalDevice() { close(); }

namespace {

// The text in rows of at most `cols` characters, broken at blanks; a word
// longer than a row is cut across rows.
std::vector<std::string> wrapText(const std::string& text, int cols) {
  const size_t width = cols < 1 ? 1 : static_cast<size_t>(cols);
  std::vector<std::string> rows;
  std::string row;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end;
    if (!row.empty() && row.size() + 1 + word.size() <= width) {
      row += ' ' + word;
      continue;
    }
    if (!row.empty()) rows.push_back(row);
    while (word.size() > width) {
      rows.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    row = word;
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

}  // namespace

std::vector<std::string> TerminalDevice::smallNotice(int width, int height, Leave leave, int cols, int rows) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  const std::string need = "The terminal is too small: please make it at least " + size + ".";
  const std::string shortNeed = "Too small: needs " + size + ".";
  std::string way, shortWay;
  if (leave == Leave::Offered) {
    way = "Or press Q to leave VURN-ZEM: nothing is unsaved.";
    shortWay = "Q leaves.";
  } else if (leave == Leave::Unsaved) {
    way = "There are unsaved changes, so Q does not leave: make the terminal larger to go on and save them.";
    shortWay = "Unsaved: enlarge.";
  }
  const size_t room = rows < 1 ? 0 : static_cast<size_t>(rows);
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b, bool gap) {
    if (gap && !a.empty() && !b.empty()) a.push_back("");
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<std::string> full = join(wrapText(need, cols), wrapText(way, cols), true);
  if (full.size() <= room) return full;
  std::vector<std::string> tight = join(wrapText(need, cols), wrapText(way, cols), false);
  if (tight.size() <= room) return tight;
  std::vector<std::string> brief = join(wrapText(shortNeed, cols), wrapText(shortWay, cols), false);
  if (brief.size() <= room) return brief;
  // Hardly any rows: the way out comes first, then as much as fits.
  brief = join(wrapText(shortWay, cols), wrapText(shortNeed, cols), false);
  brief.resize(room);
  return brief;
}

bool TerminalDevice::open(std::string& error) {
  if (isOpen()) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return false;
  }
  if (!takeUtf8Locale()) {
    error = "a UTF-8 locale is needed (set LANG, or install C.UTF-8)";
    return false;
  }
  const char* type = std::getenv("TERM");
  if (!type || !*type) {
    error = "TERM is not set";
    return false;
  }
  term::resetSignals();
  term::installSignalHandlers();
  SCREEN* s = newterm(nullptr, stdout, stdin);
  if (!s) {
    term::removeSignalHandlers();
    error = std::string("cannot use the terminal type \"") + type + "\"";
    return false;
  }
  set_term(s);
  screen_ = s;
  raw();  // Ctrl+C, Ctrl+S, Ctrl+Q, Ctrl+Z reach the program as bytes
  noecho();
  nonl();  // Enter as 13
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(40);  // after newterm, or an ESCDELAY in the environment wins
  // Every update is drawn whole, cursor included, even with keys waiting:
  // curses would otherwise stop part way and leave the cursor elsewhere.
  typeahead(-1);
  setupColours();
  bindKeys();
  term::setRestoreBytes(withoutPadding(capability("sgr0") + capability("cnorm") + capability("rmkx") +
                                       capability("rmcup")));
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    std::atexit(closeAtExit);
  }
  openDevice = this;
  pending_.clear();
  drawnAll_ = false;
  lastCursor_ = -1;
  noticeShown_ = false;
  werase(stdscr);
  if (tooSmall()) showNotice();
  return true;
}

void TerminalDevice::close() {
  if (!screen_) return;
  endwin();
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  if (openDevice == this) openDevice = nullptr;
  term::removeSignalHandlers();
}

// The colours as the run's mode asks (platform/palette.h), on what the
// terminal offers; colourMode_ holds the pal::Scheme. Mono starts no colour
// at all, so that nothing but attributes is ever sent. Pair 0 is the
// terminal's default, made light grey on black.
void TerminalDevice::setupColours() {
  const pal::Mode mode = pal::RunMode();
  colourMode_ = static_cast<int>(pal::Scheme::mono);
  if (mode == pal::Mode::mono) return;
  colourMode_ = static_cast<int>(pal::Scheme::none);
  if (!has_colors() || start_color() == ERR) return;
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  const pal::Scheme scheme = pal::SchemeFor(mode, true, COLORS, COLOR_PAIRS);
  colourMode_ = static_cast<int>(scheme);
  // The extended form: a direct-colour terminal's colours do not fit a short.
  for (const pal::PairColours& p : pal::PairsFor(scheme)) init_extended_pair(p.pair, p.fg, p.bg);
}

int TerminalDevice::pairIndex(int fg, int bg) const {
  return pal::LookFor(static_cast<pal::Scheme>(colourMode_), static_cast<uint8_t>((fg & 15) | (bg & 7) << 4)).pair;
}

int TerminalDevice::pairFor(uint8_t attr, unsigned* extra) const {
  const pal::Look look = pal::LookFor(static_cast<pal::Scheme>(colourMode_), attr);
  attr_t a = A_NORMAL;
  if (look.attrs & pal::BOLD) a |= A_BOLD;
  if (look.attrs & pal::UNDERLINE) a |= A_UNDERLINE;
  if (look.attrs & pal::REVERSE) a |= A_REVERSE;
  if (look.attrs & pal::BLINK) a |= A_BLINK;
  *extra = static_cast<unsigned>(a);
  return look.pair;
}

void TerminalDevice::bindKeys() {
  bindings_.extended.clear();
  // Ctrl+Left and Ctrl+Right have no fixed curses code: take the one the
  // terminal description gives, and bind the xterm sequences (which tmux
  // sends under any TERM) where nothing has them.
  auto bind = [this](const char* cap, const char* seq, int own, int scan) {
    int code = -1;
    std::string s = capability(cap);
    if (!s.empty() && key_defined(s.c_str()) > 0) code = key_defined(s.c_str());
    if (code < 0) code = own;
    bindings_.extended.push_back({code, scan});
    int k = key_defined(seq);
    if (k == 0)
      define_key(seq, code);
    else if (k > KEY_MAX && k != code)
      bindings_.extended.push_back({k, scan});
  };
  bind("kLFT5", "\033[1;5D", OWN_CTRL_LEFT, kbd::CTRL_LEFT);
  bind("kRIT5", "\033[1;5C", OWN_CTRL_RIGHT, kbd::CTRL_RIGHT);
  // Home and End come in several forms whatever TERM says.
  for (const char* seq : {"\033[1~", "\033[7~", "\033[H", "\033OH"})
    if (key_defined(seq) == 0) define_key(seq, KEY_HOME);
  for (const char* seq : {"\033[4~", "\033[8~", "\033[F", "\033OF"})
    if (key_defined(seq) == 0) define_key(seq, KEY_END);
}

bool TerminalDevice::tooSmall() const { return LINES < con::height() || COLS < con::width(); }

TerminalDevice::Leave TerminalDevice::leaveOffer() const {
  if (!mayEnd_) return Leave::NotOffered;
  return mayEnd_() ? Leave::Offered : Leave::Unsaved;
}

void TerminalDevice::leaveOnKey(int key) const {
  if (isLeaveKey(key) && mayEnd_ && mayEnd_()) throw EndRequested{};
}

void TerminalDevice::showNotice() {
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  const std::vector<std::string> rows = smallNotice(con::width(), con::height(), leaveOffer(), COLS, LINES);
  for (size_t y = 0; y < rows.size(); ++y) mvwaddnstr(stdscr, static_cast<int>(y), 0, rows[y].c_str(), COLS);
  curs_set(0);
  lastCursor_ = 0;
  wrefresh(stdscr);
  noticeShown_ = true;
  drawnAll_ = false;  // everything is drawn again once it fits
}

void TerminalDevice::onResize() {
  if (tooSmall()) {
    showNotice();
    return;
  }
  noticeShown_ = false;
  drawnAll_ = false;
  werase(stdscr);
  clearok(curscr, TRUE);
  present();
}

void TerminalDevice::present() {
  if (!screen_) return;
  if (tooSmall()) {
    if (!noticeShown_) showNotice();
    return;
  }
  int w = con::width(), h = con::height();
  size_t n = static_cast<size_t>(w) * h;
  if (shown_.size() != n) {
    shown_.assign(n, 0);
    drawnAll_ = false;
  }
  for (int y = 1; y <= h; ++y) {
    for (int x = 1; x <= w; ++x) {
      Cell c = makeCell(con::charAt(x, y), con::attrAt(x, y));
      Cell& was = shown_[static_cast<size_t>(y - 1) * w + (x - 1)];
      if (drawnAll_ && was == c) continue;
      was = c;
      wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cellChar(c))), 0};
      unsigned extra = 0;
      int pair = pairFor(cellAttr(c), &extra);
      cchar_t cc;
      setcchar(&cc, text, static_cast<attr_t>(extra), static_cast<short>(pair), nullptr);
      mvwadd_wch(stdscr, y - 1, x - 1, &cc);
    }
  }
  drawnAll_ = true;
  int want = con::cursorVisible() ? 1 : 0;
  if (want != lastCursor_) {
    curs_set(want);
    lastCursor_ = want;
  }
  wmove(stdscr, con::screenCursorY() - 1, con::screenCursorX() - 1);
  wrefresh(stdscr);
}

TerminalDevice::Input TerminalDevice::readInput(int timeoutMs) {
  if (!pending_.empty()) {
    Input i{true, pending_.front()};
    pending_.pop_front();
    return i;
  }
  wtimeout(stdscr, timeoutMs);
  wint_t wc = 0;
  int r = wget_wch(stdscr, &wc);
  if (r == ERR) return {};
  return {true, {r == KEY_CODE_YES, static_cast<int>(wc)}};
}

void TerminalDevice::endOnSignal() {
  int sig = term::endSignal();
  if (sig == 0) return;
  std::exit(128 + sig);  // the atexit hook gives the terminal back, as on any exit
}

void TerminalDevice::endWhenGone() {
  // As a hang-up would have ended it, also when SIGHUP is ignored (nohup):
  // with no terminal there is no key to wait for and no one to ask.
  if (terminalGone()) std::exit(128 + SIGHUP);
}

int TerminalDevice::readKey() {
  for (;;) {
    endOnSignal();
    // A short wait, so that a signal is seen even where the read restarts.
    Input i = readInput(100);
    if (!i.ok) {
      endWhenGone();
      continue;
    }
    if (i.in.function && i.in.code == KEY_RESIZE) {
      onResize();
      continue;
    }
    std::optional<kbd::TermInput> following;
    if (!i.in.function && i.in.code == kbd::ESC) {
      Input next = readInput(0);  // Esc and a letter together are Alt+letter
      if (next.ok) following = next.in;
    }
    kbd::DecodedKey d = kbd::decodeKey(i.in, following, bindings_);
    if (following && !d.usedFollowing) pending_.push_front(*following);
    if (tooSmall()) {  // the user cannot see what a key would do
      leaveOnKey(d.key);
      continue;
    }
    if (d.key >= 0) return d.key;
  }
}

bool TerminalDevice::keyWaiting() {
  if (!screen_) return false;
  endOnSignal();
  present();  // a busy operation that polls for a key shows its progress
  while (pending_.empty()) {
    Input i = readInput(0);
    if (!i.ok) return false;
    if (i.in.function && i.in.code == KEY_RESIZE) {
      onResize();
      continue;
    }
    // Inputs that are no key at all would make a key seem to wait.
    const int key = kbd::decodeKey(i.in, std::nullopt, bindings_).key;
    if (tooSmall())
      leaveOnKey(key);
    else if (key >= 0)
      pending_.push_back(i.in);
  }
  return true;
}

void TerminalDevice::bell() {
  if (screen_) ::beep();  // curses' bell, not the console's (which calls us)
}

}  // namespace con
