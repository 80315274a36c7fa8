// Parsing of "MAJOR.MINOR.PATCH[-pre][+build]" version texts.
#pragma once

#include <string_view>

#include "context/application_config.hpp"
#include "runtime/expected.hpp"

namespace kav {

// Fails with a text naming the offending version for anything that is not a
// semantic version (leading zeros, missing parts, empty identifiers).
Expected<SemanticVersion> parse_semantic_version(std::string_view text);

}  // namespace kav
