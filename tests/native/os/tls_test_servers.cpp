// HTTPS servers on 127.0.0.1 for the Windows build's tests under Wine, which
// has no TLS server of its own to offer: one server per certificate given,
// all with the same key. Prints their ports on one line and serves until its
// standard input ends.
// Usage: kav_tls_test_servers KEY CERTIFICATE...
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "loopback_tls_server.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kav_tls_test_servers KEY CERTIFICATE...\n");
    return 2;
  }
  std::vector<std::unique_ptr<kav::test::LoopbackTlsServer>> servers;
  try {
    for (int i = 2; i < argc; ++i) servers.push_back(std::make_unique<kav::test::LoopbackTlsServer>(argv[i], argv[1]));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kav_tls_test_servers: %s\n", error.what());
    return 1;
  }
  for (std::size_t i = 0; i < servers.size(); ++i) std::cout << (i ? " " : "") << servers[i]->port();
  std::cout << std::endl;
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  return 0;
}
