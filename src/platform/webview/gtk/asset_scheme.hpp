// The page's origin: a custom URI scheme answered from the asset table.
#pragma once

#include <string_view>

#include "context/application_context.hpp"

typedef struct _WebKitWebContext WebKitWebContext;

namespace kav::wv::gtk {

// "kavelund://localhost": the origin every page of the application has.
inline constexpr std::string_view ASSET_SCHEME = "kavelund";
inline constexpr std::string_view ASSET_ORIGIN = "kavelund://localhost";

// Whether `uri` is an address of the application's own origin.
inline bool on_asset_origin(std::string_view uri) {
  return uri.size() > ASSET_ORIGIN.size() && uri.starts_with(ASSET_ORIGIN) && uri[ASSET_ORIGIN.size()] == '/';
}

// A web context whose data lives under the user's data and cache folders,
// in a folder named after the application identifier.
WebKitWebContext* create_web_context(const ApplicationContext& context);

// Serves every request of ASSET_SCHEME with the asset handler. `context`
// must outlive the web context.
void register_asset_scheme(WebKitWebContext* web_context, const ApplicationContext& context);

}  // namespace kav::wv::gtk
