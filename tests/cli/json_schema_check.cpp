/*
 * Tests a JSON document against a schema by walking both together and gathering each breach as a
 * line of text. Validate first has CheckKeywords read the whole schema tree, then a Checker
 * descends from the root, adding a step to the path for each member or item it enters. Breaches by
 * the document are appended to one vector handed down the recursion, so one run can report
 * several. A schema that cannot be used is an exception instead: an unknown keyword or type name,
 * or a reference out of the schema.
 */
#include "json_schema_check.h"

#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>

namespace schemacheck {

namespace {

using nlohmann::json;

// A name listed here is accepted, whether or not Checker acts on it. A new rule keyword therefore
// needs its code in Checker too, or schemas using it would pass unenforced.
const std::set<std::string> kKnown = {"type",    "properties", "required", "additionalProperties",
                                      "items",   "enum",       "const",    "minimum",
                                      "oneOf",   "$ref",       "$schema",  "$id",
                                      "$comment", "$defs",     "title",    "description"};

bool IsType(const json& v, const std::string& type) {
  if (type == "null") return v.is_null();
  if (type == "boolean") return v.is_boolean();
  if (type == "object") return v.is_object();
  if (type == "array") return v.is_array();
  if (type == "string") return v.is_string();
  if (type == "number") return v.is_number();
  // A whole number written as a float counts too: 3.0 equals its floor and passes, 1.5 has the
  // floor 1 and does not.
  if (type == "integer") {
    if (v.is_number_integer()) return true;
    return v.is_number_float() && std::floor(v.get<double>()) == v.get<double>();
  }
  throw std::invalid_argument("unknown type \"" + type + "\" in the schema");
}

// Every keyword of every schema in the tree is known, also in parts no
// document reaches.
void CheckKeywords(const json& schema, const std::string& at) {
  if (schema.is_boolean()) return;
  if (!schema.is_object()) throw std::invalid_argument("a schema at " + at + " is neither object nor boolean");
  for (auto it = schema.begin(); it != schema.end(); ++it) {
    const std::string& k = it.key();
    if (!kKnown.count(k)) throw std::invalid_argument("the checker does not know the keyword " + k + " at " + at);
    // The keys below these two are names the schema chose, not keywords, so only their values are
    // walked as schemas.
    if (k == "properties" || k == "$defs")
      for (auto p = it->begin(); p != it->end(); ++p) CheckKeywords(p.value(), at + "/" + k + "/" + p.key());
    else if (k == "oneOf")
      for (std::size_t i = 0; i < it->size(); ++i) CheckKeywords((*it)[i], at + "/oneOf/" + std::to_string(i));
    else if (k == "items" || k == "additionalProperties")
      CheckKeywords(it.value(), at + "/" + k);
  }
}

class Checker {
 public:
  explicit Checker(const json& root) : root_(root) {}

  void check(const json& schema, const json& v, const std::string& path, std::vector<std::string>& out) const {
    if (schema.is_boolean()) {
      if (!schema.get<bool>()) out.push_back(path + ": not allowed here");
      return;
    }
    if (!schema.is_object()) throw std::invalid_argument("a schema at " + path + " is neither object nor boolean");
    for (auto it = schema.begin(); it != schema.end(); ++it)
      if (!kKnown.count(it.key())) throw std::invalid_argument("the checker does not know the keyword " + it.key());

    // The reference is followed beside the other keywords, not in place of them; value and path
    // stay the same.
    if (schema.contains("$ref")) check(resolve(schema["$ref"].get<std::string>()), v, path, out);
    if (schema.contains("type")) {
      const json& t = schema["type"];
      bool ok = false;
      if (t.is_string())
        ok = IsType(v, t.get<std::string>());
      else
        for (const json& one : t) ok = ok || IsType(v, one.get<std::string>());
      if (!ok) {
        out.push_back(path + ": " + v.type_name() + " where the schema wants " + t.dump());
        return;  // the rest speaks of another type
      }
    }
    // The library compares numbers by value, so 1.0 satisfies a const of 1.
    if (schema.contains("const") && v != schema["const"])
      out.push_back(path + ": " + v.dump() + " is not " + schema["const"].dump());
    if (schema.contains("enum")) {
      bool found = false;
      for (const json& e : schema["enum"]) found = found || v == e;
      if (!found) out.push_back(path + ": " + v.dump() + " is none of " + schema["enum"].dump());
    }
    // Values that are not numbers pass here; a value equal to the minimum passes too.
    if (schema.contains("minimum") && v.is_number() && v.get<double>() < schema["minimum"].get<double>())
      out.push_back(path + ": " + v.dump() + " is below " + schema["minimum"].dump());
    if (v.is_object()) checkObject(schema, v, path, out);
    if (v.is_array() && schema.contains("items"))
      for (std::size_t i = 0; i < v.size(); ++i) check(schema["items"], v[i], path + "/" + std::to_string(i), out);
    if (schema.contains("oneOf")) {
      int passing = 0;
      std::vector<std::string> why;
      for (const json& sub : schema["oneOf"]) {
        // Each alternative gets its own list, so the faults of those that fail do not count
        // against the document when exactly one matches.
        std::vector<std::string> faults;
        check(sub, v, path, faults);
        if (faults.empty())
          ++passing;
        else
          why.push_back(faults.front());
      }
      // Two matches are as wrong as none. Only the first fault of each failing alternative is
      // quoted.
      if (passing != 1) {
        std::string text = path + ": " + std::to_string(passing) + " of the oneOf schemas match";
        for (const std::string& w : why) text += " [" + w + "]";
        out.push_back(text);
      }
    }
  }

 private:
  // A member not under properties goes to additionalProperties, where the schema false makes check
  // report it as not allowed. Without that keyword it passes unread.
  void checkObject(const json& schema, const json& v, const std::string& path, std::vector<std::string>& out) const {
    if (schema.contains("required"))
      for (const json& name : schema["required"])
        if (!v.contains(name.get<std::string>())) out.push_back(path + ": no \"" + name.get<std::string>() + "\"");
    // Named, because props may refer to it until the loop ends.
    const json empty = json::object();
    const json& props = schema.contains("properties") ? schema["properties"] : empty;
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string at = path + "/" + it.key();
      if (props.contains(it.key()))
        check(props[it.key()], it.value(), at, out);
      else if (schema.contains("additionalProperties"))
        check(schema["additionalProperties"], it.value(), at, out);
    }
  }

  // Drops the "#" and reads the rest as a JSON pointer: "#/$defs/NAME" becomes "/$defs/NAME". at()
  // throws when nothing is there.
  const json& resolve(const std::string& ref) const {
    if (ref.rfind("#", 0) != 0) throw std::invalid_argument("only references into the same schema: " + ref);
    return root_.at(json::json_pointer(ref.substr(1)));
  }

  // Not a copy: the schema must outlive the checker.
  const json& root_;
};

}  // namespace

std::vector<std::string> Validate(const json& schema, const json& doc) {
  CheckKeywords(schema, "#");
  std::vector<std::string> out;
  Checker(schema).check(schema, doc, "", out);
  return out;
}

json LoadSchema(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  return json::parse(in);
}

}  // namespace schemacheck
