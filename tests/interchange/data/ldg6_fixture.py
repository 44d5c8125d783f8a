#!/usr/bin/env python3
"""Writes an export file of the previous accounting edition for the import tests.

Usage: ldg6_fixture.py OUTPUT [--bad-line-40] [--no-file-numbers]

Fields are placed at their 1-based positions; amounts are in cents with a sign
character ("+" or "-"), short dates "ddmmyy", long dates "yyyymmdd"; the texts
the old program wrote in its DOS code page go out in cp850 (so "Ñ" is 0xA5).
"""
import sys


class Record:
    def __init__(self, kind):
        self.data = bytearray(b" " * 520)
        self.data[0:2] = kind.encode("ascii")
        self.end = 2

    def put(self, position, text, length=None, oem=False):
        raw = text.encode("cp850" if oem else "cp1252")
        if length is not None:
            raw = raw[:length].ljust(length, b" ")
        start = position - 1
        self.data[start:start + len(raw)] = raw
        self.end = max(self.end, start + len(raw))
        return self

    def amount(self, position, length, sign_position, cents):
        self.put(position, "%0*d" % (length, abs(cents)))
        self.put(sign_position, "-" if cents < 0 else "+")
        return self

    def bytes(self):
        return bytes(self.data[: self.end])


def company():
    r = Record("IP")
    r.put(43, "EMPRESA IMPORTADA", 31)
    r.put(74, "Empresa Importada, S.L.", 35)
    r.put(109, "Calle Mayor 1", 35)
    r.put(144, "08001", 5)
    r.put(149, "Barcelona", 25)
    r.put(174, "934000000", 12)
    r.put(202, "5")
    r.put(203, "S")
    r.put(214, "21")
    r.put(217, "05")
    r.put(220, "10")
    r.put(223, "01")
    r.put(282, "b-12345674", 12)
    return r


def account(code, title, trade="", long_title="", nif_type="", long_nif="", short_nif=""):
    r = Record("IC")
    r.put(3, code, 10)
    r.put(13, title, 30, oem=True)
    r.put(43, trade, 30, oem=True)
    r.put(73, "Responsable", 30, oem=True)
    r.put(133, "Madrid", 20, oem=True)
    r.put(153, "28001", 5, oem=True)
    r.put(194, short_nif, 12, oem=True)
    if long_title:
        r.put(221, long_title, 120)
    if nif_type:
        r.put(341, nif_type)
    if long_nif:
        r.put(342, long_nif, 20)
    return r


def bank_account(code, ccc):
    return Record("DG").put(3, code, 10).put(15, ccc, 20)


def centre(code, kind, name, slots=None):
    r = Record("CC").put(3, code, 3).put(6, kind).put(7, name, 30, oem=True)
    for slot in range(1, 101):
        r.put(37 + 3 * (slot - 1), "%03d" % (slots or {}).get(slot, 0))
    return r


def asset(series, code, name, bought, years, serial, location):
    r = Record("AM").put(3, series).put(4, "%05d" % code).put(9, name, 30, oem=True)
    r.amount(39, 13, 52, 1200000)
    r.put(53, bought)
    r.amount(61, 13, 74, 120000)
    r.amount(75, 4, 79, 1000)
    r.put(80, "%02d" % years).put(82, "L").put(83, "M")
    r.put(84, "21300001", 10).put(94, "000").put(97, "28130001", 10).put(107, "001")
    r.put(110, "68100001", 10).put(120, "002").put(123, "003").put(126, "20231231")
    r.amount(134, 13, 147, 900000)
    r.put(148, "00000000")
    r.amount(156, 13, 169, 0)
    r.put(170, serial, 33, oem=True).put(203, location, 15, oem=True)
    return r


def entry(date, opening=False):
    return Record("CA").put(3, date).put(29, "S" if opening else "N")


def entry_line(account_code, side, cents, concept, document="", centre_code="000", value_date="      "):
    r = Record("LA").put(3, account_code, 10).put(15, concept[20:35], 15, oem=True)
    r.put(30, document, 8, oem=True).put(38, side).amount(39, 9, 48, cents)
    r.put(49, centre_code).put(52, concept[:20], 20, oem=True).put(72, value_date)
    return r


def invoice(received, date, number, account_code, kind, description="", name="", nif=""):
    r = Record("CR").put(3, "S" if received else "N").put(4, account_code[:8], 8)
    r.put(12, name, 30).put(54, "FAC-%d" % number if number else "FAC-X", 8, oem=True)
    r.put(62, date).put(68, "B").put(69, kind).put(93, "%06d" % number)
    r.put(100, account_code, 10).put(110, description, 200).put(472, nif, 20).put(492, "ES")
    r.amount(494, 9, 503, 12100)
    return r


def vat_line(base, rate, quota):
    return Record("LR").amount(3, 9, 12, base).put(13, "%04d" % rate).amount(17, 9, 26, quota)


def document(receivable, doc, account_code, date):
    return Record("CE").put(3, "C" if receivable else "P").put(4, doc, 8, oem=True).put(13, account_code, 8) \
        .put(23, date)


def effect(due, cents, kind, comment, bank="01"):
    r = Record("LE").put(3, due).amount(9, 9, 18, cents).put(19, kind).put(21, "N").put(22, bank)
    r.put(24, comment, 30, oem=True).put(56, "00").put(58, "000").put(73, "000000").put(79, "000000")
    r.amount(85, 9, 94, 0).put(106, "000")
    return r


def records(bad_line_40, file_numbers):
    out = [
        company(),
        account("430", "CLIENTES IMPORTADOS"),
        account("4000", "PROVEEDORES IMPORTADOS"),
        account("43000001", "CLIENTE ESPAÑA", trade="COMERCIAL ESPAÑA", short_nif="B11111111"),
        account("40000002", "PROVEEDOR NUEVO", long_title="PROVEEDOR NUEVO CON UN TITULO LARGO", nif_type="2",
                long_nif="FR12345678901"),
        account("70000001", "VENTAS"),
        account("47700001", "IVA REPERCUTIDO"),
        bank_account("43000001", "21000418450200051331"),
        bank_account("430", "99999999999999999999"),
        centre("001", "D", "TALLER"),
        centre("002", "D", "OFICINA"),
        centre("003", "D", "TIENDA"),
        centre("900", "I", "GENERALES", {1: 60, 3: 40}),
        Record("EF").put(3, "01").put(5, "RECIBO", 30, oem=True),
        Record("BA").put(3, "01").put(5, "BANCO UNO", 30, oem=True).put(144, "57200001", 10)
        .put(154, "21000418450200051331", 20),
        asset("A", 1, "NAVE", "20200101", 10, "SN-0001", "PLANTA BAJA"),
        asset("B", 2, "FURGONETA", "20200315", 5, "MATRICULA 1234-ÑBC", "GARAJE"),
        entry("010124", opening=True),
        entry_line("43000001", "D", 50000, "SALDO INICIAL"),
        entry_line("70000001", "H", 50000, "SALDO INICIAL"),
        entry("150324"),
        entry_line("43000001", "D", 12100, "FACTURA DE VENTA NUMERO UNO", document="F-1"),
        entry_line("47700001", "H", 2100, "IVA FACTURA", document="F-1", value_date="150324"),
        invoice(False, "150324", 0, "43000001", "G", description="VENTA DE MERCADERIAS"),
        vat_line(5000, 2100, 1050),
        vat_line(5000, 1000, 500),
        vat_line(-500, 0, 0),
        entry("200324"),
        entry_line("40000002", "H", 24200, "COMPRA INTRACOMUNITARIA", document="R-7", centre_code="002"),
        entry_line("99999999", "D", 24200, "CUENTA QUE NO EXISTE", document="R-7"),
        invoice(True, "200324", 7 if file_numbers else 0, "40000002", "C", nif="FR12345678901"),
        vat_line(20000, 2100, 4200),
        document(True, "F-1", "43000001", "150324"),
        effect("150424", 6050, "01", "PRIMER PLAZO ESPAÑA"),
        effect("150524", 6050, "96", "SEGUNDO PLAZO"),
        document(False, "R-7", "40000002", "200324"),
        effect("200424", 24200, "97", "PAGO PROVEEDOR", bank="77"),
        entry("300624"),
        entry_line("43000001", "D", 1000, "VARIOS"),
        entry("310224" if bad_line_40 else "300624"),
        entry_line("70000001", "H", 1000, "VARIOS"),
        Record("ZZ").put(3, "REGISTRO DESCONOCIDO"),
    ]
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    bad = "--bad-line-40" in sys.argv[2:]
    file_numbers = "--no-file-numbers" not in sys.argv[2:]
    with open(sys.argv[1], "wb") as f:
        for r in records(bad, file_numbers):
            f.write(r.bytes() + b"\r\n")


if __name__ == "__main__":
    main()
