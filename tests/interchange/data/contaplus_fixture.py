#!/usr/bin/python3
"""Writes one small Conta Plus company twice: as its fixed-width text exports
(XSUBCTA.TXT, XDIARIO.TXT, windows-1252, CR LF) and as its dBase tables
(SUBCTA.DBF, DIARIO.DBF, code page 850), for the test that imports both and
expects the same rows.

Usage: /usr/bin/python3 contaplus_fixture.py OUTPUT_FOLDER

The tables are written with Debian's python3-dbf (apt-get install python3-dbf),
which lives in the system Python; the generated files are committed, so the
tests do not need it. Only the columns both forms carry are filled: a dBase
sub-account has no VAT kind, country, fax or e-mail, a dBase journal row no
VAT-book party data.
"""
import datetime
import os
import sys

import dbf

# Sub-accounts: code, title, NIF, address, town, province, post code.
ACCOUNTS = [
    ("4300001", "Cliente Año Nuevo", "B12345674", "Calle Mayor 1", "Lugo", "Lugo", "27001"),
    ("4000001", "Proveedor Peña", "A87654321", "Rúa Nova 2", "Vigo", "Pontevedra", "36201"),
    ("7000001", "Ventas de mercaderías", "", "", "", "", ""),
    ("6000001", "Compras de mercaderías", "", "", "", "", ""),
    ("4770001", "H.P. IVA repercutido", "", "", "", "", ""),
    ("4720001", "H.P. IVA soportado", "", "", "", "", ""),
    ("5720001", "Banco", "", "", "", "", ""),
]

# Journal lines: entry, date, account, counterpart, concept, invoice number,
# VAT %, equivalence surcharge %, document, project, department, series,
# debit, credit, base.
JOURNAL = [
    # A sale at two rates, their output VAT a run of two VAT lines (the first
    # with the equivalence surcharge, booked after the run).
    (1, "20240115", "4300001", "", "Factura F1", 0, 0, 0, "F1", "TALLER", "", "", 181.20, 0, 0),
    (1, "20240115", "7000001", "", "Factura F1", 0, 0, 0, "F1", "TALLER", "", "", 0, 150.00, 0),
    (1, "20240115", "4770001", "4300001", "Factura F1", 0, 21, 5.2, "F1", "", "", "", 0, 21.00, 100.00),
    (1, "20240115", "4770001", "4300001", "Factura F1", 0, 10, 0, "F1", "", "", "", 0, 5.00, 50.00),
    (1, "20240115", "4770001", "", "Recargo F1", 0, 0, 0, "F1", "", "", "", 0, 5.20, 0),
    # A purchase: input VAT on the debit side, the supplier credited; the
    # document is the invoice number alone.
    (2, "20240120", "6000001", "", "Compra R7", 7, 0, 0, "", "", "ADM", "", 50.00, 0, 0),
    (2, "20240120", "4720001", "4000001", "Compra R7", 7, 21, 0, "", "", "ADM", "", 10.50, 0, 50.00),
    (2, "20240120", "4000001", "", "Compra R7", 7, 0, 0, "", "", "ADM", "", 0, 60.50, 0),
    # The customer pays part of the sale.
    (3, "20240215", "5720001", "", "Cobro F1", 0, 0, 0, "F1", "", "", "", 100.00, 0, 0),
    (3, "20240215", "4300001", "", "Cobro F1", 0, 0, 0, "F1", "", "", "", 0, 100.00, 0),
    # A received-book credit of series "S" (amounts kept positive).
    (4, "20240301", "4720001", "4000001", "Abono S", 0, 21, 0, "AB1", "", "", "S", 0, 2.10, 10.00),
    (4, "20240301", "4000001", "", "Abono S", 0, 0, 0, "AB1", "", "", "S", 12.10, 0, 0),
    (4, "20240301", "6000001", "", "Abono S", 0, 0, 0, "AB1", "", "", "S", 0, 10.00, 0),
]


def fixed(width, fields):
    """A fixed-width line: each (1-based position, width, text) in place."""
    line = [" "] * width
    for position, size, text in fields:
        text = text[:size].ljust(size)
        line[position - 1:position - 1 + size] = list(text)
    return "".join(line)


def amount(value, size=16):
    return ("%.2f" % value).rjust(size) if value else ""


def write_text(folder):
    with open(os.path.join(folder, "XSUBCTA.TXT"), "wb") as f:
        for code, title, nif, address, town, province, post in ACCOUNTS:
            line = fixed(385, [(1, 12, code), (13, 40, title), (53, 15, nif), (68, 35, address),
                               (103, 25, town), (128, 20, province), (148, 5, post)])
            f.write(line.encode("cp1252") + b"\r\n")
    with open(os.path.join(folder, "XDIARIO.TXT"), "wb") as f:
        for (entry, date, account, contra, concept, invoice, vat, surcharge, document, project,
             department, series, debit, credit, base) in JOURNAL:
            line = fixed(927, [
                (1, 6, str(entry).rjust(6)), (7, 8, date), (15, 12, account), (27, 12, contra),
                (55, 25, concept), (96, 8, str(invoice).rjust(8) if invoice else ""),
                (120, 5, amount(vat, 5)), (125, 5, amount(surcharge, 5)), (130, 10, document),
                (140, 3, department), (143, 6, project), (212, 1, series),
                (239, 16, amount(debit)), (255, 16, amount(credit)), (271, 16, amount(base))])
            f.write(line.encode("cp1252") + b"\r\n")
        # Conta Plus ends its exports with an end-of-file character.
        f.write(b"\x1a")


def write_tables(folder):
    accounts = dbf.Table(
        os.path.join(folder, "SUBCTA.DBF"),
        "COD C(12); TITULO C(40); NIF C(15); DOMICILIO C(35); POBLACION C(25); PROVINCIA C(20); CODPOSTAL C(5)",
        codepage="cp850", dbf_type="db3")
    accounts.open(dbf.READ_WRITE)
    for row in ACCOUNTS:
        accounts.append(row)
    accounts.close()
    journal = dbf.Table(
        os.path.join(folder, "DIARIO.DBF"),
        "ASIEN N(6,0); FECHA D; SUBCTA C(12); CONTRA C(12); CONCEPTO C(25); FACTURA N(8,0); IVA N(5,2); "
        "RECEQUIV N(5,2); DOCUMENTO C(10); SERIE C(1); EURODEBE N(16,2); EUROHABER N(16,2); BASEEURO N(16,2); "
        "PROYECTO C(6); DEPARTA C(3)",
        codepage="cp850", dbf_type="db3")
    journal.open(dbf.READ_WRITE)
    for (entry, date, account, contra, concept, invoice, vat, surcharge, document, project,
         department, series, debit, credit, base) in JOURNAL:
        day = datetime.date(int(date[0:4]), int(date[4:6]), int(date[6:8]))
        journal.append((entry, day, account, contra, concept, invoice, vat, surcharge, document, series,
                        debit, credit, base, project, department))
    journal.close()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: contaplus_fixture.py OUTPUT_FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_text(folder)
    write_tables(folder)


if __name__ == "__main__":
    main()
