// The dialog plug-in: `open` shows the system's file or folder chooser and
// answers the chosen path (an array of paths with `multiple`), or null when
// the user cancels. Message and save dialogs are not offered.
#include <memory>
#include <string>

#include "platform/webview/plugins/builtin_plugins.hpp"
#include "platform/webview/plugins/dialog_plugin.hpp"

namespace kav::wv::plugins {
namespace {

// The options may come wrapped as {"options": {...}} or as the arguments
// themselves. A member of the wrong type is the framework's argument error.
Expected<FileChooserRequest> read_open_options(const Invocation& call) {
  const nlohmann::json& args = call.args();
  const auto wrapped = args.find("options");
  const bool nested = wrapped != args.end() && wrapped->is_object();
  const nlohmann::json& options = nested ? *wrapped : args;
  if (wrapped != args.end() && !nested && !wrapped->is_null()) {
    return error_text(invalid_argument_text(call.name(), "options",
                                            "invalid type: expected an object"));
  }
  FileChooserRequest request;
  struct Flag {
    const char* key;
    bool* target;
  };
  for (const Flag& flag : {Flag{"directory", &request.directory},
                           Flag{"multiple", &request.multiple}}) {
    const auto it = options.find(flag.key);
    if (it == options.end() || it->is_null()) continue;
    if (!it->is_boolean()) {
      return error_text(invalid_argument_text(call.name(), flag.key,
                                              "invalid type: expected a boolean"));
    }
    *flag.target = it->get<bool>();
  }
  struct Text {
    const char* key;
    std::string* target;
  };
  for (const Text& text : {Text{"title", &request.title}, Text{"defaultPath", &request.default_path}}) {
    const auto it = options.find(text.key);
    if (it == options.end() || it->is_null()) continue;
    if (!it->is_string()) {
      return error_text(invalid_argument_text(call.name(), text.key,
                                              "invalid type: expected a string"));
    }
    *text.target = it->get<std::string>();
  }
  return request;
}

}  // namespace

Plugin dialog_with_chooser(FileChooser chooser) {
  Plugin plugin;
  plugin.name = "dialog";
  plugin.handle_command = [chooser = std::move(chooser)](AppHandle&, const std::string& command,
                                                         Invocation& call) {
    if (command != "open") return false;
    auto request = read_open_options(call);
    if (!request) {
      call.reject(request.error());
      return true;
    }
    const bool multiple = request->multiple;
    // The chooser answers later; the call travels with it.
    auto pending = std::make_shared<Invocation>(std::move(call));
    chooser(std::move(request).value(),
            [pending, multiple](std::optional<std::vector<std::string>> paths) {
              if (!paths || paths->empty()) {
                pending->resolve(nullptr);
              } else if (multiple) {
                pending->resolve(*paths);
              } else {
                pending->resolve(paths->front());
              }
            });
    return true;
  };
  return plugin;
}

Plugin dialog() { return dialog_with_chooser(platform_file_chooser()); }

}  // namespace kav::wv::plugins
