/*
 * Serves the application's pages from its asset table through a custom URI scheme, and builds the
 * WebKit context whose stored data sits in per-application folders. WebKit calls `serve` for each
 * request of the scheme; it cuts the path out of the URI, asks `serve_asset` for the answer and
 * wraps its status, body, type and content policy in a scheme response. `create_web_context` must
 * run before `register_asset_scheme`, which binds `serve` to that context with the application
 * context as its user data.
 */
#include "platform/webview/gtk/asset_scheme.hpp"

#include <string>

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "context/asset_handler.hpp"

namespace kav::wv::gtk {
namespace {

// What follows "scheme://host" in the URI: the path with query and fragment.
std::string_view request_path_of(std::string_view uri) {
  // No "://" means no path at all: the asset handler then gets an empty path.
  auto scheme_end = uri.find("://");
  if (scheme_end == std::string_view::npos) return {};
  auto path_start = uri.find_first_of("/?#", scheme_end + 3);
  return path_start == std::string_view::npos ? std::string_view{} : uri.substr(path_start);
}

// Only 200 gets "OK"; every other status the asset handler returns is labelled as a server error.
const char* reason_phrase(int status) { return status == 200 ? "OK" : "Internal Server Error"; }

void serve(WebKitURISchemeRequest* request, gpointer data) {
  // `data` is the application context passed to `webkit_web_context_register_uri_scheme`; it is
  // only read here.
  const auto& context = *static_cast<const ApplicationContext*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  AssetResponse answer = serve_asset(context.assets, context.config.content_security_policy,
                                     request_path_of(uri ? uri : ""));

  // The body moves to the heap so the GBytes can point at its buffer without a copy. The free
  // function deletes the vector when the last reference to the bytes goes.
  auto* body = new std::vector<std::uint8_t>(std::move(answer.body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); },
                                             body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status),
                                        reason_phrase(answer.status));
  webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (answer.content_security_policy) {
    soup_message_headers_append(headers, "Content-Security-Policy",
                                answer.content_security_policy->c_str());
  }
  // The content type goes both on the response and into the header set handed over below.
  soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The response, stream and bytes references taken in this function are released once the request
  // is finished.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

std::string app_folder(const char* base, const std::string& identifier) {
  // The result is `base/identifier`, joined with the platform separator.
  gchar* path = g_build_filename(base, identifier.c_str(), nullptr);
  std::string out(path);
  g_free(path);
  return out;
}

}  // namespace

WebKitWebContext* create_web_context(const ApplicationContext& context) {
  const std::string& id = context.config.identifier;
  std::string data_dir = app_folder(g_get_user_data_dir(), id);
  std::string cache_dir = app_folder(g_get_user_cache_dir(), id);
  // Site data goes under `<user data dir>/<identifier>` and cache under `<user cache
  // dir>/<identifier>`, so applications with different identifiers keep separate storage.
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(manager);
  // Only this function's reference is dropped once the context has been built from the manager.
  g_object_unref(manager);
  return web_context;
}

void register_asset_scheme(WebKitWebContext* web_context, const ApplicationContext& context) {
  std::string scheme(ASSET_SCHEME);
  // No destroy notify is given, so nothing frees `context`. The const_cast is needed only because
  // the callback's user data is a plain gpointer; `serve` reads it back as const.
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), serve,
                                         const_cast<ApplicationContext*>(&context), nullptr);
  // The page's origin is ours alone: treat it as a secure context.
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(web_context), scheme.c_str());
}

}  // namespace kav::wv::gtk
