// The program's entry point: everything happens in run().
#include "shell/run.hpp"

namespace kav {

[[noreturn]] void main_entry() { run(); }

}  // namespace kav

int main() { kav::main_entry(); }
