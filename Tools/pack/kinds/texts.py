"""texts/*.csv, merged by id and language into the one table "text.csv"."""

import csv
import io

from .. import tables, templates
from ..errors import ContentError, claim


def build(pack):
    """Returns the characters that the texts use."""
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

    if sources:
        table = io.StringIO()
        writer = csv.writer(table, lineterminator="\n")
        writer.writerow(["id-int32", *(f"{language}-string" for language in languages)])
        writer.writerows([key, *(texts[key].get(language, "") for language in languages)] for key in sorted(texts))
        pack.write("bin/text.csv", table.getvalue(), sources[0].where)
    return {character for row in texts.values() for text in row.values() for character in text}
