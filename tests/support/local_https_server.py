#!/usr/bin/python3
"""A small https server on 127.0.0.1 for the tests, with a certificate made for this run.

    local_https_server.py FOLDER PATH=ANSWER...

Makes a self-signed certificate for 127.0.0.1 in FOLDER (certificate.pem, which a client
trusts as its authority), listens on a free port and then writes it to FOLDER/port. Each
PATH answers as its ANSWER says: "redirect:ADDRESS" (status 302 to ADDRESS) or "text:BODY"
(status 200); any other path gets a 404. It runs until it is ended.
"""

import http.server
import os
import ssl
import subprocess
import sys


def make_certificate(folder):
    key = os.path.join(folder, "key.pem")
    certificate = os.path.join(folder, "certificate.pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
         "-keyout", key, "-out", certificate],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return certificate, key


def main():
    folder = sys.argv[1]
    answers = dict(argument.split("=", 1) for argument in sys.argv[2:])

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            answer = answers.get(self.path, "")
            kind, _, value = answer.partition(":")
            if kind == "redirect":
                self.send_response(302)
                self.send_header("Location", value)
                body = b""
            elif kind == "text":
                self.send_response(200)
                body = value.encode("utf-8")
            else:
                self.send_response(404)
                body = b"Not found"
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *arguments):
            pass

    certificate, key = make_certificate(folder)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)

    # Written whole, then renamed: the test never reads half a number.
    port_file = os.path.join(folder, "port")
    with open(port_file + ".part", "w") as out:
        out.write(str(server.server_address[1]))
    os.rename(port_file + ".part", port_file)

    server.serve_forever()


if __name__ == "__main__":
    main()
