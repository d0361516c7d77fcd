#!/usr/bin/env python3
"""Loopback HTTP(S) peer for the HTTP client tests.

Prints "PORT <n>" once listening on 127.0.0.1, then serves until killed.
Usage: httptestserver.py [--cert CERT --key KEY] [--record FILE]

With --record every request to /record/<code> is appended to FILE as one line,
"METHOD PATH<tab>BODY<tab>AUTHORIZATION<tab>COOKIE" (backslash, tab and line feed
written as \\, \t and \n), and answered with <code> and the body "recorded".
/say/<code>/<text> answers <code> with the percent-decoded text as its body.
"""
import argparse
import base64
import http.server
import socketserver
import ssl
import sys
import threading
import urllib.parse

RECORD_PATH = None
RECORD_LOCK = threading.Lock()


def escaped(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


BASIC_USER = "user"
BASIC_PASSWORD = "s3cret-pass"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, fmt, *args):
        pass

    def reply(self, code, body=b"", headers=None):
        self.send_response(code)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body:
            self.wfile.write(body)

    def route(self, method):
        body = b""
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            body = self.rfile.read(length)
        parts = self.path.strip("/").split("/")
        head = parts[0]
        if head == "hello":
            self.reply(200, b"hello world")
        elif head == "status":
            code = int(parts[1])
            self.reply(code, ("status %d" % code).encode())
        elif head == "empty":
            self.reply(int(parts[1]))
        elif head == "redirect":
            self.reply(301, b"moved", {"Location": "/hello"})
        elif head == "big":
            self.reply(int(parts[2]) if len(parts) > 2 else 200, b"x" * int(parts[1]))
        elif head == "nul":
            self.reply(200, b"abc\x00def")
        elif head == "cut":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"y" * 1000)
            self.wfile.flush()
            self.close_connection = True
        elif head == "echo":
            lines = [
                "METHOD=" + method,
                "BODY=" + body.decode("latin-1"),
                "AUTH=" + (self.headers.get("Authorization") or "none"),
                "COOKIE=" + (self.headers.get("Cookie") or "none"),
                "UA=" + (self.headers.get("User-Agent") or "none"),
            ]
            self.reply(200, "\n".join(lines).encode("latin-1"))
        elif head == "record":
            line = "\t".join([
                method + " " + self.path,
                escaped(body.decode("latin-1")),
                escaped(self.headers.get("Authorization") or "none"),
                escaped(self.headers.get("Cookie") or "none"),
            ])
            with RECORD_LOCK:
                with open(RECORD_PATH, "a", encoding="latin-1") as out:
                    out.write(line + "\n")
            code = parts[1].split("?")[0] if len(parts) > 1 else ""
            self.reply(int(code) if code else 200, b"recorded")
        elif head == "say":
            text = urllib.parse.unquote("/".join(parts[2:]))
            self.reply(int(parts[1]), text.encode("utf-8"))
        elif head == "setcookie":
            self.reply(200, b"ok", {"Set-Cookie": "session=server-cookie-value"})
        elif head == "basic":
            expected = "Basic " + base64.b64encode(
                (BASIC_USER + ":" + BASIC_PASSWORD).encode()).decode()
            got = self.headers.get("Authorization")
            if got == expected:
                self.reply(200, b"welcome")
            else:
                self.reply(401, b"no-auth" if got is None else b"bad-auth",
                           {"WWW-Authenticate": 'Basic realm="test"'})
        else:
            self.reply(404, b"unknown")

    def do_GET(self):
        self.route("GET")

    def do_POST(self):
        self.route("POST")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--record")
    args = parser.parse_args()
    global RECORD_PATH
    RECORD_PATH = args.record
    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
