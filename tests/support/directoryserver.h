// python3's http.server on 127.0.0.1 and a free port, serving one directory, for tests whose peer
// is a plain web server. Files under "/status/CODE/" are answered with that status: with their
// whole body, but none for 204 and 304, and a redirect names "/elsewhere/" as the place to go.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nrvtest {

// Runs the server as a child process for the lifetime of the object. The constructor returns once
// the child has announced its port or has ended; a port of 0 means that it did not start.
class DirectoryServer {
public:
    explicit DirectoryServer(const std::string& root)
    {
        // With -c, the first argument after the script is sys.argv[1], here the root. A file has
        // to exist under root/status/404/ to be sent with its body and status 404, because only a
        // 200 is replaced.
        static const char* const kScript = R"(
import functools, http.server, re, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def chosen(self):
        found = re.match(r'/status/([0-9]+)/', self.path)
        return int(found.group(1)) if found else None
    def do_GET(self):
        if self.chosen() in (204, 304):
            self.send_response(self.chosen())
            self.end_headers()
        else:
            super().do_GET()
    def send_response(self, code, message=None):
        if code == 200 and self.chosen() is not None:
            code = self.chosen()
        super().send_response(code, message)
        if code in (301, 302, 303, 307, 308):
            self.send_header('Location', '/elsewhere/network_config.xml')
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=sys.argv[1]))
print('Serving HTTP on 127.0.0.1 port %d' % server.server_address[1], flush=True)
server.serve_forever()
)";
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        pid = fork();
        // The child sends its standard output into the pipe. If python3 cannot be started, _exit
        // ends it without running the parent's exit handlers or flushing its copied buffers.
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            FILE* quiet = std::freopen("/dev/null", "w", stderr);
            (void)quiet;
            close(out[0]);
            close(out[1]);
            execlp("python3", "python3", "-u", "-c", kScript, root.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent must drop its write end, or fgets would wait forever when the child ends
        // without printing.
        close(out[1]);
        FILE* banner = fdopen(out[0], "r");
        char line[512];
        if (banner != nullptr && std::fgets(line, sizeof line, banner) != nullptr) {
            const char* at = std::strstr(line, " port ");
            if (at != nullptr) {
                port = std::atoi(at + 6);
            }
        }
        if (banner != nullptr) {
            std::fclose(banner);
        }
    }
    ~DirectoryServer()
    {
        // After a failed pipe or fork the pid is still -1, and kill(-1) would signal every process
        // the user may signal. Waiting afterwards leaves no zombie.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    DirectoryServer(const DirectoryServer&) = delete;
    DirectoryServer& operator=(const DirectoryServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    pid_t pid = -1;
    int port = 0;
};

}  // namespace nrvtest
