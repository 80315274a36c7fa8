// The https client (WinHTTP) against real TLS servers on loopback, run by
// with_tls_servers.sh: a certificate that is self-signed, or that a trusted
// authority issued for another name, is refused; one that the trusted
// authority issued for the host asked is accepted. The test authority is trusted for the test's length through
// the user's root store.
#include <gtest/gtest.h>

#include <windows.h>
#include <wincrypt.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include "platform/os/https_get.hpp"

namespace kav::os {
namespace {

using namespace std::chrono_literals;

class TrustTheTestAuthority : public testing::Test {
 protected:
  void SetUp() override {
    std::ifstream file(KAV_TEST_AUTHORITY, std::ios::binary);
    std::stringstream pem;
    pem << file.rdbuf();
    const std::string text = pem.str();
    DWORD size = 0;
    ASSERT_TRUE(::CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64HEADER,
                                       nullptr, &size, nullptr, nullptr))
        << "cannot read " << KAV_TEST_AUTHORITY;
    std::string der(size, '\0');
    ASSERT_TRUE(::CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64HEADER,
                                       reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr));
    store_ = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    ASSERT_NE(store_, nullptr);
    ASSERT_TRUE(::CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING,
                                                   reinterpret_cast<const BYTE*>(der.data()), size,
                                                   CERT_STORE_ADD_REPLACE_EXISTING, &added_))
        << ::GetLastError();
    // Written through to the registry now, where the chain engine reads it.
    ASSERT_TRUE(::CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr)) << ::GetLastError();
  }
  void TearDown() override {
    if (added_ != nullptr) ::CertDeleteCertificateFromStore(added_);  // frees the context too
    if (store_ != nullptr) ::CertCloseStore(store_, 0);
  }

 private:
  HCERTSTORE store_ = nullptr;
  PCCERT_CONTEXT added_ = nullptr;
};

// The servers' ports: self-signed, other name, localhost.
std::vector<std::string> server_ports() {
  const char* text = std::getenv("KAV_TLS_PORTS");
  if (text == nullptr) throw std::runtime_error("KAV_TLS_PORTS is not set: run through with_tls_servers.sh");
  std::istringstream in(text);
  std::vector<std::string> ports;
  for (std::string port; in >> port;) ports.push_back(port);
  if (ports.size() != 3) throw std::runtime_error("KAV_TLS_PORTS holds no three ports");
  return ports;
}

Expected<RawHttpResponse> get(const std::string& host, const std::string& port) {
  const std::string url = "https://" + host + ":" + port + "/v1/info";
  HttpsGetRequest request{url, host, port, "/v1/info", true, 1 << 20, std::chrono::steady_clock::now() + 60s};
  // co_spawn needs a default-constructible result, hence the optional.
  auto task = [](HttpsGetRequest request) -> awaitable<std::optional<Expected<RawHttpResponse>>> {
    co_return co_await https_get_once(std::move(request));
  };
  auto answer = boost::asio::co_spawn(runtime::executor(), task(std::move(request)), boost::asio::use_future);
  if (answer.wait_for(90s) != std::future_status::ready) throw std::runtime_error("no answer");
  return std::move(*answer.get());
}

// What WinHTTP says of a refused certificate: Windows tells it as a secure
// failure; Wine checks the certificate the same way (an unknown authority, a
// name that does not match) but reports every refusal as a secure channel
// error, without the reason.
const std::string kRefusedOnWindows = "the server's certificate was not accepted";
const std::string kRefusedUnderWine =
    "the secure connection could not be set up: the TLS handshake failed or the server's certificate was not accepted";

TEST_F(TrustTheTestAuthority, RefusesACertificateNotIssuedForTheHostAndAcceptsOneThatIs) {
  const auto ports = server_ports();
  struct Case {
    const char* what;
    std::string port;
    bool accepted;
  };
  const Case cases[] = {
      {"self-signed", ports[0], false},
      {"issued for another name", ports[1], false},
      {"issued for localhost by the trusted authority", ports[2], true},
  };
  for (const auto& c : cases) {
    const std::string url = "https://localhost:" + c.port + "/v1/info";
    SCOPED_TRACE(std::string(c.what) + ": " + url);
    const auto response = get("localhost", c.port);
    if (c.accepted) {
      ASSERT_TRUE(response) << response.error();
      EXPECT_EQ(response->status, 200u);
      EXPECT_EQ(response->body, R"({"served":true})");
    } else {
      ASSERT_FALSE(response);
      const std::string prefix = "error sending request for url (" + url + "): ";
      EXPECT_TRUE(response.error() == prefix + kRefusedOnWindows || response.error() == prefix + kRefusedUnderWine)
          << response.error();
    }
  }
}

}  // namespace
}  // namespace kav::os
