/*
 * Makes a throwaway set of authorities and server certificates by running the openssl command in a
 * fresh folder. create writes the configuration first, then the two authorities, then the servers
 * signed by them, because each step reads files that an earlier one left behind. The object owns
 * the folder and removes it when destroyed, so the paths it hands out are good only while it
 * lives.
 */
#include "test_certificates.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

extern char** environ;

namespace {

// The openssl configuration: no prompts, and the extensions of each certificate kind.
constexpr const char* kConfiguration = R"([req]
distinguished_name = name
prompt = no
[name]
CN = brackwater test
[authority]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[localhost]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost,IP:127.0.0.1
[other_host]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:elsewhere.invalid
)";

constexpr const char* kConfigurationFile = "openssl.cnf";

// Runs openssl with the arguments, without a shell, its output discarded.
bool runOpenssl(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "openssl");
    // These pointers lead into the strings of `arguments`, so the program name is inserted
    // beforehand and the vector stays untouched until the child is spawned.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and does not report through errno.
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so only other errors give up.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    // A child killed by a signal counts as failed, just like one with a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A fresh P-256 key: quick to make and accepted by every TLS 1.2/1.3 peer.
const std::vector<std::string> kNewKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                          "-nodes"};

std::vector<std::string> joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

std::unique_ptr<TestCertificates> TestCertificates::create(const std::filesystem::path& parent) {
    std::error_code error;
    // An error here is not looked at, since mkdtemp fails in turn when the parent does not exist.
    std::filesystem::create_directories(parent, error);
    std::string folderTemplate = (parent / "certificates-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string holds the real folder name
    // afterwards.
    if (mkdtemp(folderTemplate.data()) == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TestCertificates> certificates(new TestCertificates(folderTemplate));
    // The temporary stream closes at the end of this statement, so the configuration is on disk
    // before openssl reads it.
    std::ofstream(certificates->path(kConfigurationFile)) << kConfiguration;
    // The first failure ends the chain. Each server differs from "localhost" in what a client
    // should object to: "other_host" carries another name, "untrusted_localhost" has the right
    // name but the other authority, and "common_name_only" says localhost in its subject while its
    // alternative name is elsewhere.invalid.
    const bool made = certificates->makeAuthority("trusted") && certificates->makeAuthority("untrusted") &&
                      certificates->makeServer("localhost", "localhost", "trusted", "localhost",
                                               certificates->localhostIdentity) &&
                      certificates->makeServer("other_host", "other_host", "trusted", "other_host",
                                               certificates->otherHostIdentity) &&
                      certificates->makeServer("untrusted_localhost", "untrusted_localhost", "untrusted",
                                               "localhost", certificates->untrustedIdentity) &&
                      certificates->makeServer("common_name_only", "localhost", "trusted", "other_host",
                                               certificates->commonNameOnlyIdentity);
    // On failure the pointer still owns the object, so leaving the function removes the folder
    // with whatever was made.
    return made ? std::move(certificates) : nullptr;
}

TestCertificates::~TestCertificates() {
    // The error is received and dropped, because the overload without it could throw out of the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

std::string TestCertificates::trustedAuthorityPath() const {
    return path("trusted.crt");
}

// With -x509 the request is signed by its own new key, so one run yields both the key and the
// certificate that makeServer needs for signing.
bool TestCertificates::makeAuthority(const std::string& name) {
    return runOpenssl(joined({"req", "-x509", "-config", path(kConfigurationFile), "-extensions", "authority",
                              "-subj", "/CN=brackwater test authority " + name, "-days", "2", "-keyout",
                              path(name + ".key"), "-out", path(name + ".crt")},
                             kNewKey));
}

// Takes two runs: the first makes a key and a request, the second has the authority sign it. The
// identity's paths are filled in before either, so they are set even when the result is false.
bool TestCertificates::makeServer(const std::string& name, const std::string& commonName,
                                  const std::string& authority, const std::string& extensions,
                                  ServerIdentity& identity) {
    identity.certificatePath = path(name + ".crt");
    identity.keyPath = path(name + ".key");
    const std::string request = path(name + ".csr");
    return runOpenssl(joined({"req", "-new", "-config", path(kConfigurationFile), "-subj",
                              "/CN=" + commonName, "-keyout", identity.keyPath, "-out", request},
                             kNewKey)) &&
           runOpenssl({"x509", "-req", "-in", request, "-CA", path(authority + ".crt"), "-CAkey",
                       path(authority + ".key"), "-set_serial", std::to_string(nextSerial++), "-days", "2",
                       "-extfile", path(kConfigurationFile), "-extensions", extensions, "-out",
                       identity.certificatePath});
}
