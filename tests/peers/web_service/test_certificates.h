#pragma once

#include <filesystem>
#include <memory>
#include <string>

// Certificates for the stand-in web service, made by the `openssl` command in a
// fresh folder of their own and removed with it. Nothing here is ever committed.
class TestCertificates {
  public:
    // A certificate and its private key, as PEM files.
    struct ServerIdentity {
        std::string certificatePath;
        std::string keyPath;
    };

    // Makes the whole set in a new folder below `parent`; null when openssl fails.
    static std::unique_ptr<TestCertificates> create(const std::filesystem::path& parent);

    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    // The authority the client is told to trust.
    std::string trustedAuthorityPath() const;
    // For "localhost" and 127.0.0.1, signed by the trusted authority.
    const ServerIdentity& localhost() const { return localhostIdentity; }
    // For "elsewhere.invalid" only, signed by the trusted authority: a host-name mismatch.
    const ServerIdentity& otherHost() const { return otherHostIdentity; }
    // For "localhost" and 127.0.0.1, signed by an authority the client does not trust.
    const ServerIdentity& untrusted() const { return untrustedIdentity; }
    // Signed by the trusted authority, naming "localhost" as its common name but only
    // "elsewhere.invalid" among its alternative names: a mismatch, since those alone count.
    const ServerIdentity& commonNameOnly() const { return commonNameOnlyIdentity; }

  private:
    explicit TestCertificates(std::filesystem::path folder) : folder(std::move(folder)) {}

    bool makeAuthority(const std::string& name);
    bool makeServer(const std::string& name, const std::string& commonName, const std::string& authority,
                    const std::string& extensions, ServerIdentity& identity);
    std::string path(const std::string& file) const { return (folder / file).string(); }

    std::filesystem::path folder;
    int nextSerial = 1;
    ServerIdentity localhostIdentity;
    ServerIdentity otherHostIdentity;
    ServerIdentity untrustedIdentity;
    ServerIdentity commonNameOnlyIdentity;
};
