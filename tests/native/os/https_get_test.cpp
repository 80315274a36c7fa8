// The https client against real TLS servers on loopback: a certificate that
// is self-signed, or that a trusted authority issued for another name, is
// refused with a clear error and nothing is asked; one that the trusted
// authority issued for the host asked is accepted. The test authority is the
// only one trusted: OpenSSL reads it from SSL_CERT_FILE in place of the
// system's store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <string>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include "loopback_tls_server.hpp"
#include "platform/os/https_get.hpp"

namespace kav::os {
namespace {

using namespace std::chrono_literals;

const std::string kCertificates = KAV_TEST_CERTIFICATES;

class TrustOnlyTheTestAuthority : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* value = std::getenv("SSL_CERT_FILE")) saved_ = value;
    ::setenv("SSL_CERT_FILE", (kCertificates + "/ca.pem").c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("SSL_CERT_FILE", saved_->c_str(), 1);
    } else {
      ::unsetenv("SSL_CERT_FILE");
    }
  }

 private:
  std::optional<std::string> saved_;
};

Expected<RawHttpResponse> get(const std::string& host, std::uint16_t port) {
  const std::string url = "https://" + host + ":" + std::to_string(port) + "/v1/info";
  HttpsGetRequest request{url, host, std::to_string(port), "/v1/info", true, 1 << 20,
                          std::chrono::steady_clock::now() + 60s};
  // co_spawn needs a default-constructible result, hence the optional.
  auto task = [](HttpsGetRequest request) -> awaitable<std::optional<Expected<RawHttpResponse>>> {
    co_return co_await https_get_once(std::move(request));
  };
  auto answer = boost::asio::co_spawn(runtime::executor(), task(std::move(request)), boost::asio::use_future);
  if (answer.wait_for(90s) != std::future_status::ready) throw std::runtime_error("no answer");
  return std::move(*answer.get());
}

TEST_F(TrustOnlyTheTestAuthority, RefusesACertificateNotIssuedForTheHostAndAcceptsOneThatIs) {
  struct Case {
    const char* certificate;
    std::string host;
    std::string refusal;  // after "error sending request for url (URL): "; empty when accepted
  };
  const Case cases[] = {
      {"self-signed.pem", "localhost", "the server's certificate was not accepted: it is not issued by a trusted authority"},
      {"other-name.pem", "localhost", "the server's certificate was not accepted: it is issued for another name"},
      {"other-name.pem", "127.0.0.1", "the server's certificate was not accepted: it is issued for another name"},
      {"localhost.pem", "localhost", ""},
      {"localhost.pem", "127.0.0.1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.certificate) + " for " + c.host);
    test::LoopbackTlsServer server(kCertificates + "/" + c.certificate, kCertificates + "/server.key");
    const auto response = get(c.host, server.port());
    if (c.refusal.empty()) {
      ASSERT_TRUE(response) << response.error();
      EXPECT_EQ(response->status, 200u);
      EXPECT_EQ(response->body, R"({"served":true})");
      EXPECT_EQ(server.requests(), 1);
    } else {
      ASSERT_FALSE(response);
      EXPECT_EQ(response.error(), "error sending request for url (https://" + c.host + ":" +
                                      std::to_string(server.port()) + "/v1/info): " + c.refusal);
      EXPECT_EQ(server.requests(), 0);
    }
  }
}

}  // namespace
}  // namespace kav::os
