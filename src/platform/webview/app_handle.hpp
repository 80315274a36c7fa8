// What handlers receive from the layer: windows, managed state, exit and
// restart, the tray. Window and tray calls belong on the main thread;
// exit(), restart() and hold_exit() may be called from any thread.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/webview/tray.hpp"
#include "platform/webview/window.hpp"
#include "runtime/expected.hpp"

namespace kav {
struct ApplicationContext;
}

namespace kav::wv {

// Keeps the process from ending, for at most the layer's exit bound, until
// released (destroyed). Movable, not copyable.
class ExitHold {
 public:
  ExitHold() = default;
  explicit ExitHold(std::shared_ptr<void> token) : token_(std::move(token)) {}
  void release() { token_.reset(); }

 private:
  std::shared_ptr<void> token_;
};

// Values registered with Builder::manage, looked up by type.
class StateStore {
 public:
  template <typename T>
  void put(T value) {
    entries_[std::type_index(typeid(T))] = std::make_shared<T>(std::move(value));
  }
  // Null when no value of type T was registered.
  template <typename T>
  T* get() const {
    auto it = entries_.find(std::type_index(typeid(T)));
    return it == entries_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> entries_;
};

class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // The window with this label, or null when there is none (any more).
  virtual Window* window(const std::string& label) = 0;

  // Posts the exit request (ExitRequested with this code) to the event loop.
  virtual void exit(int code) = 0;
  // Marks a restart and requests exit with code 2147483647; a new copy of the
  // program starts after the clean-up.
  virtual void restart() = 0;

  // Take one before starting exit-time work; the process waits (bounded)
  // until every hold is released before it ends.
  virtual ExitHold hold_exit() = 0;

  // Builds the tray icon and its menu; it lives until the program ends.
  virtual Status create_tray(TraySpec spec) = 0;

  virtual const ApplicationContext& context() const = 0;

  // Managed state registered with Builder::manage, or null.
  template <typename T>
  T* state() {
    return managed_state().get<T>();
  }

 protected:
  virtual const StateStore& managed_state() const = 0;
};

}  // namespace kav::wv
