#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace testing_support {

// A self-signed certificate for a local test server, valid for the names
// "localhost" and "127.0.0.1", written as PEM files. Clients trust it by being
// handed certFile as an extra trust file; nothing trusts it otherwise.
struct TestCertificate {
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
};

namespace detail {

struct OpenSslFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); }
    void operator()(BIO* p) const { BIO_free(p); }
};
template <class T>
using OpenSslPtr = std::unique_ptr<T, OpenSslFree>;

inline bool addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    OpenSslPtr<X509_EXTENSION> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

}  // namespace detail

// Makes an EC P-256 key and a certificate signed by it, valid from an hour ago
// for a day (the TLS library checks validity against the real clock), and
// writes "cert.pem" and "key.pem" into dir. Empty when any step fails.
inline std::optional<TestCertificate> makeTestCertificate(const std::filesystem::path& dir) {
    using detail::OpenSslPtr;
    OpenSslPtr<EVP_PKEY> key(EVP_EC_gen("P-256"));
    OpenSslPtr<X509> cert(X509_new());
    if (!key || !cert) return std::nullopt;

    X509_set_version(cert.get(), 2);  // v3, needed for the extensions
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);

    // Shaped like a small root, so it can stand as its own trust anchor.
    if (!detail::addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !detail::addExtension(cert.get(), NID_subject_key_identifier, "hash") ||
        !detail::addExtension(cert.get(), NID_authority_key_identifier, "keyid:always") ||
        !detail::addExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"))
        return std::nullopt;
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return std::nullopt;

    TestCertificate out{dir / "cert.pem", dir / "key.pem"};
    OpenSslPtr<BIO> certBio(BIO_new_file(out.certFile.c_str(), "w"));
    OpenSslPtr<BIO> keyBio(BIO_new_file(out.keyFile.c_str(), "w"));
    if (!certBio || !keyBio) return std::nullopt;
    if (PEM_write_bio_X509(certBio.get(), cert.get()) != 1) return std::nullopt;
    if (PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return std::nullopt;
    return out;
}

}  // namespace testing_support
