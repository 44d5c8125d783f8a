#!/usr/bin/env python3
"""Writes the countries start-up file from Debian's iso-codes: one line per
country, its ISO 3166-1 numeric code, its Spanish name and its two-letter
code (the country's CodigoFiscal, which bank and tax files carry),
tab-separated, in the Windows code page the program reads start-up files in."""
import gettext
import json
import sys

ISO_JSON = "/usr/share/iso-codes/json/iso_3166-1.json"
NAME_LENGTH = 60  # Paises.Descripcion


def main(output):
    with open(ISO_JSON, encoding="utf-8") as f:
        countries = json.load(f)["3166-1"]
    spanish = gettext.translation("iso_3166-1", localedir="/usr/share/locale", languages=["es"])
    lines = []
    for c in sorted(countries, key=lambda c: c["numeric"]):
        name = spanish.gettext(c["name"])[:NAME_LENGTH]
        lines.append(c["numeric"] + "\t" + name + "\t" + c["alpha_2"] + "\r\n")
    with open(output, "wb") as f:
        f.write("".join(lines).encode("cp1252", errors="replace"))


if __name__ == "__main__":
    main(sys.argv[1])
