/*
 * Checks a JSON document against a schema by walking the two together and collecting a text for
 * what does not fit. schemaFaults starts the walk with the schema as both the root and the current
 * schema; check then calls itself for a reference, for array items and for named properties. The
 * root goes along unchanged, so that a reference at any depth finds its definition, and all calls
 * add to one list. A mismatch does not throw: the walk goes on to the next keyword, except that a
 * wrong type or an unknown reference ends the check of that value against that schema.
 */
#pragma once
// A JSON Schema validator of the part of the 2020-12 draft that the
// project's schemas use: type (one or a list), const, enum, pattern, minimum,
// maximum, minItems, maxItems, items, properties, required,
// additionalProperties (false), and "$ref" to "#/$defs/NAME". A schema that
// uses any other keyword is itself reported, so the schema can never say
// more than the tests check.
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace kestral::testsupport {

namespace schema_detail {

using nlohmann::json;

// The JSON library keeps 5 as an integer and 5.0 as a floating-point number, so 5 is both
// "integer" and "number" but 5.0 only "number". A type name not listed here matches no value.
inline bool hasType(const json& value, const std::string& type) {
    if (type == "null") return value.is_null();
    if (type == "boolean") return value.is_boolean();
    if (type == "integer") return value.is_number_integer();
    if (type == "number") return value.is_number();
    if (type == "string") return value.is_string();
    if (type == "array") return value.is_array();
    if (type == "object") return value.is_object();
    return false;
}

// Adds to faults without clearing it. The place in at grows with each step down: "$" becomes
// "$.hubs" for a property and "$.hubs[2]" for its third item.
inline void check(const json& root, const json& schema, const json& value, const std::string& at,
                  std::vector<std::string>& faults) {
    static const std::set<std::string> kKnown = {
        "$schema",  "$id",      "title", "description", "$defs",    "$ref",
        "type",     "const",    "enum",  "pattern",     "minimum",  "maximum",
        "minItems", "maxItems", "items", "properties",  "required", "additionalProperties"};
    // Looks at this schema's own keywords only; the names inside properties and $defs are free,
    // and a nested schema gets the same look when a value reaches it.
    for (const auto& [key, unused] : schema.items())
        if (!kKnown.count(key)) faults.push_back(at + ": the schema uses " + key);
    auto fault = [&](const std::string& what) { faults.push_back(at + ": " + what); };

    if (schema.contains("$ref")) {
        const std::string ref = schema["$ref"];
        const std::string prefix = "#/$defs/";
        // For "#/$defs/hub" the prefix of 8 characters is cut off and "hub" is looked up in the
        // root's definitions.
        if (ref.rfind(prefix, 0) != 0 || !root["$defs"].contains(ref.substr(prefix.size())))
            return fault("unknown $ref " + ref);
        // No return here: keywords standing beside the reference apply to the value as well.
        check(root, root["$defs"][ref.substr(prefix.size())], value, at, faults);
    }
    if (schema.contains("type")) {
        // A single type becomes a list of one, so that one loop serves both forms.
        const json types =
            schema["type"].is_array() ? schema["type"] : json::array({schema["type"]});
        bool any = false;
        for (const auto& type : types) any = any || hasType(value, type.get<std::string>());
        // Stops here, as the keywords below would only add faults that follow from the wrong type.
        if (!any) return fault("not of type " + schema["type"].dump() + ": " + value.dump());
    }
    // Numbers compare by value, so 1 equals 1.0 here and in enum.
    if (schema.contains("const") && value != schema["const"])
        fault("is " + value.dump() + ", not " + schema["const"].dump());
    if (schema.contains("enum")) {
        bool listed = false;
        for (const auto& item : schema["enum"]) listed = listed || value == item;
        if (!listed) fault(value.dump() + " is none of " + schema["enum"].dump());
    }
    // The search finds the pattern anywhere in the text; a schema that means the whole text needs
    // ^ and $.
    if (value.is_string() && schema.contains("pattern") &&
        !std::regex_search(value.get<std::string>(),
                           std::regex(schema["pattern"].get<std::string>())))
        fault(value.dump() + " does not match " + schema["pattern"].dump());
    // Both bounds are inclusive: with a minimum of 0, 0 passes and -1 is a fault. Values that are
    // not numbers skip them, as null does under a type list of integer and null.
    if (value.is_number()) {
        if (schema.contains("minimum") && value < schema["minimum"]) fault("below the minimum");
        if (schema.contains("maximum") && value > schema["maximum"]) fault("above the maximum");
    }
    if (value.is_array()) {
        if (schema.contains("minItems") && value.size() < schema["minItems"].get<std::size_t>())
            fault("too few items");
        if (schema.contains("maxItems") && value.size() > schema["maxItems"].get<std::size_t>())
            fault("too many items");
        if (schema.contains("items"))
            for (std::size_t i = 0; i < value.size(); ++i)
                check(root, schema["items"], value[i], at + "[" + std::to_string(i) + "]", faults);
    }
    if (value.is_object()) {
        if (schema.contains("required"))
            for (const auto& key : schema["required"])
                if (!value.contains(key.get<std::string>()))
                    fault("lacks " + key.get<std::string>());
        // Without properties the object is empty, so every key of the value counts as unnamed.
        const json properties = schema.value("properties", json::object());
        for (const auto& [key, item] : value.items()) {
            if (properties.contains(key))
                check(root, properties[key], item, at + "." + key, faults);
            else if (schema.contains("additionalProperties") &&
                     schema["additionalProperties"] == false)
                fault("has " + key + ", which the schema does not name");
        }
    }
}

}  // namespace schema_detail

// What in a document breaks the schema; empty when the document is valid.
inline std::vector<std::string> schemaFaults(const nlohmann::json& schema,
                                             const nlohmann::json& document) {
    // A key missing at the top level reads "$: lacks NAME" in this list.
    std::vector<std::string> faults;
    schema_detail::check(schema, schema, document, "$", faults);
    return faults;
}

}  // namespace kestral::testsupport
