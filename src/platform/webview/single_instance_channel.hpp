// The single-instance slot of one user: the first copy claims it and listens;
// a later copy hands its arguments and working folder to the first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/expected.hpp"

namespace kav::wv {

enum class InstanceRole { Primary, Secondary };

using HandOverReceiver = std::function<void(std::vector<std::string> args, std::string cwd)>;

// Primary: the slot is ours; `on_hand_over` runs on the main loop for every
// later copy. Secondary: our arguments and folder were handed to the running
// copy. Fails only when neither claiming nor handing over works.
// Hand-overs cross only between processes of the same user, both ways: the
// running copy takes no message from another user's process, and a later copy
// sends nothing to a slot that another user holds (it then runs on as Primary
// without a slot, and says so on standard error).
// Linux: the peer's uid (SO_PEERCRED) on both ends of the socket. Windows: the
// user SID of the process that owns the found message window
// (GetWindowThreadProcessId, then its token's TokenUser) before sending
// WM_COPYDATA, and of the sender on receipt where the system gives it.
Expected<InstanceRole> claim_single_instance(const std::string& identifier,
                                             const std::vector<std::string>& args,
                                             const std::string& cwd,
                                             HandOverReceiver on_hand_over);

// Closes the slot (before a restart starts the new copy).
void release_single_instance();

// This process's command-line arguments (without the program) and folder.
std::vector<std::string> process_arguments();
std::string current_folder();

}  // namespace kav::wv
