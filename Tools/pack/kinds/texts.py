"""texts/*.csv, merged by id into "text.csv" for code, and by English text into "VuzLocalization.plist" for scenes."""

import csv
import io
import plistlib
import unicodedata
from typing import NamedTuple

from .. import tables, templates
from ..errors import ContentError, claim

_LANGUAGE_CODES = {
    **{"English": "en", "Chinese": "zh", "Arabic": "ar", "French": "fr", "Italian": "it", "German": "de"},
    **{"Spanish": "es", "Russian": "ru", "Korean": "ko", "Japanese": "ja", "Portuguese": "pt", "Turkish": "tr"},
    **{"Thai": "th", "Hindi": "hi", "Malay": "ms", "Indonesian": "id", "Vietnamese": "vi", "Filipino": "tl"},
}
_JOINED_ARABIC = [chr(code) for code in range(0xFE80, 0xFEFD)]


class Texts(NamedTuple):
    characters: set  # What the fonts must hold, the joined forms of Arabic letters included.
    translations: dict  # English text to language code to text.
    by_id: dict  # Id to language to text.


def with_joined_forms(used):
    """The characters, and the joined forms of Arabic letters that shaping may make of them."""
    used = set(used)
    return used | {form for form in _JOINED_ARABIC if used.issuperset(unicodedata.normalize("NFKC", form))}


def _characters(texts):
    return with_joined_forms(character for row in texts.values() for text in row.values() for character in text)


def _translations(texts):
    """Of rows with the same English text, the lowest id that has a language gives it."""
    translations = {}
    for _, row in sorted(texts.items(), reverse=True):
        if row.get("English"):
            by_code = {code: row[language] for language, code in _LANGUAGE_CODES.items() if row.get(language)}
            translations.setdefault(row["English"], {}).update(by_code)
    return translations


def build(pack):
    sources = pack.sources("texts", "*.csv")
    languages, texts, owners = {"English": None}, {}, {}
    for source in sources:
        (header, _), *rows = tables.rows(templates.verbatim(source))
        columns = [cell.removesuffix("-string") for cell in header[1:]]
        languages.update(dict.fromkeys(columns))
        for (key, *cells), where in rows:
            if not key.isdecimal():
                raise ContentError(where, f"expected a number as the id, not '{key}'")
            for language, text in zip(columns, cells):
                claim(owners, f"{int(key)} in {language}", where, "the text")
                texts.setdefault(int(key), {})[language] = text

    translations = _translations(texts)
    if sources:
        table = io.StringIO()
        writer = csv.writer(table, lineterminator="\n")
        writer.writerow(["id-int32", *(f"{language}-string" for language in languages)])
        writer.writerows([key, *(texts[key].get(language, "") for language in languages)] for key in sorted(texts))
        pack.write("bin/text.csv", table.getvalue(), sources[0].where)
        pack.write("bin/VuzLocalization.plist", plistlib.dumps(translations), sources[0].where)
    return Texts(_characters(texts), translations, texts)
