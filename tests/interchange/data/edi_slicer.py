#!/usr/bin/env python3
"""Reads the EDI files of the send test field by field, by positions of its own.

    edi_slicer.py check FOLDER   every file of FOLDER sliced and compared with the records below
    edi_slicer.py make FOLDER    the golden files written from the records below

The layouts here are written apart from the program's tables: a field the program puts one column off,
or a format it writes differently, shows as a field that differs. Files are windows-1252, one record a
line ended by CR LF, no signature.
"""
import sys
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path

# (name, first column, length, kind[, decimals]); kinds: X text, N signed number, Z zero-filled, Z6
# zero-filled to 6 then blanks, I left-aligned integer, D date (day 0 when missing), DB date or blanks,
# U unit of measure, B filler. A name that appears twice is the same value written twice.
LAYOUTS = {
    "CABFAC.TXT": [
        ("NumFactura", 1, 15, "X"), ("EAN_PuntoOperacional", 16, 17, "X"),
        ("EAN_PuntoOperacional", 33, 17, "X"), ("EAN_PuntoOperacional", 50, 17, "X"),
        ("EAN_Comprador", 67, 17, "X"), ("Departamento", 84, 13, "X"), ("EAN_Receptor", 97, 17, "X"),
        ("EAN_Facturado", 114, 17, "X"), ("EAN_Facturado", 131, 17, "X"), ("SuReferencia", 148, 17, "X"),
        ("Fecha", 165, 12, "D"), ("TipoDocumento", 177, 3, "X"), ("Calificador", 180, 3, "X"),
        ("ClienteNombre", 183, 70, "X"), ("ClienteDireccion", 253, 35, "X"), ("ClientePoblacion", 288, 35, "X"),
        ("ClienteCPostal", 323, 5, "X"), ("ClienteNIF", 328, 17, "X"), ("CodigoAbono", 345, 3, "X"),
        ("NumAlbaran", 348, 17, "X"), ("Libre365", 365, 17, "X"), ("FacturaAbonada", 382, 17, "X"),
        ("FormaPago", 399, 3, "X"), ("Moneda", 402, 3, "X"), ("Bruto", 405, 15, "N", 3), ("Neto", 420, 15, "N", 3),
        ("Cargo", 435, 15, "N", 3), ("ProntoPago", 450, 15, "N", 3),
    ] + [
        field
        for n, start in enumerate(range(465, 711, 41), 1)
        for field in (
            (f"Base{n}", start, 15, "N", 3), (f"Impuesto{n}", start + 15, 3, "X"),
            (f"Porc{n}", start + 18, 8, "N", 3), (f"Cuota{n}", start + 26, 15, "N", 3),
        )
    ] + [
        ("TotalBases", 711, 15, "N", 3), ("TotalCuotas", 726, 15, "N", 3), ("Total", 741, 15, "N", 3),
        ("Vto1", 756, 8, "DB"), ("ImporteVto1", 764, 15, "N", 3), ("Vto2", 779, 8, "DB"),
        ("ImporteVto2", 787, 15, "N", 3), ("Vto3", 802, 8, "DB"), ("ImporteVto3", 810, 15, "N", 3),
        ("Cero825", 825, 15, "N", 3), ("IndicadorCargo", 840, 3, "X"), ("SecuenciaCargo", 843, 2, "Z"),
        ("CodigoCargo", 845, 3, "X"), ("PorcCargo", 848, 8, "N", 3), ("ImporteCargo", 856, 15, "N", 3),
        ("", 871, 124, "B"), ("ProveedorNombre", 995, 70, "X"), ("ProveedorDireccion", 1065, 35, "X"),
        ("ProveedorPoblacion", 1100, 35, "X"), ("ProveedorCPostal", 1135, 5, "X"), ("ProveedorNIF", 1140, 17, "X"),
        ("ProveedorRegistro", 1157, 70, "X"), ("Libre1227", 1227, 17, "X"), ("Libre1244", 1244, 17, "X"),
        ("Libre1261", 1261, 17, "X"), ("EAN_Central", 1278, 17, "X"), ("Fecha", 1295, 12, "D"),
        ("", 1307, 139, "B"), ("SuCodigo", 1446, 25, "X"), ("", 1471, 483, "B"),
    ],
    "LINFAC.TXT": [
        ("NumFactura", 1, 15, "X"), ("Linea", 16, 5, "Z"), ("EAN", 21, 17, "X"), ("CodigoCliente", 38, 35, "X"),
        ("Producto", 73, 35, "X"), ("Libre108", 108, 2, "X"), ("", 110, 14, "B"), ("Descripcion", 124, 70, "X"),
        ("CantAFacturar", 194, 15, "N", 3), ("Cantidad", 209, 10, "N", 0), ("Unidad", 219, 3, "U"),
        ("Precio", 222, 15, "N", 3), ("PrecioNeto", 237, 15, "N", 3), ("Impuesto", 252, 3, "X"),
        ("IVA", 255, 8, "N", 3), ("CuotaIVA", 263, 15, "N", 3), ("", 278, 52, "B"),
    ] + [
        field
        for n, start in ((1, 330), (2, 361), (3, 392), ("Q", 423))
        for field in (
            (f"Ind{n}", start, 3, "X"), ("", start + 3, 2, "B"), (f"Cod{n}", start + 5, 3, "X"),
            (f"Dto{n}", start + 8, 8, "N", 3), (f"ImpDto{n}", start + 16, 15, "N", 3),
        )
    ] + [
        ("Gratis", 454, 15, "N", 3), ("Importe", 469, 15, "N", 3), ("IPV", 484, 15, "N", 3),
        ("SuReferencia", 499, 17, "X"), ("NumAlbaran", 516, 17, "X"), ("Serie", 533, 35, "X"), ("", 568, 102, "B"),
    ],
    "CABALB.TXT": [
        ("Mensaje", 1, 10, "Z"), ("Expedicion", 11, 35, "Z6"), ("Tipo", 46, 3, "X"), ("Funcion", 49, 3, "X"),
        ("FechaMensaje", 52, 12, "D"), ("EntregaAprox", 64, 12, "DB"), ("EntregaSolicitada", 76, 12, "DB"),
        ("", 88, 27, "B"), ("NumAlbaran", 115, 35, "X"), ("FechaAlbaran", 150, 12, "D"),
        ("SuReferencia", 162, 35, "X"), ("FechaPedido", 197, 12, "DB"), ("", 209, 47, "B"),
        ("Emisor", 256, 17, "X"), ("Destino", 273, 17, "X"), ("Emisor", 290, 17, "X"), ("Pide", 307, 17, "X"),
        ("Departamento", 324, 17, "X"), ("Recibe", 341, 17, "X"), ("", 358, 167, "B"),
        ("CantidadTotal", 525, 15, "N", 3), ("Expide", 540, 3, "X"), ("", 543, 1939, "B"),
    ],
    "LINALB.TXT": [
        ("Mensaje", 1, 10, "Z"), ("Embalaje", 11, 10, "Z"), ("Linea", 21, 10, "Z"), ("EAN", 31, 35, "X"),
        ("", 66, 2, "B"), ("Producto", 68, 35, "X"), ("CodigoCliente", 103, 35, "X"), ("", 138, 35, "B"),
        ("EANUnidad", 173, 35, "X"), ("Descripcion", 208, 70, "X"), ("TipoUnidad", 278, 3, "X"),
        ("Cantidad", 281, 15, "N", 3), ("Cero296", 296, 15, "N", 3), ("", 311, 15, "B"),
        ("PorEnvase", 326, 15, "N", 3), ("Unidad", 341, 3, "U"), ("", 344, 607, "B"), ("Caducidad", 951, 12, "DB"),
        ("Serie", 963, 35, "X"), ("", 998, 843, "B"),
    ],
    "EMBALB.TXT": [
        ("Mensaje", 1, 10, "Z"), ("Embalaje", 11, 10, "Z"), ("EmbalajeI", 21, 12, "I"), ("Padre", 33, 12, "I"),
        ("Cantidad", 45, 12, "Z"), ("Fijo", 57, 3, "X"), ("TipoCodigo", 60, 3, "X"), ("", 63, 3, "B"),
        ("TipoEmbalaje", 66, 3, "X"), ("", 69, 237, "B"), ("EAN", 306, 35, "X"), ("", 341, 175, "B"),
        ("TipoInterior", 516, 3, "X"), ("CantidadInterior", 519, 15, "Z"), ("", 534, 54, "B"),
    ],
    "CABREL.TXT": [
        ("Mensaje", 1, 10, "Z"), ("Relacion", 11, 35, "Z6"), ("TipoMensaje", 46, 6, "X"), ("Fecha", 52, 12, "D"),
        ("Desde", 64, 12, "D"), ("Hasta", 76, 12, "D"), ("Punto", 88, 17, "X"), ("Central", 105, 17, "X"),
        ("Libre122", 122, 17, "X"), ("Punto", 139, 17, "X"), ("Punto", 156, 17, "X"), ("Libre173", 173, 17, "X"),
        ("Moneda", 190, 3, "X"), ("Vto", 193, 12, "DB"), ("", 205, 124, "B"), ("FormaPago", 329, 3, "X"),
        ("Total", 332, 18, "N", 3), ("Descuentos", 350, 18, "N", 3), ("Impuestos", 368, 18, "N", 3),
        ("Total", 386, 18, "N", 3),
    ],
    "LINREL.TXT": [
        ("Mensaje", 1, 10, "Z"), ("Linea", 11, 10, "Z"), ("NumFactura", 21, 17, "X"), ("Tipo", 38, 3, "X"),
        ("Fecha", 41, 12, "D"), ("Vto", 53, 12, "DB"), ("Punto", 65, 17, "X"), ("Facturado", 82, 17, "X"),
        ("Libre99", 99, 17, "X"), ("Libre116", 116, 17, "X"), ("Receptor", 133, 17, "X"),
        ("Comprador", 150, 17, "X"), ("", 167, 26, "B"), ("Total", 193, 18, "N", 3), ("", 211, 118, "B"),
    ],
}
WIDTHS = {"CABFAC.TXT": 1953, "LINFAC.TXT": 669, "CABALB.TXT": 2481, "LINALB.TXT": 1840, "EMBALB.TXT": 587,
          "CABREL.TXT": 403, "LINREL.TXT": 328}

POINT, BUYER, RECEIVER, INVOICEE, CENTRAL = ("8400000000017", "8400000000024", "8400000000031",
                                             "8400000000048", "8400000000055")

# The records EDIFilesTest fills, as the partner should read them. Fields left out hold their kind's
# empty value (blanks; zero for N and Z; day 0 for D).
RECORDS = {
    "CABFAC.TXT": [
        dict(NumFactura="F-2024-0001", EAN_PuntoOperacional=POINT, EAN_Comprador=BUYER, Departamento="D01",
             EAN_Receptor=RECEIVER, EAN_Facturado=INVOICEE, SuReferencia="PED-77", Fecha="20240315",
             TipoDocumento="380", ClienteNombre="PEÑA HERMANOS S.L.", ClienteDireccion="C/ Mayor 1 Bajo",
             ClientePoblacion="Logroño", ClienteCPostal="26001", ClienteNIF="B26000001", NumAlbaran="A-0123",
             FormaPago="42", Moneda="EUR", Bruto="110", Neto="100", Base1="100", Impuesto1="VAT", Porc1="21",
             Cuota1="21", TotalBases="100", TotalCuotas="21", Total="121", Vto1="20240415", ImporteVto1="121",
             ProveedorNombre="TALVO PRUEBAS S.A.", ProveedorDireccion="Av. Industria 5", ProveedorPoblacion="Haro",
             ProveedorCPostal="26200", ProveedorNIF="A26999999", ProveedorRegistro="R.M. La Rioja T 1 F 2",
             EAN_Central=CENTRAL, SuCodigo="PROV-9"),
        dict(NumFactura="F-2024-0002", EAN_PuntoOperacional=POINT, EAN_Comprador=BUYER, EAN_Receptor=CENTRAL,
             EAN_Facturado=INVOICEE, Fecha="20240320", TipoDocumento="381", Calificador="5", CodigoAbono="1A",
             FacturaAbonada="F-2024-0001", ClienteNombre="PEÑA HERMANOS S.L.", Moneda="EUR", Bruto="-50.5",
             Neto="-50.5", Cargo="-2.5", Base1="-50.5", Impuesto1="VAT", Porc1="21", Cuota1="-10.61",
             TotalBases="-50.5", TotalCuotas="-10.61", Total="-63.61", IndicadorCargo="C", SecuenciaCargo=1,
             CodigoCargo="FI", PorcCargo="2.5", ImporteCargo="-2.5", EAN_Central=CENTRAL),
    ],
    "LINFAC.TXT": [
        dict(NumFactura="F-2024-0001", Linea=1, EAN="8412345678905", CodigoCliente="CLI-1", Producto="P1",
             Descripcion="Aceite de oliva virgen extra, garrafa de cinco litros, categoría super",
             CantAFacturar="10", Cantidad="12", Unidad="LTR", Precio="12.5", PrecioNeto="10", Impuesto="VAT",
             IVA="21", CuotaIVA="21", Ind1="A", Cod1="TD", Dto1="10", ImpDto1="12.5", Ind2="A", Cod2="TD",
             Dto2="5", ImpDto2="5.63", IndQ="A", CodQ="TD", DtoQ="2", ImpDtoQ="2.14", Gratis="2", Importe="100",
             IPV="0.25", SuReferencia="PED-77", NumAlbaran="A-0123", Serie="LOTE-Ñ1"),
        dict(NumFactura="F-2024-0002", Linea=2, EAN="8412345678912", Producto="P2", Descripcion="Vinagre",
             CantAFacturar="-5", Cantidad="-5", Precio="10.1", PrecioNeto="10.1", Impuesto="VAT", IVA="21",
             CuotaIVA="-10.61", Ind3="A", Cod3="TD", Dto3="3", ImpDto3="-1.52", Importe="-50.5"),
    ],
    "CABALB.TXT": [
        dict(Mensaje=1, Expedicion=123, Tipo="351", Funcion="9", FechaMensaje="20240316",
             EntregaAprox="20240318", NumAlbaran="A-0123", FechaAlbaran="20240315", SuReferencia="PED-77",
             FechaPedido="20240310", Emisor=POINT, Destino=CENTRAL, Pide=BUYER, Departamento="D01",
             Recibe=RECEIVER, CantidadTotal="24", Expide="X7"),
        dict(Mensaje=2, Expedicion=1234567, Tipo="351", Funcion="9", FechaMensaje="20240316",
             NumAlbaran="A-1234567", FechaAlbaran="20240316", Emisor=POINT, Destino=CENTRAL, Pide=BUYER,
             Recibe=RECEIVER, CantidadTotal="5.5", Expide="X7"),
    ],
    "LINALB.TXT": [
        dict(Mensaje=1, Embalaje=3, Linea=1, EAN="8412345678905", Producto="P1", CodigoCliente="CLI-1",
             EANUnidad="18412345678902", Descripcion="Aceite de oliva 5 l", TipoUnidad="CU", Cantidad="24",
             PorEnvase="12", Unidad="KGM", Caducidad="20250131", Serie="LOTE-Ñ1"),
        dict(Mensaje=2, Embalaje=2, Linea=2, EAN="8412345678912", Producto="P2", Descripcion="Vinagre de Jerez",
             TipoUnidad="CU", Cantidad="5.5", PorEnvase="1"),
    ],
    "EMBALB.TXT": [
        dict(Mensaje=1, Embalaje=1, EmbalajeI=1, Cantidad=1, Fijo="000", TipoEmbalaje="201", CantidadInterior=None),
        dict(Mensaje=1, Embalaje=2, EmbalajeI=2, Padre=1, Cantidad=1, Fijo="000", TipoCodigo="52",
             TipoEmbalaje="201", EAN="384000000000000017", TipoInterior="CT", CantidadInterior=2),
        dict(Mensaje=1, Embalaje=3, EmbalajeI=3, Padre=2, Cantidad=1, Fijo="000", TipoCodigo="50",
             TipoEmbalaje="CT", EAN="8400000000109", CantidadInterior=None),
        dict(Mensaje=2, Embalaje=1, EmbalajeI=1, Cantidad=1, Fijo="000", TipoEmbalaje="CT", CantidadInterior=None),
        dict(Mensaje=2, Embalaje=2, EmbalajeI=2, Padre=1, Cantidad=1, Fijo="000", TipoCodigo="50",
             TipoEmbalaje="CS", EAN="8400000000116", CantidadInterior=None),
    ],
    "CABREL.TXT": [
        dict(Mensaje=1, Relacion=45, TipoMensaje="RELFAC", Fecha="20240331", Desde="20240301", Hasta="20240331",
             Punto=POINT, Central=CENTRAL, Moneda="EUR", Vto="20240430", FormaPago="42", Total="119.5",
             Descuentos="10", Impuestos="20.74"),
    ],
    "LINREL.TXT": [
        dict(Mensaje=1, Linea=1, NumFactura="F-2024-0001", Tipo="380", Fecha="20240315", Vto="20240430",
             Punto=POINT, Facturado=INVOICEE, Receptor=RECEIVER, Comprador=BUYER, Total="121"),
        dict(Mensaje=1, Linea=2, NumFactura="F-2024-0003", Tipo="380", Fecha="20240320", Vto="20240430",
             Punto=POINT, Facturado=INVOICEE, Receptor=RECEIVER, Comprador=BUYER, Total="-0.5"),
        dict(Mensaje=1, Linea=3, NumFactura="F-2024-0004", Tipo="381", Fecha="20240321", Vto="20240430",
             Punto=POINT, Facturado=INVOICEE, Receptor=RECEIVER, Comprador=BUYER, Total="-1"),
    ],
}


def render(kind, length, decimals, value, missing):
    """The text a field must hold."""
    if kind == "B" or (value is None and not missing):
        return " " * length
    if kind in ("X", "U"):
        text = "" if missing else value
        assert len(text) <= length, (value, length)
        return text.ljust(length)
    if kind == "N":
        number = Decimal(0 if missing else value).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
        digits = str(abs(number.scaleb(decimals).to_integral_value()))
        return ("-" if number < 0 else "+") + digits.rjust(length - 1, "0")
    if kind == "Z":
        return str(0 if missing else value).rjust(length, "0")
    if kind == "Z6":
        return str(0 if missing else value).rjust(6, "0").ljust(length)
    if kind == "I":
        return " " * length if missing else str(value).ljust(length)
    if kind == "D":
        return ("18991230" if missing else value).ljust(length)
    if kind == "DB":
        return " " * length if missing else value.ljust(length)
    raise ValueError(kind)


def expected_line(name, record):
    known = {field[0] for field in LAYOUTS[name]}
    assert set(record) <= known, sorted(set(record) - known)
    line = ""
    for field in LAYOUTS[name]:
        field_name, start, length, kind = field[:4]
        assert start == len(line) + 1, (name, field_name, start)
        decimals = field[4] if len(field) > 4 else 0
        line += render(kind, length, decimals, record.get(field_name), field_name not in record)
    assert len(line) == WIDTHS[name], (name, len(line))
    return line


def check(folder):
    problems = []
    for name, records in RECORDS.items():
        data = (Path(folder) / name).read_bytes()
        if data.startswith(b"\xef\xbb\xbf"):
            problems.append(f"{name}: starts with a signature")
        if not data.endswith(b"\r\n"):
            problems.append(f"{name}: the last record has no CR LF")
        lines = data.split(b"\r\n")[:-1]
        if any(b"\r" in line or b"\n" in line for line in lines):
            problems.append(f"{name}: a line break other than CR LF")
        if len(lines) != len(records):
            problems.append(f"{name}: {len(lines)} records, {len(records)} expected")
        for number, (raw, record) in enumerate(zip(lines, records), 1):
            line = raw.decode("cp1252")
            if len(line) != WIDTHS[name]:
                problems.append(f"{name} record {number}: {len(line)} characters")
            expected = expected_line(name, record)
            for field in LAYOUTS[name]:
                field_name, start, length = field[:3]
                got, want = line[start - 1:start - 1 + length], expected[start - 1:start - 1 + length]
                if got != want:
                    problems.append(f"{name} record {number} {field_name or 'filler'} at {start}: {got!r} != {want!r}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


def make(folder):
    for name, records in RECORDS.items():
        data = b"".join(expected_line(name, record).encode("cp1252") + b"\r\n" for record in records)
        (Path(folder) / name).write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit({"check": check, "make": make}[sys.argv[1]](sys.argv[2]))
