#!/usr/bin/env python3
"""A stand-in for the tax agency's and the EU's SOAP services, for tests.

HTTPS on 127.0.0.1 only (the port is chosen by the system and printed as
"PORT <n>"), a client certificate required unless --no-client-cert, replies
taken in order from a JSON script (the last one repeats), and every request
recorded in --record as NNN.request.xml (as received), NNN.body.xml (the SOAP
body's element as a document of its own) and NNN.json (path, headers, the
client certificate's common name).

A reply is {"status": 200, "body": "<xml>"} with an optional "hang": seconds
to wait before answering, or, for the issued- and received-invoice sends
and cancellations, {"respuesta": {...}}: the answer is built from the
request's records (see build_answer), for the invoice books, the cash
collections and the payments and collections of invoices. The body element of every answer goes
to NNN.answer.xml.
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


SII = ("https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/"
       "aplicaciones/es/aeat/ssii/fact/ws/")
NS_INFO = SII + "SuministroInformacion.xsd"
NS_LR = SII + "SuministroLR.xsd"
NS_R = SII + "RespuestaSuministro.xsd"

# Request root -> (answer root, record element).
ANSWERS = {
    "SuministroLRFacturasEmitidas": ("RespuestaLRFacturasEmitidas", "RegistroLRFacturasEmitidas"),
    "BajaLRFacturasEmitidas": ("RespuestaLRBajaFacturasEmitidas", "RegistroLRBajaExpedidas"),
    "SuministroLRFacturasRecibidas": ("RespuestaLRFacturasRecibidas", "RegistroLRFacturasRecibidas"),
    "BajaLRFacturasRecibidas": ("RespuestaLRBajaFacturasRecibidas", "RegistroLRBajaRecibidas"),
    "SuministroLRCobrosMetalico": ("RespuestaLRCobrosMetalico", "RegistroLRCobrosMetalico"),
    "BajaLRCobrosMetalico": ("RespuestaLRBajaCobrosMetalico", "RegistroLRBajaCobrosMetalico"),
    "SuministroLRPagosRecibidas": ("RespuestaLRPagosRecibidas", "RegistroLRPagos"),
    "SuministroLRCobrosEmitidas": ("RespuestaLRCobrosEmitidas", "RegistroLRCobros"),
}
# Cash-collection lines answer by period and counterpart, not by invoice.
METALICO = {"SuministroLRCobrosMetalico", "BajaLRCobrosMetalico"}


def build_answer(raw, scenario):
    """The agency's answer to a send or a cancellation of invoices.

    scenario: "lineas": per record, in request order, {"estado": "Correcto" |
    "AceptadoConErrores" | "Incorrecto", "codigo": n, "descripcion": text}
    (default Correcto); "omitir": record indexes left unanswered; "extra":
    further lines {"nif", "num", "fecha"} (cash: {"nif"}) that match no
    record; a line's "nif" (cash) replaces the counterpart's NIF, so an answer
    can differ in letter case; "csv" and
    "timestamp" of the submission (null leaves them out); "estadoEnvio"
    (default: from the lines).
    """
    ET.register_namespace("env", SOAP_ENV)
    ET.register_namespace("sii", NS_INFO)
    ET.register_namespace("siiR", NS_R)
    root = ET.fromstring(raw).find("{%s}Body" % SOAP_ENV)[0]
    local = root.tag.split("}")[1]
    answer_name, record_name = ANSWERS[local]
    records = root.findall("{%s}%s" % (NS_LR, record_name))
    lineas = scenario.get("lineas", [])
    omitir = set(scenario.get("omitir", []))
    answer = ET.Element("{%s}%s" % (NS_R, answer_name))
    csv = scenario.get("csv", "A-CSV-DEL-ENVIO-0001")
    if csv is not None:
        ET.SubElement(answer, "{%s}CSV" % NS_R).text = csv
    stamp = scenario.get("timestamp", "17-12-2026 10:11:12")
    if stamp is not None:
        datos = ET.SubElement(answer, "{%s}DatosPresentacion" % NS_R)
        ET.SubElement(datos, "{%s}NIFPresentador" % NS_INFO).text = "B12345678"
        ET.SubElement(datos, "{%s}TimestampPresentacion" % NS_INFO).text = stamp
    cabecera = ET.SubElement(answer, "{%s}Cabecera" % NS_R)
    for child in root.find("{%s}Cabecera" % NS_INFO):
        cabecera.append(child)
    estado_envio = ET.SubElement(answer, "{%s}EstadoEnvio" % NS_R)
    estados = []

    metalico = local in METALICO

    def line(id_factura, spec, periodo=None):
        item = ET.SubElement(answer, "{%s}RespuestaLinea" % NS_R)
        if metalico:
            period = ET.SubElement(item, "{%s}PeriodoLiquidacion" % NS_R)
            for child in periodo if periodo is not None else []:
                ET.SubElement(period, "{%s}%s" % (NS_R, child.tag.split("}")[1])).text = child.text
            ident = ET.SubElement(item, "{%s}Contraparte" % NS_R)
        else:
            ident = ET.SubElement(item, "{%s}IDFactura" % NS_R)
        for child in id_factura:
            ident.append(child)
        if metalico and "nif" in spec:
            nif = ident.find("{%s}NIF" % NS_INFO)
            if nif is not None:
                nif.text = spec["nif"]
        estado = spec.get("estado", "Correcto")
        estados.append(estado)
        ET.SubElement(item, "{%s}EstadoRegistro" % NS_R).text = estado
        if "codigo" in spec:
            ET.SubElement(item, "{%s}CodigoErrorRegistro" % NS_R).text = str(spec["codigo"])
        if "descripcion" in spec:
            ET.SubElement(item, "{%s}DescripcionErrorRegistro" % NS_R).text = spec["descripcion"]

    for index, record in enumerate(records):
        if index in omitir:
            continue
        spec = lineas[index] if index < len(lineas) else {}
        if metalico:
            line(list(record.find("{%s}Contraparte" % NS_LR)), spec,
                 record.find("{%s}PeriodoLiquidacion" % NS_INFO))
        else:
            line(list(record.find("{%s}IDFactura" % NS_LR)), spec)
    for extra in scenario.get("extra", []):
        if metalico:
            nombre = ET.Element("{%s}NombreRazon" % NS_INFO)
            nombre.text = extra.get("nombre", "OTRO")
            nif = ET.Element("{%s}NIF" % NS_INFO)
            nif.text = extra["nif"]
            period = ET.Element("p")
            ET.SubElement(period, "{%s}Ejercicio" % NS_INFO).text = "2026"
            ET.SubElement(period, "{%s}Periodo" % NS_INFO).text = "0A"
            line([nombre, nif], {k: v for k, v in extra.items() if k != "nif"}, period)
            continue
        emisor = ET.Element("{%s}IDEmisorFactura" % NS_INFO)
        if "nombre" in extra:
            ET.SubElement(emisor, "{%s}NombreRazon" % NS_INFO).text = extra["nombre"]
        ET.SubElement(emisor, "{%s}NIF" % NS_INFO).text = extra["nif"]
        num = ET.Element("{%s}NumSerieFacturaEmisor" % NS_INFO)
        num.text = extra["num"]
        fecha = ET.Element("{%s}FechaExpedicionFacturaEmisor" % NS_INFO)
        fecha.text = extra["fecha"]
        line([emisor, num, fecha], extra)
    if "estadoEnvio" in scenario:
        estado_envio.text = scenario["estadoEnvio"]
    elif all(e == "Correcto" for e in estados):
        estado_envio.text = "Correcto"
    elif all(e == "Incorrecto" for e in estados):
        estado_envio.text = "Incorrecto"
    else:
        estado_envio.text = "ParcialmenteCorrecto"
    envelope = ET.Element("{%s}Envelope" % SOAP_ENV)
    ET.SubElement(envelope, "{%s}Body" % SOAP_ENV).append(answer)
    return '<?xml version="1.0" encoding="UTF-8"?>' + ET.tostring(envelope, encoding="unicode")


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
            text = reply.get("body", "")
            if "respuesta" in reply:
                text = build_answer(raw, reply["respuesta"])
            answer = body_element(text.encode("utf-8"))
            if answer is not None:
                with open(stem + ".answer.xml", "w", encoding="utf-8") as f:
                    f.write(answer)
            data = text.encode("utf-8")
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
