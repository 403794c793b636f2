// A small JSON Schema checker for the tests: the keywords the project's own
// schemas use, no more. A schema holding any other keyword is refused
// (std::invalid_argument), so that no rule of it is passed over unread.
//
// Known: type (one name or a list), properties, required,
// additionalProperties (false or a schema), items (one schema), enum, const,
// minimum, oneOf, $ref to a part of the same schema ("#/$defs/NAME"), and
// the annotations $schema, $id, $comment, $defs, title, description.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace schemacheck {

// What in `doc` breaks `schema`, each as "PATH: what" (PATH a JSON pointer,
// "" for the whole document); empty when it conforms.
std::vector<std::string> Validate(const nlohmann::json& schema, const nlohmann::json& doc);

// The schema in a file; throws std::runtime_error when it cannot be read or
// parsed.
nlohmann::json LoadSchema(const std::string& path);

}  // namespace schemacheck
