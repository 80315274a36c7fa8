// A native window of the application, found by its label. Main thread only.
// Requests return an error value that callers may ignore.
#pragma once

#include <string>

#include "runtime/expected.hpp"

namespace kav::wv {

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  // Shown counts as visible, minimised or not; hidden does not.
  virtual Expected<bool> is_visible() const = 0;
  virtual Status show() = 0;
  virtual Status hide() = 0;
  // Brings the window forward with keyboard focus when it is shown.
  virtual Status set_focus() = 0;
  virtual Status set_title(const std::string& title) = 0;
};

}  // namespace kav::wv
