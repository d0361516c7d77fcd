#!/usr/bin/env python3
"""Loopback HTTPS enrolment server for the client-certificate tests.

Signs the certificate request it receives with a throw-away CA (the openssl tool) and answers
in the enrolment reply form. Prints "PORT <n>" once listening on 127.0.0.1, then serves until
killed. Every request body is written to RECORD (the last one wins).

Usage: enrolmentserver.py --cert CERT --key KEY --ca CA --ca-key CAKEY --work DIR --record RECORD

The first piece of the path chooses the answer:
  /sign         certificate, identity, thumbprint and chain
  /nochain      the same without the chain
  /noidentity   without the identity
  /capital      "<Response>" in place of "<response>"
  /attribute    the certificate element carries an attribute
  /otherkey     a valid reply for a certificate of another key
  /error        "ERROR ..." with status 200
  /status/N     status N with a short body
  /empty/N      status N and no body
  /basic        demands Basic credentials "user" / "s3cret-pass", then signs
"""
import argparse
import base64
import http.server
import os
import socketserver
import ssl
import subprocess
import sys
import tempfile
import urllib.parse

ARGS = None
BASIC = "Basic " + base64.b64encode(b"user:s3cret-pass").decode()


def openssl(*arguments, stdin=None):
    return subprocess.run(["openssl"] + list(arguments), input=stdin, capture_output=True, check=True).stdout


def sign(csr_pem):
    with tempfile.TemporaryDirectory(dir=ARGS.work) as work:
        csr = os.path.join(work, "req.pem")
        with open(csr, "wb") as out:
            out.write(csr_pem)
        return openssl("x509", "-req", "-in", csr, "-CA", ARGS.ca, "-CAkey", ARGS.ca_key, "-set_serial",
                       str(int.from_bytes(os.urandom(8), "big")), "-days", "2", "-sha256")


def other_key_certificate():
    with tempfile.TemporaryDirectory(dir=ARGS.work) as work:
        key = os.path.join(work, "other.key")
        csr = openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-subj", "/CN=other")
        return sign(csr)


def thumbprint(certificate):
    line = openssl("x509", "-noout", "-fingerprint", "-sha1", stdin=certificate).decode()
    return line.strip().split("=", 1)[1].replace(":", " ")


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

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        with open(ARGS.record, "wb") as out:
            out.write(body)
        parts = self.path.strip("/").split("/")
        head = parts[0]
        if head == "status":
            self.reply(int(parts[1]), b"server says no")
            return
        if head == "empty":
            self.reply(int(parts[1]))
            return
        if head == "error":
            self.reply(200, b"ERROR: the enrolment id is unknown & was refused")
            return
        if head == "basic" and self.headers.get("Authorization") != BASIC:
            self.reply(401, b"credentials needed", {"WWW-Authenticate": 'Basic realm="enrol"'})
            return
        fields = urllib.parse.parse_qs(body.decode("latin-1"), keep_blank_values=True)
        csr = (fields.get("csr") or [""])[0].encode("latin-1")
        try:
            certificate = other_key_certificate() if head == "otherkey" else sign(csr)
        except subprocess.CalledProcessError:
            self.reply(400, b"bad request")
            return
        with open(ARGS.ca, "rb") as ca:
            chain = ca.read()
        text = certificate.decode()
        open_tag = '<certificate type="pem">' if head == "attribute" else "<certificate>"
        response = "<response>" + open_tag + text + "</certificate>"
        if head != "noidentity":
            response += "<identity>device-7f3a@example.test</identity>"
        response += "<thumbprint>" + thumbprint(certificate) + "</thumbprint>"
        if head != "nochain":
            response += "<chain>" + chain.decode() + "</chain>"
        response += "</response>"
        if head == "capital":
            response = "<Response>" + response[len("<response>"):]
        self.reply(200, response.encode())


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("--cert", "--key", "--ca", "--ca-key", "--work", "--record"):
        parser.add_argument(name, required=True)
    ARGS = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(ARGS.cert, ARGS.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
