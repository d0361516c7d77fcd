// A loopback peer that takes every connection and never answers: a configuration server that
// hangs, as a slow or broken one does.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace nrvtest {

class StallingServer {
public:
    StallingServer()
    {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        portNumber = ntohs(address.sin_port);
    }
    ~StallingServer()
    {
        for (int client : clients) {
            close(client);
        }
        if (listener >= 0) {
            close(listener);
        }
    }
    StallingServer(const StallingServer&) = delete;
    StallingServer& operator=(const StallingServer&) = delete;

    int port() const { return portNumber; }

    // Takes the next connection (kept open, never read) within timeout; false when none came.
    bool awaitConnection(std::chrono::milliseconds timeout)
    {
        pollfd entry{listener, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(timeout.count())) != 1) {
            return false;
        }
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            return false;
        }
        clients.push_back(client);
        return true;
    }

private:
    int listener = -1;
    int portNumber = 0;
    std::vector<int> clients;
};

}  // namespace nrvtest
