#!/usr/bin/env python3
"""An SMTP server of the tests on 127.0.0.1 that keeps what it receives.

serve: python3 smtp_sink.py serve DIR MODE [CERT KEY [AUTH]]
  MODE "starttls": STARTTLS required, AUTH offered only after it.
  MODE "plain": no STARTTLS, AUTH offered in the clear (a client that sends
  its password here is at fault).
  AUTH "noauth": mail is taken without AUTH (a relay of the local network).
  Prints "PORT <n>" once it listens. Each mail becomes DIR/<n>.eml and
  DIR/<n>.json (envelope); each AUTH attempt a line of DIR/auth.log.
  The one user is "usuario" / "secreto".
read: python3 smtp_sink.py read DIR
  Prints the mails as JSON, read with the email package.
"""
import asyncio
import email
import email.policy
import json
import logging
import os
import ssl
import sys


def serve(folder, mode, cert=None, key=None, auth="auth"):
    from aiosmtpd.smtp import SMTP, AuthResult

    # A client that refuses the certificate is a case of the tests, not news.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)

    count = [0]

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            count[0] += 1
            base = os.path.join(folder, "%03d" % count[0])
            with open(base + ".eml.tmp", "wb") as f:
                f.write(envelope.original_content or envelope.content)
            with open(base + ".json", "w") as f:
                json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                           "tls": session.ssl is not None}, f)
            os.rename(base + ".eml.tmp", base + ".eml")
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, auth_data):
        login = auth_data.login.decode() if auth_data.login else ""
        with open(os.path.join(folder, "auth.log"), "a") as f:
            f.write("%s %s tls=%s\n" % (mechanism, login, session.ssl is not None))
        return AuthResult(success=(login == "usuario" and auth_data.password == b"secreto"), handled=False)

    context = None
    if mode == "starttls":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)

    def factory():
        return SMTP(Handler(), hostname="sink.test", tls_context=context, require_starttls=context is not None,
                    authenticator=authenticator, auth_require_tls=context is not None,
                    auth_required=auth != "noauth")

    async def main():
        loop = asyncio.get_running_loop()
        server = await loop.create_server(factory, "127.0.0.1", 0)
        print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
        await server.serve_forever()

    asyncio.run(main())


def read(folder):
    mails = []
    for name in sorted(n for n in os.listdir(folder) if n.endswith(".eml")):
        base = os.path.join(folder, name[:-4])
        with open(base + ".eml", "rb") as f:
            msg = email.message_from_binary_file(f, policy=email.policy.default)
        with open(base + ".json") as f:
            envelope = json.load(f)
        parts = []
        for part in msg.iter_parts() if msg.is_multipart() else [msg]:
            entry = {"type": part.get_content_type(), "filename": part.get_filename() or ""}
            if part.get_content_maintype() == "text":
                entry["text"] = part.get_content()
            else:
                entry["size"] = len(part.get_content())
            parts.append(entry)
        mails.append({"envelope": envelope, "from": str(msg["From"]), "to": str(msg["To"]),
                      "subject": str(msg["Subject"]), "type": msg.get_content_type(), "parts": parts})
    print(json.dumps(mails))


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(*sys.argv[2:])
    else:
        read(sys.argv[2])
