// The openssl command-line tool as the independent reader of keys, requests and certificates
// that the code writes, and as a throw-away CA.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/scratchdir.h"

namespace nrvtest {

struct CommandResult {
    int status = -1;  // exit code, -1 when the command could not be run
    std::string output;  // standard output and standard error
};

// Runs a shell command line built by the test from its own fixed words and scratch paths.
inline CommandResult runCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        result.output.append(buffer, count);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string shellWord(const std::string& path)
{
    return "'" + path + "'";
}

// A self-signed CA of its own: ca.pem and ca.key in the directory.
inline bool makeCa(const ScratchDir& dir, const std::string& name = "Throw-away CA")
{
    return runCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=" + name + "' -keyout " +
                      shellWord(dir.file("ca.key")) + " -out " + shellWord(dir.file("ca.pem")))
               .status == 0;
}

// The request signed by the CA of makeCa; "" on failure.
inline std::string signRequest(const ScratchDir& dir, const std::string& requestPem)
{
    const std::string request = dir.write("request.pem", requestPem);
    const std::string out = dir.file("signed.pem");
    CommandResult result = runCommand("openssl x509 -req -in " + shellWord(request) + " -CA " + shellWord(dir.file("ca.pem")) +
                                      " -CAkey " + shellWord(dir.file("ca.key")) +
                                      " -set_serial 7 -days 2 -sha256 -out " + shellWord(out));
    return result.status == 0 ? readFile(out) : std::string();
}

// A certificate for a key of its own (not the one under test), signed by the CA of makeCa.
inline std::string certificateForOtherKey(const ScratchDir& dir)
{
    CommandResult request = runCommand("openssl req -new -newkey rsa:2048 -nodes -subj '/CN=other' -keyout " +
                                       shellWord(dir.file("other.key")) + " -out " + shellWord(dir.file("other.csr")));
    return request.status == 0 ? signRequest(dir, readFile(dir.file("other.csr"))) : std::string();
}

// "AA BB ..." as the openssl tool sees the first certificate of the file.
inline std::string sha1Thumbprint(const std::string& certificatePath)
{
    CommandResult result = runCommand("openssl x509 -noout -fingerprint -sha1 -in " + shellWord(certificatePath));
    const std::size_t equals = result.output.find('=');
    if (result.status != 0 || equals == std::string::npos) {
        return std::string();
    }
    std::string value = result.output.substr(equals + 1);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) {
        value.pop_back();
    }
    for (char& c : value) {
        if (c == ':') {
            c = ' ';
        }
    }
    return value;
}

inline unsigned int fileMode(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<unsigned int>(info.st_mode & 07777) : 0u;
}

}  // namespace nrvtest
