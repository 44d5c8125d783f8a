#!/usr/bin/python3
"""Writes the Norma 43 statement files the import tests read, and beside
each file that is a sound statement its reading by python3-csb43 in strict
mode (<name>.expected), so the tests compare the stored rows with an
independent reader without needing csb43 when they run.

Run once from this folder with Debian's interpreter: /usr/bin/python3
make-fixtures.py. The files are committed; run it again only to change them.
"""

import io
import os

import csb43.csb43 as csb

HERE = os.path.dirname(os.path.abspath(__file__))

# The test bank: IBAN ES91 2100 0418 4502 0005 1332.
BANK, BRANCH, ACCOUNT = "2100", "0418", "0200051332"


def reference(number):
    """A reference 1 with the check digit mode 3 asks for."""
    body = "%011d" % number
    check = sum(int(x) * ((i % 8) + 2) for i, x in enumerate(reversed(body))) % 11 % 10
    return body + str(check)


def cents(amount):
    return "%014d" % round(abs(amount) * 100)


class Block:
    """One account group: its header, movements and concepts, and its end."""

    def __init__(self, start, opening, opening_key="1", account=ACCOUNT, end=None):
        self.account = account
        self.start = start
        self.end = end or start
        self.opening = opening  # unsigned
        self.opening_key = opening_key
        self.lines = []
        self.debits = []
        self.credits = []

    def movement(self, date, value_date, key, amount, common, own, document, concepts=()):
        self.lines.append(
            "22" + "    " + BRANCH + date + value_date + common + own + key + cents(amount) + document
            + reference(len(self.lines) + 1) + "REF2".ljust(16))
        (self.debits if key == "1" else self.credits).append(amount)
        for index, text in enumerate(concepts):
            # csb43 trims each half of a concept: the first is written whole.
            assert len(text) <= 38 or text[37] != " ", text
            self.lines.append("23" + "%02d" % (index + 1) + text.ljust(76))
        return self

    def records(self):
        head = ("11" + BANK + BRANCH + self.account + self.start + self.end + self.opening_key
                + cents(self.opening) + "978" + "3" + "EMPRESA DE PRUEBAS".ljust(26) + "   ")
        # Balances as csb43 keeps them: a debit balance (key 1) is negative.
        balance = (-self.opening if self.opening_key == "1" else self.opening) - sum(self.debits) + sum(self.credits)
        tail = ("33" + BANK + BRANCH + self.account + "%05d" % len(self.debits) + cents(sum(self.debits))
                + "%05d" % len(self.credits) + cents(sum(self.credits)) + ("1" if balance < 0 else "2")
                + cents(balance) + "978" + "    ")
        return [head] + self.lines + [tail]


def statement(*blocks, count=None, extra=()):
    lines = [line for block in blocks for line in block.records()]
    for position, line in extra:
        lines.insert(position, line)
    lines.append("88" + "9" * 18 + "%06d" % (len(lines) if count is None else count) + " " * 54)
    for line in lines:
        assert len(line) == 80, (len(line), line)
    return lines


def reading(lines):
    data = "".join(line + "\r\n" for line in lines).encode("cp1252")
    parsed = csb.File(io.BytesIO(data), strict=True)
    out = []
    for account in parsed.accounts:
        out.append("11|%s|%s|%s|%s|%s" % (account.bankCode, account.branchCode, account.accountNumber,
                                         account.initialDate.isoformat(), account.initialBalance))
        for t in account.transactions:
            concepts = [(item.item1 + item.item2).strip() for item in t.optionalItems]
            out.append("22|%s|%s|%s|%s|%s|%s|%s" % (t.transactionDate.isoformat(), t.valueDate.isoformat(),
                                                   t.amount, t.sharedItem, t.ownItem, "%010d" % int(t.documentNumber),
                                                   " ".join(c for c in concepts if c)))
    return out


def write(name, lines, sound):
    with open(os.path.join(HERE, name + ".n43"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp1252"))
    if sound:
        with open(os.path.join(HERE, name + ".expected"), "w", encoding="utf-8") as f:
            f.write("\n".join(reading(lines)) + "\n")


def ten_movements():
    block = Block("260301", 1000.00, end="260310")
    for day in range(1, 11):
        block.movement("2603%02d" % day, "2603%02d" % day, "1" if day % 2 else "2", 10.25 * day, "02", "015",
                       "%010d" % day)
    return block


def main():
    ten = statement(ten_movements())
    write("ten-movements", ten, True)
    write("ten-movements-bad-count", ten[:-1] + [ten[-1][:20] + "%06d" % (len(ten)) + ten[-1][26:]], False)
    write("first-line-22", ten[1:], False)

    write("opening-zero", statement(Block("260101", 0).movement("260102", "260102", "2", 50, "01", "001",
                                                              "0000000001")), True)

    key2 = Block("260201", 1500.00, opening_key="2")
    key2.movement("260202", "260203", "1", 20.50, "03", "120", "0000000002")
    key2.movement("260204", "260204", "2", 5.00, "04", "999", "0000000003")
    write("key2", statement(key2), True)

    # A first statement whose balance is 1000.00, and a later one opening at
    # 800.00: the regularisation of 200.00.
    write("balance-1000", statement(Block("260401", 1000.00)), True)
    write("opening-800", statement(Block("260410", 800.00).movement("260411", "260411", "1", 30, "02", "015",
                                                                  "0000000004")), True)

    concepts = Block("260501", 100.00)
    concepts.movement("260502", "260502", "1", 12.34, "12", "321", "0000000005",
                      ["  RECIBO LUZ MAYO - CONTRATO 000012345" + "PERIODO 04-05", "FACTURA 55   "])
    concepts.movement("260503", "260503", "2", 1.00, "02", "015", "0000000006")
    write("two-concepts", statement(concepts), True)

    unknown = statement(ten_movements())
    unknown.insert(3, "99" + "LINEA DE UN TIPO DESCONOCIDO".ljust(78))
    unknown[-1] = unknown[-1][:20] + "%06d" % (len(unknown) - 1) + unknown[-1][26:]
    write("unknown-kind", unknown, False)

    first = Block("260601", 10.00).movement("260602", "260602", "2", 1.00, "02", "015", "0000000007")
    second = Block("260601", 20.00, account="0200099999").movement("260603", "260603", "1", 2.00, "02", "015",
                                                                     "0000000008")
    write("several-accounts", statement(first, second), True)

    write("other-account", statement(Block("260701", 5.00, account="0200099999")), True)


if __name__ == "__main__":
    main()
