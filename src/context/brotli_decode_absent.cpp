// For builds without a Brotli library (the Windows cross build: Debian has
// none for mingw-w64). The table is still carried; nothing in such a build
// serves it, and every stream reads as undecodable.
#include "context/web_asset_table.hpp"

namespace kav {

std::optional<std::vector<std::uint8_t>> brotli_decode(std::span<const std::uint8_t>) { return std::nullopt; }

}  // namespace kav
