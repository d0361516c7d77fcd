#!/usr/bin/env python3
"""The organisation's server for the end-to-end walk: HTTPS on 127.0.0.1, serving one directory
and recording every POST (the progress and log uploads) in a file, each as a line
"POST <path> <length> <content type>" followed by the body's bytes as received and a newline
(uploads.py reads them back).

Prints "PORT <n>" once listening. Usage: e2eserver.py ROOT CERT KEY UPLOADS
"""
import functools
import http.server
import ssl
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    uploads = None

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        kind = (self.headers.get("Content-Type") or "-").replace(" ", "")
        with open(Handler.uploads, "ab") as f:
            f.write(f"POST {self.path} {len(body)} {kind}\n".encode() + body + b"\n")
        reply = b"OK"
        self.send_response(200)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)


def main():
    root, cert, key, uploads = sys.argv[1:5]
    Handler.uploads = uploads
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
