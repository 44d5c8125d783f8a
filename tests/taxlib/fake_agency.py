#!/usr/bin/env python3
"""A stand-in for the tax agency's and the EU's SOAP services, for tests.

HTTPS on 127.0.0.1 only (the port is chosen by the system and printed as
"PORT <n>"), a client certificate required unless --no-client-cert, replies
taken in order from a JSON script (the last one repeats), and every request
recorded in --record as NNN.request.xml (as received), NNN.body.xml (the SOAP
body's element as a document of its own) and NNN.json (path, headers, the
client certificate's common name).

A reply is {"status": 200, "body": "<xml>"} with an optional "hang": seconds
to wait before answering.
"""

import argparse
import http.server
import json
import os
import ssl
import sys
import time
import xml.etree.ElementTree as ET

SOAP_ENV = "http://schemas.xmlsoap.org/soap/envelope/"
# Lets an expired client certificate through, as an agency that decides by
# itself would (X509_V_FLAG_NO_CHECK_TIME).
NO_CHECK_TIME = 0x200000


def body_element(raw):
    try:
        root = ET.fromstring(raw)
    except ET.ParseError:
        return None
    body = root.find("{%s}Body" % SOAP_ENV)
    if body is None or len(body) == 0:
        return None
    return ET.tostring(body[0], encoding="unicode")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--client-ca")
    parser.add_argument("--no-client-cert", action="store_true")
    parser.add_argument("--accept-expired", action="store_true")
    parser.add_argument("--script", required=True)
    parser.add_argument("--record", required=True)
    args = parser.parse_args()

    with open(args.script, encoding="utf-8") as f:
        replies = json.load(f)
    os.makedirs(args.record, exist_ok=True)
    state = {"count": 0}

    class Handler(http.server.BaseHTTPRequestHandler):

        def log_message(self, *a):
            pass

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            raw = self.rfile.read(length)
            index = state["count"]
            state["count"] += 1
            stem = os.path.join(args.record, "%03d" % (index + 1))
            with open(stem + ".request.xml", "wb") as f:
                f.write(raw)
            body = body_element(raw)
            if body is not None:
                with open(stem + ".body.xml", "w", encoding="utf-8") as f:
                    f.write(body)
            common_name = ""
            peer = self.connection.getpeercert()
            for rdn in (peer or {}).get("subject", ()):
                for key, value in rdn:
                    if key == "commonName":
                        common_name = value
            with open(stem + ".json", "w", encoding="utf-8") as f:
                json.dump({"path": self.path,
                           "soapAction": self.headers.get("SOAPAction"),
                           "contentType": self.headers.get("Content-Type"),
                           "clientCertificate": common_name}, f)
            reply = replies[min(index, len(replies) - 1)]
            if reply.get("hang"):
                time.sleep(reply["hang"])
            data = reply.get("body", "").encode("utf-8")
            self.send_response(reply.get("status", 200))
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    if args.no_client_cert:
        context.verify_mode = ssl.CERT_NONE
    else:
        context.verify_mode = ssl.CERT_REQUIRED
        context.load_verify_locations(args.client_ca)
        if args.accept_expired:
            context.verify_flags |= NO_CHECK_TIME

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
