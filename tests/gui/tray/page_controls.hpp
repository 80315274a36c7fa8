// The page in the program's window as a user meets it: its controls found by
// role and accessible name from what page_controls.js reports on the
// program's standard error, clicked in the middle of where they are drawn,
// and typed into once they have the focus. Every step waits for the state it
// needs, with a bound, instead of sleeping.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "process_helpers.hpp"

namespace kav::test {

// The page script to hand to the program in KAVELUND_BENCH_SCRIPT.
inline std::filesystem::path page_controls_script() {
  return std::filesystem::path(__FILE__).parent_path() / "page_controls.js";
}

struct ControlQuery {
  std::string role;
  std::string name;
  // Any name that starts with `name` (a card's button names its whole text).
  bool prefix = false;

  bool matches(const nlohmann::json& control) const {
    const std::string& found = control["name"].get_ref<const std::string&>();
    return control["role"] == role && (prefix ? found.rfind(name, 0) == 0 : found == name);
  }
  std::string describe() const { return role + " \"" + name + "\"" + (prefix ? "..." : ""); }
};

class PageControls {
 public:
  PageControls(std::filesystem::path program_log, std::string window)
      : log_(std::move(program_log)), window_(std::move(window)) {}

  // The page's latest report: {"width", "height", "controls": [...]}, or null before the first.
  nlohmann::json latest() const {
    std::ifstream in(log_);
    std::string line, last;
    while (std::getline(in, line)) {
      if (line.rfind(PREFIX, 0) == 0 && line.find("\"event\":\"controls\"") != std::string::npos) last = line;
    }
    if (last.empty()) return nullptr;
    return nlohmann::json::parse(last.substr(PREFIX.size()), nullptr, false);
  }

  // The first control matching `query` for which `ready` holds, once one does within `bound`.
  std::optional<nlohmann::json> wait_for(const ControlQuery& query,
                                         const std::function<bool(const nlohmann::json&)>& ready,
                                         std::chrono::milliseconds bound = DEFAULT_BOUND) const {
    std::optional<nlohmann::json> found;
    poll_for([&] {
      found = find(query, ready);
      return found ? std::string("found") : std::string();
    }, bound);
    return found;
  }

  // Whether no control matches `query` within `bound` (a closed dialog's button is gone).
  bool wait_gone(const ControlQuery& query, std::chrono::milliseconds bound = DEFAULT_BOUND) const {
    return !poll_for([&] {
      return find(query, [](const nlohmann::json&) { return true; }) ? std::string() : std::string("gone");
    }, bound).empty();
  }

  // Clicks the middle of the control once it is enabled, a click there reaches
  // it and it stays where it is (a scroll or a layout may still be moving it);
  // while it lies outside the view the page is scrolled with the wheel.
  bool click(const ControlQuery& query, std::chrono::milliseconds bound = DEFAULT_BOUND) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::optional<nlohmann::json> before;
    while (std::chrono::steady_clock::now() < deadline) {
      auto control = find(query, [](const nlohmann::json& c) { return !c["disabled"].get<bool>(); });
      if (control && (*control)["reachable"].get<bool>() && control == before) {
        const int x = (*control)["x"].get<int>() + (*control)["width"].get<int>() / 2;
        const int y = (*control)["y"].get<int>() + (*control)["height"].get<int>() / 2;
        run_capture("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
                    " click 1");
        return true;
      }
      if (control && !(*control)["reachable"].get<bool>()) scroll_towards(*control);
      before = control;
      std::this_thread::sleep_for(300ms);
    }
    return false;
  }

  // Clicks the text box until it has the focus, types `text` and waits until the box holds all of it.
  bool type_into(const ControlQuery& query, const std::string& text,
                 std::chrono::milliseconds bound = DEFAULT_BOUND) const {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    const auto focused = [](const nlohmann::json& c) { return c["focused"].get<bool>(); };
    while (!find(query, focused)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left <= 0ms || !click(query, left)) return false;
      wait_for(query, focused, std::min<std::chrono::milliseconds>(left, 5s));
    }
    run_capture("xdotool type --delay 30 '" + text + "'");
    const int length = static_cast<int>(text.size());
    return wait_for(query, [&](const nlohmann::json& c) { return c["length"].get<int>() == length; }, bound)
        .has_value();
  }

 private:
  static inline const std::string PREFIX = "kavelund-bench ";
  static constexpr std::chrono::milliseconds DEFAULT_BOUND = std::chrono::seconds(60);

  std::optional<nlohmann::json> find(const ControlQuery& query,
                                     const std::function<bool(const nlohmann::json&)>& ready) const {
    nlohmann::json report = latest();
    if (!report.is_object()) return std::nullopt;
    for (const nlohmann::json& control : report["controls"]) {
      if (query.matches(control) && ready(control)) return control;
    }
    return std::nullopt;
  }

  // One notch of the wheel over the middle of the page, towards a control outside the view.
  void scroll_towards(const nlohmann::json& control) const {
    nlohmann::json report = latest();
    const int width = report["width"].get<int>(), height = report["height"].get<int>();
    const int top = control["y"].get<int>(), bottom = top + control["height"].get<int>();
    const char* button = bottom > height ? "5" : top < 0 ? "4" : nullptr;
    if (button == nullptr) return;
    run_capture("xdotool mousemove --window " + window_ + " " + std::to_string(width / 2) + " " +
                std::to_string(height / 2) + " click " + button);
  }

  std::filesystem::path log_;
  std::string window_;
};

}  // namespace kav::test
