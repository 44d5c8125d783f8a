#!/usr/bin/env python3
"""A stand-in for the ylos shop's order-state SOAP service, for tests.

HTTPS on 127.0.0.1 only (the port is chosen by the system and printed as
"PORT <n>"), each request served on a thread of its own, and every request
recorded in --record as NNN.request.xml (as received) and NNN.json (path,
headers, the operation and its arguments as texts).

The script (--script) is a JSON list whose first object gives the reply of
each operation by its name ("login", "call", "endSession"); an operation the
script does not name answers an empty return value. A reply is {"return":
text} (an rpc answer), {"fault": text}, or {"body": text} sent as it
stands; with "status" (default 200) and "hang": seconds to wait first.
"""

import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"
NS = "urn:WSDL_API_Ylos"


def envelope(inner):
    return ('<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="%s"'
            ' xmlns:xsd="http://www.w3.org/2001/XMLSchema"'
            ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><SOAP-ENV:Body>%s'
            '</SOAP-ENV:Body></SOAP-ENV:Envelope>' % (SOAP_ENV, inner))


def answer_text(operation, reply):
    if "return" in reply:
        return envelope('<ns1:%sResponse xmlns:ns1="%s"><return xsi:type="xsd:string">%s</return>'
                        '</ns1:%sResponse>' % (operation, NS, escape(reply["return"]), operation))
    if "fault" in reply:
        return envelope('<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>%s'
                        '</faultstring></SOAP-ENV:Fault>' % escape(reply["fault"]))
    return reply.get("body", "")


def read_call(raw):
    """The operation and its arguments, or (None, {}) when the request is not one."""
    try:
        root = ET.fromstring(raw)
    except ET.ParseError:
        return None, {}
    body = root.find("{%s}Body" % SOAP_ENV)
    if body is None or len(body) == 0:
        return None, {}
    call = body[0]
    operation = call.tag.split("}")[1] if "}" in call.tag else call.tag
    return operation, {child.tag: child.text or "" for child in call}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--record", required=True)
    # Accepted for the shared fixture; the shop asks for no client certificate.
    parser.add_argument("--no-client-cert", action="store_true")
    parser.add_argument("--client-ca")
    parser.add_argument("--accept-expired", action="store_true")
    args = parser.parse_args()

    with open(args.script, encoding="utf-8") as f:
        replies = json.load(f)[0]
    os.makedirs(args.record, exist_ok=True)
    lock = threading.Lock()
    state = {"count": 0}

    class Handler(http.server.BaseHTTPRequestHandler):

        def log_message(self, *a):
            pass

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            raw = self.rfile.read(length)
            operation, arguments = read_call(raw)
            with lock:
                state["count"] += 1
                stem = os.path.join(args.record, "%03d" % state["count"])
            with open(stem + ".request.xml", "wb") as f:
                f.write(raw)
            # The record is complete once its .json is there.
            with open(stem + ".tmp", "w", encoding="utf-8") as f:
                json.dump({"path": self.path,
                           "soapAction": self.headers.get("SOAPAction"),
                           "contentType": self.headers.get("Content-Type"),
                           "operation": operation,
                           "arguments": arguments}, f)
            os.replace(stem + ".tmp", stem + ".json")
            reply = replies.get(operation, {"return": ""})
            if reply.get("hang"):
                time.sleep(reply["hang"])
            data = answer_text(operation, reply).encode("utf-8")
            try:
                self.send_response(reply.get("status", 200))
                self.send_header("Content-Type", "text/xml; charset=utf-8")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass  # the client gave up waiting

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
