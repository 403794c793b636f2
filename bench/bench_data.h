// The benchmark's data, shared by its generator and its micro benchmarks:
// a seeded random source that gives the same numbers on every machine, the
// layout of the benchmark's record type and of its conversion, the bad texts
// that make a field faulty, the definition, mapping and library texts, and
// the good texts of each field.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

// xoshiro256**, seeded through splitmix64: fast, and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) {
    for (auto& s : s_) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      s = z ^ (z >> 31);
    }
  }
  std::uint64_t next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }
  // 0 .. n - 1.
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(((next() >> 32) * n) >> 32); }
  // A real in [lo, hi), from 53 random bits.
  double between(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(next() >> 11) * 0x1.0p-53); }
  // True once in `n` times.
  bool oneIn(std::uint32_t n) { return below(n) == 0; }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

// One field of the record type, and what the conversion makes of it.
struct Field {
  const char* acronym;
  const char* format;  // FORTRAN edit descriptor
  double lo, hi;       // the range of the values written
  const char* null;    // the NULL attribute, or nullptr for none
  const char* unit;
  const char* name;
  // The conversion: the destination acronym (the same name unless the
  // mapping renames it) and its format; a destination format of another
  // letter than the source's makes the field converted, not copied.
  const char* destAcronym;
  const char* destFormat;
  bool blanks;  // good records sometimes leave it blank (a missing value)
};

// 4 + 296 = 300 characters. The converted fields never hold blanks in a
// good record (a blank converts to no value), and no field with a NULL value
// is converted.
inline const Field kFields[] = {
    {"STATION", "A8", 0, 0, nullptr, "", "STATION IDENTIFIER", "STATION", "A8", false},
    {"SEQNO", "I8", 1, 99999999, nullptr, "", "SEQUENCE NUMBER", "SEQNO", "F12.1", false},
    {"YEAR", "I4", 1950, 2031, nullptr, "", "YEAR", "YEAR", "I4", false},
    {"DOY", "I3", 1, 367, nullptr, "", "DAY OF YEAR", "DOY", "I3", true},
    {"LAT", "F9.4", -90, 90, nullptr, "DEG", "LATITUDE", "LAT", "E14.6", false},
    {"LON", "F10.4", -180, 180, nullptr, "DEG", "LONGITUDE", "LON", "E15.7", false},
    {"ELEV", "F7.1", -400, 8848, "-999", "M", "ELEVATION", "ELEV", "F7.1", false},
    {"PRESS", "E14.6", 50000, 110000, nullptr, "PA", "PRESSURE", "PRES", "F14.3", false},
    {"TEMP", "F7.2", -60, 60, nullptr, "C", "AIR TEMPERATURE", "TEMPC", "E12.4", false},
    {"DEWPT", "F7.2", -70, 40, "-99", "C", "DEW POINT", "DEWPT", "F7.2", false},
    {"HUMID", "I4", 0, 101, nullptr, "%", "RELATIVE HUMIDITY", "HUMID", "F6.1", false},
    {"WINDDIR", "I4", 0, 361, "-1", "DEG", "WIND DIRECTION", "WINDDIR", "I4", false},
    {"WINDSPD", "F6.1", 0, 99.9, nullptr, "M/S", "WIND SPEED", "WINDSPD", "F6.1", false},
    {"GUST", "F6.1", 0, 99.9, nullptr, "M/S", "GUST SPEED", "GUST", "F6.1", true},
    {"VISIB", "E12.4", 0, 50000, nullptr, "M", "VISIBILITY", "VISIB", "F12.2", false},
    {"CEILING", "I6", 0, 100000, nullptr, "M", "CLOUD CEILING", "CEILING", "E12.4", false},
    {"SITENAME", "A24", 0, 0, nullptr, "", "SITE NAME", "SITENAME", "A24", false},
    {"PRECIP", "E13.5", 0, 500, "-999", "MM", "PRECIPITATION", "PRECIP", "E13.5", false},
    {"SNOW", "F8.2", 0, 9999.99, nullptr, "MM", "SNOW DEPTH", "SNOW", "F8.2", true},
    {"RADIAT", "E15.7", 0, 1500, nullptr, "W/M2", "GLOBAL RADIATION", "RADIAT", "F15.4", false},
    {"OZONE", "E12.3", 200, 500, nullptr, "DU", "TOTAL OZONE", "OZONE", "E12.3", true},
    {"CO2", "F10.3", 300, 500, nullptr, "PPM", "CARBON DIOXIDE", "CO2", "I8", false},
    {"QCFLAGS", "A16", 0, 0, nullptr, "", "QUALITY FLAGS", "QCFLAGS", "A16", false},
    {"SENSOR", "A12", 0, 0, nullptr, "", "SENSOR TYPE", "SENSOR", "A12", false},
    {"COUNT", "I7", -999999, 9999999, nullptr, "", "SAMPLE COUNT", "COUNT", "I7", true},
    {"BATT", "F6.2", 10, 15, nullptr, "V", "BATTERY VOLTAGE", "BATT", "E11.3", false},
    {"FILLER", "X4", 0, 0, nullptr, "", "SPARE", "FILLER", "X4", false},
    {"REMARKS", "A54", 0, 0, nullptr, "", "REMARKS", "REMARKS", "A54", false},
};
inline constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];
inline constexpr const char* kLabel = "OBS1";
inline constexpr const char* kDestLabel = "OBSC";
inline constexpr int kRecordLength = 300;  // the line end not counted

inline int Width(const char* format) { return std::atoi(format + 1); }
inline int Decimals(const char* format) {
  const char* dot = std::strchr(format, '.');
  return dot ? std::atoi(dot + 1) : 0;
}
inline bool Numeric(const Field& f) { return std::strchr("IFE", f.format[0]) != nullptr; }
inline bool Converted(const Field& f) { return Numeric(f) && f.destFormat[0] != f.format[0]; }

// A bad numeric text: whether the conversion still reads a number from its
// start (it reads what it can and ignores the rest), and which kinds of
// field it is bad for ('I' integer, 'R' real, 'B' both).
struct BadText {
  const char* text;
  bool numberFirst;
  char kind;
};
inline const BadText kBadTexts[] = {
    {"12x4", true, 'B'},  {"abc", false, 'B'},    {"1 2", true, 'B'},    {"--3", false, 'B'},
    {"1.5", true, 'I'},   {"0x1F", true, 'I'},    {"4x.3", true, 'R'},   {"1.2.3", true, 'R'},
    {"1.0D+03", true, 'R'}, {"e5", false, 'R'},   {"1,5", true, 'R'},    {"1.5Q+03", true, 'R'},
};
inline constexpr int kBadTextCount = sizeof kBadTexts / sizeof kBadTexts[0];

// Labels of no record type of the definition.
inline const char* const kUnknownLabels[] = {"OBS2", "XXXX", "obs1", "OBS ", "1OBS", "    "};

// --- the definitions ---

inline std::string DefnLine(int n, const char* label, const std::string& body) {
  return "DEFN " + std::to_string(n) + " ST=RECD,RT=" + label + "; " + body + "\r\n";
}

// As the program writes a definition: the label, one line an acronym, END DEFN.
inline std::string DefinitionText(bool destination) {
  const char* label = destination ? kDestLabel : kLabel;
  std::string out;
  int n = 1;
  out += DefnLine(n++, label, "RT: A4");
  for (const Field& f : kFields) {
    std::string body = std::string(destination ? f.destAcronym : f.acronym) + ": " +
                       (destination ? f.destFormat : f.format) + ": ";
    char sep = ' ';
    if (*f.unit) {
      body += std::string(" UNIT=") + f.unit;
      sep = ',';
    }
    if (f.null) {
      body += sep;
      body += std::string(" NULL=") + f.null;
      sep = ',';
    }
    body += sep;
    body += std::string(" NAME=") + f.name;
    out += DefnLine(n++, label, body);
  }
  out += DefnLine(n, label, "END DEFN");
  return out;
}

inline std::string MappingText() {
  std::string out =
      "# The benchmark's observations into the converted layout: the record type\n"
      "# takes another label and two acronyms another name; every other acronym\n"
      "# is filled from the source acronym of its name.\n";
  out += std::string("record ") + kLabel + " -> " + kDestLabel + "\n";
  for (const Field& f : kFields)
    if (std::strcmp(f.acronym, f.destAcronym) != 0)
      out += std::string("field ") + kLabel + " " + f.acronym + " -> " + f.destAcronym + "\n";
  return out;
}

// --- the good texts of each field ---

inline constexpr std::uint32_t kPool = 4096;  // texts per field, a power of two

// Exactly `width` characters: `text` right-aligned (or now and then
// left-aligned), blank-filled.
inline std::string Place(const std::string& text, int width, bool left) {
  const int pad = width - static_cast<int>(text.size());
  if (pad <= 0) return text.substr(0, static_cast<std::size_t>(width));
  return left ? text + std::string(static_cast<std::size_t>(pad), ' ')
              : std::string(static_cast<std::size_t>(pad), ' ') + text;
}

inline std::string NumberText(const Field& f, Random& rnd) {
  char buf[64];
  const int w = Width(f.format);
  const double v = rnd.between(f.lo, f.hi);
  switch (f.format[0]) {
    case 'I': {
      const long n = static_cast<long>(std::floor(v));
      std::snprintf(buf, sizeof buf, rnd.oneIn(40) && n >= 0 ? "+%ld" : "%ld", n);
      break;
    }
    case 'F':
      std::snprintf(buf, sizeof buf, "%.*f", Decimals(f.format), v);
      break;
    default:  // E: FORTRAN writes a capital E; some writers do not
      std::snprintf(buf, sizeof buf, rnd.oneIn(4) ? "%.*e" : "%.*E", Decimals(f.format), v);
      break;
  }
  std::string text = buf;
  if (static_cast<int>(text.size()) > w) text = text.substr(0, static_cast<std::size_t>(w));
  return text;
}

inline std::string TextOf(int width, Random& rnd) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -/.";
  const int n = static_cast<int>(rnd.below(static_cast<std::uint32_t>(width) + 1));
  std::string text;
  for (int i = 0; i < n; ++i) text += alphabet[rnd.below(sizeof alphabet - 1)];
  // Now and then a character that CSV has to quote.
  if (n > 2 && rnd.oneIn(50)) text[rnd.below(static_cast<std::uint32_t>(n))] = rnd.oneIn(2) ? ',' : '"';
  return Place(text, width, true);
}

inline std::string GoodText(const Field& f, Random& rnd) {
  const int w = Width(f.format);
  switch (f.format[0]) {
    case 'A': return TextOf(w, rnd);
    case 'X': return std::string(static_cast<std::size_t>(w), ' ');
    default: break;
  }
  if (f.blanks && rnd.oneIn(50)) return std::string(static_cast<std::size_t>(w), ' ');
  if (f.null && rnd.oneIn(50)) {
    // The null value itself, in the field's own format.
    char buf[32];
    const double null = std::atof(f.null);
    if (f.format[0] == 'I')
      std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(null));
    else
      std::snprintf(buf, sizeof buf, f.format[0] == 'F' ? "%.*f" : "%.*E", Decimals(f.format), null);
    return Place(buf, w, false);
  }
  return Place(NumberText(f, rnd), w, rnd.oneIn(20));
}

// A good record of the layout, label first, without its line end.
inline std::string GoodRecord(Random& rnd) {
  std::string rec = kLabel;
  for (const Field& f : kFields) rec += GoodText(f, rnd);
  return rec;
}

// --- the library of the screen benchmarks ---

// A library (.LIB) of `defns` definitions, each with three record types of
// six acronyms: enough rows for the definitions table to scroll, and tables
// of record types and acronyms that change with every definition.
inline std::string LibraryText(int defns = 40) {
  constexpr int kTypes = 3, kAcronyms = 6;
  static const char* const formats[] = {"I6", "F10.3", "E14.6", "A12", "F8.2", "I4"};
  static const char* const units[] = {"", "M", "PA", "", "C", "DEG"};
  const int rts = defns * kTypes, acros = rts * kAcronyms;
  std::string s = std::to_string(rts) + " " + std::to_string(acros) + "\r\n";
  for (int d = 0; d < defns; ++d) {
    char name[16];
    std::snprintf(name, sizeof name, "DEF%02d", d);
    s += std::string(name) + "\r\nBenchmark definition " + std::to_string(d) + "\r\n";
    s += std::to_string(kTypes) + " ";
    for (int r = 0; r < kTypes; ++r) s += std::to_string(d * kTypes + r) + " ";
    s += "\r\n";
  }
  s += "END DEFN\r\n";
  for (int t = 0; t < rts; ++t) {
    char label[16];
    std::snprintf(label, sizeof label, "R%03d", t % 1000);
    s += std::string(label) + "\r\nRecord type " + std::to_string(t) + " of definition " +
         std::to_string(t / kTypes) + "\r\n";
    s += std::to_string(kAcronyms) + " ";
    for (int a = 0; a < kAcronyms; ++a) s += std::to_string(t * kAcronyms + a) + " ";
    s += "\r\n";
  }
  s += "END RT\r\n";
  for (int a = 0; a < acros; ++a) {
    const int k = a % kAcronyms;
    char acronym[16];
    std::snprintf(acronym, sizeof acronym, "F%d_%d", a / kAcronyms % 1000, k);
    s += std::string(acronym) + "\r\n" + formats[k] + "\r\nField " + std::to_string(k) + " of record type " +
         std::to_string(a / kAcronyms) + "\r\n" + units[k] + "\r\n" + (k % 2 ? "measured" : "") + "\r\n" +
         (k == 1 ? "-999.000000" : "19753246.000000") + "\r\n";
  }
  return s;
}

}  // namespace bench
