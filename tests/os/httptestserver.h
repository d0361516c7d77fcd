// A loopback HTTP(S) peer for tests: tests/os/httptestserver.py run as a child process, and
// throw-away certificates made with the openssl tool.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratchdir.h"

namespace nrvtest {

// From the source tree's root that the build names, not from __FILE__: a compiler cache or a
// relative build makes __FILE__ relative, and tests run from their own directories.
inline std::string thisDirectory() {
    return std::string(NRV_SOURCE_ROOT) + "/tests/os";
}

// A self-signed certificate for 127.0.0.1 and localhost, which is its own CA bundle.
inline bool makeCertificate(const std::string& certPath, const std::string& keyPath, const std::string& name) {
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=" + name +
        "' -addext 'subjectAltName=IP:127.0.0.1,DNS:localhost' -keyout '" + keyPath + "' -out '" + certPath +
        "' >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

class TestServer {
public:
    // Plain HTTP, or HTTPS with the given certificate and key. With a record path the requests to
    // /record/<code> are written to that file (see httptestserver.py).
    explicit TestServer(const std::string& cert = "", const std::string& key = "", const std::string& recordPath = "")
        : TestServer(thisDirectory() + "/httptestserver.py", serverArguments(cert, key, recordPath)) {}

    // Another peer script that prints "PORT <n>" once it listens on the loopback.
    TestServer(const std::string& script, const std::vector<std::string>& arguments) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        std::vector<std::string> words{"python3", script};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(&word[0]);
        }
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execvp("python3", argv.data());
            _exit(127);
        }
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        if (out == nullptr) {
            close(fds[0]);
            return;
        }
        char line[64] = {0};
        if (fgets(line, sizeof(line), out) != nullptr) {
            sscanf(line, "PORT %d", &port_);
        }
        fclose(out);
    }
    ~TestServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return port_; }
    bool running() const { return port_ > 0; }
    std::string url(const std::string& path, bool https = false) const {
        return std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    static std::vector<std::string> serverArguments(const std::string& cert, const std::string& key,
                                                    const std::string& recordPath) {
        std::vector<std::string> arguments;
        if (!cert.empty()) {
            arguments.insert(arguments.end(), {"--cert", cert, "--key", key});
        }
        if (!recordPath.empty()) {
            arguments.insert(arguments.end(), {"--record", recordPath});
        }
        return arguments;
    }

    pid_t pid_ = -1;
    int port_ = 0;
};

// One request the server wrote to its record file.
struct RecordedRequest {
    std::string request;  // method, blank, path with query
    std::string body;
    std::string authorization;  // "none" when the header was absent
    std::string cookie;         // "none" when the header was absent
};

inline std::string unescapeRecorded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Every request recorded so far, in arrival order.
inline std::vector<RecordedRequest> recordedRequests(const std::string& recordPath) {
    std::vector<RecordedRequest> out;
    std::ifstream in(recordPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            fields.push_back(unescapeRecorded(line.substr(start, tab - start)));
        }
        fields.push_back(unescapeRecorded(line.substr(start)));
        fields.resize(4);
        out.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return out;
}

// A port on the loopback that nothing listens on (bound, then released).
inline int closedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

}  // namespace nrvtest
