#!/usr/bin/python3
"""Writes the Arabic letter and ligature tables from the Unicode character database that ships with Python.

Run it without arguments; it rewrites Libraries/engine_ext/localization/Arabic{Letters,Ligatures}.inc.
"""

import pathlib
import re
import unicodedata

OUTPUT = pathlib.Path(__file__).resolve().parents[2] / "Libraries/engine_ext/localization"
FORMS = ("ISOLATED", "INITIAL", "MEDIAL", "FINAL")
FORM_WORDS = re.compile(r" (ISOLATED|INITIAL|MEDIAL|FINAL) FORM$")
TATWEEL, ALEF_MAKSURA, JOINER = 0x640, 0x649, 0x200D

LETTERS = [*range(0x621, 0x63B), *range(0x640, 0x64B), 0x671, 0x677, 0x679, 0x67A, 0x67B, 0x67E, 0x67F, 0x680, 0x683,
           0x684, 0x686, 0x687, 0x688, 0x68C, 0x68D, 0x68E, 0x691, 0x698, 0x6A4, 0x6A6, 0x6A9, 0x6AD, 0x6AF, 0x6B1,
           0x6B3, 0x6BA, 0x6BB, 0x6BE, 0x6C0, 0x6C1, *range(0x6C5, 0x6CA), 0x6CB, 0x6CC, 0x6D0, 0x6D2, 0x6D3, JOINER]

# Ligatures that came with Unicode 14 are in none of the game's fonts.
RECENT = {*range(0xFD40, 0xFD50), 0xFDCF, 0xFDFE, 0xFDFF}
PRESENTATION_FORMS = [code for code in (*range(0xFB50, 0xFE00), *range(0xFE70, 0xFF00)) if code not in RECENT]

PREFIX = "ARABIC LIGATURE "
SENTENCES = [PREFIX + name for name in ("BISMILLAH AR-RAHMAN AR-RAHEEM", "JALLAJALALOUHOU",
                                        "SALLALLAHOU ALAYHE WASALLAM")]
WORDS = [PREFIX + name for name in ("ALLAH", "AKBAR", "ALAYHE", "MOHAMMAD", "RASOUL", "SALAM", "SALLA", "WASALLAM")]
WORDS.append("RIAL SIGN")
# These also get a row for each form, under the character's full name; the last two get no other row.
SHADDA_PAIRS = [PREFIX + "SHADDA WITH " + mark for mark in ("DAMMA", "FATHA", "KASRA", "DAMMATAN", "KASRATAN")]
BISMILLAH = "بسم الله الرحمن الرحيم"  # The one ligature that Unicode does not decompose.


def code_named(name):
    try:
        return ord(unicodedata.lookup(name))
    except KeyError:
        return 0


def letter_forms(letter):
    if letter in (TATWEEL, JOINER):
        return [letter] * 4
    forms = [code_named(f"{unicodedata.name(chr(letter))} {form} FORM") for form in FORMS]
    if letter == ALEF_MAKSURA:
        forms[1:3] = 0xFBE8, 0xFBE9
    return forms


def base_characters(character):
    codes = [part for part in unicodedata.decomposition(character).split() if not part.startswith("<")]
    # Ligatures of marks are decomposed onto a carrier, which is no part of what they stand for.
    return "".join(chr(int(code, 16)) for code in codes).lstrip(" " + chr(TATWEEL)) or BISMILLAH


def ligatures():
    rows = {}
    for code in PRESENTATION_FORMS:
        full_name = unicodedata.name(chr(code), "")
        if not full_name.startswith((PREFIX, "RIAL SIGN")):
            continue
        form = FORM_WORDS.search(full_name)
        name = FORM_WORDS.sub("", full_name)
        names = [] if name in SHADDA_PAIRS[3:] else [name]
        if name in SHADDA_PAIRS:
            names.append(full_name)
        for row in names:
            _, forms = rows.setdefault(row, (base_characters(chr(code)), [0] * 4))
            forms[FORMS.index(form[1]) if form else 0] = code
    leading = SENTENCES + WORDS
    return [(name, *rows[name]) for name in leading + sorted(set(rows) - set(leading))]


def braces(forms):
    return "{" + ", ".join(f"0x{form:04X}" if form else "0" for form in forms) + "}"


def escaped(text):
    return "".join(c if c == " " else f"\\u{ord(c):04X}" for c in text)


def write(name, rows, expected):
    if len(rows) != expected:
        raise SystemExit(f"{name}: {len(rows)} rows, expected {expected}")
    heading = f"// Written by Tools/unicode/arabic_tables.py from Unicode {unicodedata.unidata_version}. Do not edit."
    (OUTPUT / name).write_text("\n".join([heading, *rows, ""]), encoding="ascii")


if __name__ == "__main__":
    write("ArabicLetters.inc", [f"{{0x{c:04X}, {braces(letter_forms(c))}}}," for c in LETTERS], 78)
    write("ArabicLigatures.inc", [f'{{"{n}", U"{escaped(m)}", {braces(f)}}},' for n, m, f in ligatures()], 286)
