#!/usr/bin/env python3
"""A CardDAV server for tests that misbehaves on demand.

It serves one user (alice, password given) with one address book at
/alice/book/ on 127.0.0.1, and the same on a second origin (127.0.0.2, and
another port on 127.0.0.1) so a test can see whether anything went there.
--fault names the misbehaviour. Every request is written to --log as one
JSON line: origin, method, path, whether it carried the password, its
If-Match / If-None-Match. The ports go to --ports as "main other-host
other-port" once every listener is up.
"""

import argparse
import base64
import json
import os
import socket
import socketserver
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ARGS = None
LOG_LOCK = threading.Lock()
CARDS = {}  # path -> (etag, body)
CARDS_LOCK = threading.Lock()
PORTS = {}

DAV_HEAD = ('<?xml version="1.0" encoding="utf-8"?>'
            '<d:multistatus xmlns:d="DAV:" xmlns:card="urn:ietf:params:xml:ns:carddav">')


def prop_response(href, props):
    return ('<d:response><d:href>%s</d:href><d:propstat><d:prop>%s</d:prop>'
            '<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>' % (href, props))


def book_response(href, name):
    return prop_response(href, '<d:resourcetype><d:collection/><card:addressbook/></d:resourcetype>'
                               '<d:displayname>%s</d:displayname>'
                               '<d:current-user-privilege-set><d:privilege><d:all/></d:privilege>'
                               '</d:current-user-privilege-set>' % name)


def other_origin(kind):
    if kind == "host":
        return "http://127.0.0.2:%d" % PORTS["other-host"]
    return "http://127.0.0.1:%d" % PORTS["other-port"]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def origin(self):
        return "%s:%d" % self.server.server_address[:2]

    def is_main(self):
        return self.server.server_address[1] == PORTS["main"] and self.server.server_address[0] == "127.0.0.1"

    def record(self, body):
        auth = self.headers.get("Authorization", "")
        password = False
        if auth.startswith("Basic "):
            try:
                password = ARGS.password in base64.b64decode(auth[6:]).decode("utf-8", "replace")
            except ValueError:
                password = False
        entry = {
            "origin": self.origin(),
            "main": self.is_main(),
            "method": self.command,
            "path": self.path,
            "password": password,
            "if_match": self.headers.get("If-Match"),
            "if_none_match": self.headers.get("If-None-Match"),
            "size": len(body),
        }
        with LOG_LOCK:
            with open(ARGS.log, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        return self.rfile.read(length) if length else b""

    def send(self, status, body=b"", headers=(), reason=None):
        if isinstance(body, str):
            body = body.encode("utf-8")
        if reason is None:
            self.send_response(status)
        else:
            self.send_response_only(status, reason)
            self.send_header("Date", self.date_time_string())
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def raw(self, data):
        self.wfile.write(data)
        self.wfile.flush()

    def hold(self):
        # Never answers; the client has to give up or be stopped.
        time.sleep(3600)

    def authorised(self):
        auth = self.headers.get("Authorization", "")
        expected = "Basic " + base64.b64encode(("alice:" + ARGS.password).encode()).decode()
        if ARGS.fault == "auth-loop" or auth != expected:
            self.send(401, "", [("WWW-Authenticate", 'Basic realm="fake"')])
            return False
        return True

    def do_HEAD(self):
        self.handle_request()

    def do_PUT(self):
        self.handle_request()

    def do_PROPFIND(self):
        self.handle_request()

    def do_GET(self):
        self.handle_request()

    def handle_request(self):
        body = self.read_body()
        self.record(body)
        if not self.authorised():
            return
        fault = ARGS.fault
        if self.command == "PROPFIND":
            self.propfind(body, fault)
        elif self.command == "PUT":
            self.put(body, fault)
        elif self.command == "HEAD" and ARGS.fault == "conflict-always":
            self.send_response(200)
            self.send_header("ETag", '"%f"' % time.time())
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.command == "HEAD":
            with CARDS_LOCK:
                card = CARDS.get(self.path)
            if card:
                self.send_response(200)
                self.send_header("ETag", card[0])
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send(404)
        else:
            self.send(405)

    def propfind(self, body, fault):
        depth = self.headers.get("Depth", "0")
        path = self.path
        slow = fault in ("trickle", "short-body", "endless-headers", "silence")
        if slow and path in ("/", "/.well-known/carddav"):
            self.misbehave(fault)
            return
        if path in ("/", "/.well-known/carddav"):
            if fault.startswith("redirect-other-") and path == "/.well-known/carddav":
                kind = fault.rsplit("-", 1)[1]
                self.send(301, "", [("Location", other_origin(kind) + "/principals/alice/")])
                return
            principal = "/principals/alice/"
            if fault == "principal-other-host":
                principal = other_origin("host") + principal
            self.multistatus(prop_response(path, "<d:current-user-principal><d:href>%s</d:href>"
                                                 "</d:current-user-principal>" % principal))
            return
        if path.startswith("/principals/"):
            if fault == "entities":
                self.entities()
                return
            if fault == "million-homes":
                self.million_homes()
                return
            home = "/alice/"
            if fault == "home-other-port":
                home = other_origin("port") + home
            self.multistatus(prop_response(path, "<card:addressbook-home-set><d:href>%s</d:href>"
                                                 "</card:addressbook-home-set>" % home))
            return
        if path == "/alice/" and depth == "1":
            if fault == "endless-listing":
                self.endless_listing()
                return
            if fault.startswith("books-"):
                self.many_books(int(fault[6:]))
                return
            book = "/alice/book/"
            name = "Book"
            if fault == "book-other-origin":
                book = other_origin("host") + book
            if fault == "control-chars":
                # XML carries no C0 control but ESC's eight-bit twins and
                # the bidirectional overrides.
                name = "Bo&#x9b;2J&#x9d;0;x&#x7f;ok\u202e"
            self.multistatus(prop_response("/alice/", "<d:resourcetype><d:collection/></d:resourcetype>") +
                             book_response(book, name))
            return
        if path.startswith("/alice/book"):
            self.multistatus(prop_response(path, "<d:resourcetype><d:collection/><card:addressbook/>"
                                                 "</d:resourcetype>"))
            return
        self.send(404)

    def multistatus(self, responses):
        self.send(207, DAV_HEAD + responses + "</d:multistatus>", [("Content-Type", "application/xml")])

    def chunked_head(self, status, reason):
        self.raw(("HTTP/1.1 %d %s\r\nContent-Type: application/xml\r\n"
                  "Transfer-Encoding: chunked\r\n\r\n" % (status, reason)).encode())

    def chunk(self, data):
        self.raw(b"%x\r\n%s\r\n" % (len(data), data))

    def endless_listing(self):
        self.chunked_head(207, "Multi-Status")
        self.chunk(DAV_HEAD.encode())
        block = (book_response("/alice/b/", "x") * 200).encode()
        try:
            while True:
                self.chunk(block)
        except OSError:
            pass

    def entities(self):
        # An entity that doubles ten times over: a few hundred bytes meant
        # to grow past memory when expanded.
        entities = '<!ENTITY a0 "lol">' + "".join(
            '<!ENTITY a%d "&a%d;&a%d;&a%d;&a%d;&a%d;&a%d;&a%d;&a%d;&a%d;&a%d;">' % ((i,) + (i - 1,) * 10)
            for i in range(1, 10))
        self.send(207, '<?xml version="1.0"?><!DOCTYPE d:multistatus [%s]>'
                       '<d:multistatus xmlns:d="DAV:" xmlns:card="urn:ietf:params:xml:ns:carddav">'
                       % entities + prop_response(self.path, "<card:addressbook-home-set><d:href>/alice/&a9;</d:href>"
                                                             "</card:addressbook-home-set>") + "</d:multistatus>",
                  [("Content-Type", "application/xml")])

    def million_homes(self):
        self.chunked_head(207, "Multi-Status")
        self.chunk((DAV_HEAD + "<d:response><d:href>/principals/alice/</d:href><d:propstat><d:prop>"
                    "<card:addressbook-home-set>").encode())
        block = "".join("<d:href>/h%d/</d:href>" % i for i in range(10000)).encode()
        for _ in range(100):
            self.chunk(block)
        self.chunk(b"</card:addressbook-home-set></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                   b"</d:propstat></d:response></d:multistatus>")
        self.raw(b"0\r\n\r\n")

    def many_books(self, count):
        self.chunked_head(207, "Multi-Status")
        self.chunk((DAV_HEAD + prop_response("/alice/", "<d:resourcetype><d:collection/></d:resourcetype>"))
                   .encode())
        for start in range(0, count, 1000):
            self.chunk("".join(book_response("/alice/b%d/" % i, "Book %d" % i)
                               for i in range(start, min(count, start + 1000))).encode())
        self.chunk(b"</d:multistatus>")
        self.raw(b"0\r\n\r\n")

    def misbehave(self, fault):
        try:
            if fault == "trickle":
                self.raw(b"HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\n"
                         b"Content-Length: 100000\r\n\r\n")
                while True:
                    self.raw(b" ")
                    time.sleep(0.3)
            elif fault == "short-body":
                self.raw(b"HTTP/1.1 207 Multi-Status\r\nContent-Length: 5000\r\n\r\n<?xml")
                self.hold()
            elif fault == "endless-headers":
                self.raw(b"HTTP/1.1 207 Multi-Status\r\n")
                number = 0
                while True:
                    self.raw(b"X-Header-%d: %s\r\n" % (number, b"v" * 50))
                    number += 1
                    time.sleep(0.05)
            elif fault == "silence":
                self.hold()
        except OSError:
            pass

    def put(self, body, fault):
        if fault in ("hold-puts",):
            self.hold()
            return
        if fault == "busy-forever":
            self.send(503, "", [("Retry-After", "1")])
            return
        if fault == "put-207":
            self.send(207, DAV_HEAD + "<d:response><d:href>%s</d:href>"
                                      "<d:status>HTTP/1.1 507 Insufficient Storage</d:status></d:response>"
                                      "</d:multistatus>" % self.path, [("Content-Type", "application/xml")])
            return
        if fault == "put-302":
            self.send(302, "", [("Location", "/elsewhere/")])
            return
        if fault == "put-200-no-etag":
            self.send(200)
            return
        if fault == "control-chars":
            self.send(403, "", reason="For\x1b]0;owned\x07bidden\x1b[31m")
            return
        if fault == "endless-put-body":
            self.raw(b"HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\n\r\n")
            block = b"x" * 65536
            try:
                while True:
                    self.chunk(block)
            except OSError:
                pass
            return
        if fault == "close-puts":
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        with CARDS_LOCK:
            existing = CARDS.get(self.path)
            # Changed by someone else between every read and write.
            if fault == "conflict-always":
                self.send(412)
                return
            if existing and self.headers.get("If-None-Match") == "*":
                self.send(412)
                return
            etag = '"%d"' % (len(CARDS) + 1)
            CARDS[self.path] = (etag, body)
        self.send(204 if existing else 201, "", [("ETag", etag)])


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve(host):
    server = Server((host, 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--fault", default="none")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--log", required=True)
    parser.add_argument("--ports", required=True)
    parser.add_argument("--preload", type=int, default=0, help="cards already in the book, c1.vcf ...")
    ARGS = parser.parse_args()
    main_server = serve("127.0.0.1")
    PORTS["main"] = main_server.server_address[1]
    PORTS["other-host"] = serve("127.0.0.2").server_address[1]
    PORTS["other-port"] = serve("127.0.0.1").server_address[1]
    with open(ARGS.ports + ".part", "w") as out:
        out.write("%d %d %d\n" % (PORTS["main"], PORTS["other-host"], PORTS["other-port"]))
    os.rename(ARGS.ports + ".part", ARGS.ports)
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    socketserver.TCPServer.allow_reuse_address = True
    main()
