#include "veltarion/crypto/certs.hpp"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <sstream>

#include "support/temp_dir.hpp"
#include "support/test_certs.hpp"

namespace vc = veltarion::crypto;

TEST(CertFiles, KindIsChosenByName) {
  EXPECT_TRUE(vc::pkcs12_file("CA.PFX"));
  EXPECT_TRUE(vc::pkcs12_file("/x/store.p12"));
  EXPECT_FALSE(vc::pkcs12_file("ca.p12.pem"));
  EXPECT_FALSE(vc::pkcs12_file("ca.der"));
}

TEST(CertFiles, PemWithSeveralBlocksAndDer) {
  vx_test::TempDir dir;
  const auto a = vx_test::make_cert("A");
  const auto b = vx_test::make_cert("B");
  const auto c = vx_test::make_cert("C");
  const auto pem = dir.write("three.pem", a.pem() + b.pem() + c.pem());
  const auto certs = vc::load_certs(pem);
  ASSERT_EQ(certs.size(), 3u);
  EXPECT_EQ(vc::subject_name(certs[0].get()), "CN=A");
  EXPECT_EQ(vc::subject_name(certs[2].get()), "CN=C");
  const auto der = vc::load_certs(dir.write("one.der", b.der()));
  ASSERT_EQ(der.size(), 1u);
  EXPECT_EQ(vc::subject_name(der[0].get()), "CN=B");
}

TEST(CertFiles, FailuresReachTheCaller) {
  vx_test::TempDir dir;
  EXPECT_THROW(vc::load_certs(dir.path() / "missing.pem"), std::system_error);
  EXPECT_THROW(vc::load_certs(""), std::system_error);
  EXPECT_THROW(vc::load_certs(dir.write("junk.pem", "not a certificate")), vc::CertificateError);
  EXPECT_THROW(vc::load_certs(dir.write("bad.pem", "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n")),
               vc::CertificateError);
}

TEST(Pkcs12, ChainAndCertificateEntriesEachOnce) {
  vx_test::TempDir dir;
  const auto root = vx_test::make_cert("Root");
  const auto mid = vx_test::make_cert("Mid", &root);
  const auto leaf = vx_test::make_cert("Leaf", &mid, false);
  const auto path = dir.write("store.p12", vx_test::make_pkcs12(leaf, {&mid, &root, &root}, "pw"));
  const auto certs = vc::load_pkcs12_certs(path, "pw");
  ASSERT_EQ(certs.size(), 3u);
  EXPECT_EQ(vc::subject_name(certs[0].get()), "CN=Leaf");
  EXPECT_THROW(vc::load_pkcs12_certs(path, "wrong"), vc::CertificateError);
  const auto open = dir.write("open.pfx", vx_test::make_pkcs12(leaf, {}, ""));
  EXPECT_EQ(vc::load_pkcs12_certs(open, "").size(), 1u);
}

TEST(InstallCerts, AddsInOrderAndStopsAtTheFirstFailure) {
  vx_test::TempDir dir;
  const auto before = vc::trusted_extra_certs().size();
  const auto one = dir.write("one.pem", vx_test::make_cert("One").pem());
  const auto two = dir.write("two.PFX", vx_test::make_pkcs12(vx_test::make_cert("Two"), {}, ""));
  vc::install_certs({one.string(), two.string()}, std::nullopt);
  auto trusted = vc::trusted_extra_certs();
  ASSERT_EQ(trusted.size(), before + 2);
  EXPECT_EQ(vc::subject_name(trusted[before].get()), "CN=One");
  EXPECT_EQ(vc::subject_name(trusted[before + 1].get()), "CN=Two");
  EXPECT_THROW(vc::install_certs({one.string(), "", two.string()}, std::nullopt), std::system_error);
  EXPECT_EQ(vc::trusted_extra_certs().size(), before + 3);
}

TEST(InstallCerts, DebugOutputListsTheTrustedSet) {
  vx_test::TempDir dir;
  const auto path = dir.write("listed.pem", vx_test::make_cert("Listed CA").pem());
  std::ostringstream lines;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines);
  sink->set_pattern("%v");
  auto previous = spdlog::default_logger();
  auto capture = std::make_shared<spdlog::logger>("capture", sink);
  capture->set_level(spdlog::level::debug);
  spdlog::set_default_logger(capture);
  vc::install_certs({path.string()}, std::nullopt);
  spdlog::set_default_logger(previous);
  EXPECT_NE(lines.str().find("Trusted certificate: CN=Listed CA\n"), std::string::npos) << lines.str();
}

TEST(InstallCerts, FromTheProcessEnvironmentSplitsAtSemicolonsOnly) {
  vx_test::TempDir dir;
  const auto a = dir.write("a.pem", vx_test::make_cert("Env A").pem());
  const auto b = dir.write("b.pem", vx_test::make_cert("Env B").pem());
  const auto before = vc::trusted_extra_certs().size();
  ::unsetenv("VX_CERTS");
  vc::install_certs_from_env();
  EXPECT_EQ(vc::trusted_extra_certs().size(), before);
  ::setenv("VX_CERTS", (a.string() + ";" + b.string()).c_str(), 1);
  vc::install_certs_from_env();
  EXPECT_EQ(vc::trusted_extra_certs().size(), before + 2);
  ::setenv("VX_CERTS", (a.string() + "," + b.string()).c_str(), 1);
  EXPECT_THROW(vc::install_certs_from_env(), std::system_error);
  ::unsetenv("VX_CERTS");
}
