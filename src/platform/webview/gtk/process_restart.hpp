// Starting a fresh copy of this program (the process plug-in's restart).
#pragma once

#include "runtime/expected.hpp"

namespace kav::wv::gtk {

// Starts this executable again with the same arguments, in its own session,
// without waiting for it.
Status start_new_copy();

}  // namespace kav::wv::gtk
