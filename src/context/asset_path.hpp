// Turning a request path into an asset key: cut the query and fragment,
// drop one trailing "/", percent-decode (invalid UTF-8 replaced by U+FFFD),
// then "/" + the path's components.
#pragma once

#include <string>
#include <string_view>

namespace kav {

// Steps 1-2: the decoded path, still with its leading "/".
std::string decode_request_path(std::string_view request_path);

// Steps 3-4: "" -> "/index.html"; otherwise "/" + components joined by "/"
// (empty and "." components dropped).
std::string asset_key_from_decoded(std::string_view decoded_path);

}  // namespace kav
