// A copy of "the program" for the single-instance test: it runs the real
// single-instance plug-in. The first copy waits for one hand-over, writes the
// arguments and folder it received to the record file and ends with 0; a
// later copy is ended with 0 by the plug-in itself.
//   single_instance_probe <identifier> <record file> [arguments...]
#include <windows.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "context/application_context.hpp"
#include "platform/webview/app_handle.hpp"
#include "platform/webview/plugins/builtin_plugins.hpp"
#include "platform/webview/single_instance_channel.hpp"

namespace {

class ProbeApp : public kav::wv::AppHandle {
 public:
  explicit ProbeApp(std::string identifier) { context_.config.identifier = std::move(identifier); }
  kav::wv::Window* window(const std::string&) override { return nullptr; }
  void exit(int) override {}
  void restart() override {}
  kav::wv::ExitHold hold_exit() override { return {}; }
  kav::Status create_tray(kav::wv::TraySpec) override { return kav::ok(); }
  const kav::ApplicationContext& context() const override { return context_; }

 protected:
  const kav::wv::StateStore& managed_state() const override { return state_; }

 private:
  kav::ApplicationContext context_;
  kav::wv::StateStore state_;
};

}  // namespace

int main() {
  const auto args = kav::wv::process_arguments();
  if (args.size() < 2) return 2;
  ProbeApp app(args[0]);
  const std::string record = args[1];
  bool received = false;
  auto plugin = kav::wv::plugins::single_instance(
      [&](kav::wv::AppHandle&, std::vector<std::string> handed, std::string cwd) {
        std::ofstream(std::filesystem::path(std::u8string(record.begin(), record.end())), std::ios::binary)
            << nlohmann::json{{"args", handed}, {"cwd", cwd}}.dump();
        received = true;
      });
  if (auto started = plugin.initialize(app); !started) {
    std::fprintf(stderr, "%s\n", started.error().c_str());
    return 101;
  }
  // The first copy: its main thread pumps messages until the hand-over came.
  const ULONGLONG give_up = ::GetTickCount64() + 60000;
  MSG message;
  while (!received && ::GetTickCount64() < give_up) {
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  kav::wv::release_single_instance();
  return received ? 0 : 3;
}
