// How deeply nested a JSON document may be to cross the bridge or to come in
// from the local server. Copying, comparing and writing a JSON value recurse
// once per level, so a deep enough document (100,000 nested arrays fit in
// 200 KB) would overflow the stack; such values are refused before anything
// recurses over them. Both checks are iterative.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kav::wv {

// Far beyond any real answer, far below what the stack takes.
inline constexpr std::size_t MAX_JSON_NESTING = 512;

// True when arrays and objects in the JSON text nest deeper than `limit`
// (brackets inside strings do not count). The text need not be valid JSON.
bool json_text_nested_deeper_than(std::string_view text, std::size_t limit = MAX_JSON_NESTING);

// The same for a value already built.
bool json_value_nested_deeper_than(const nlohmann::json& value, std::size_t limit = MAX_JSON_NESTING);

}  // namespace kav::wv
