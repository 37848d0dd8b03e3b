"""The game's csv dialect: a header on the first line, one row a line, and comment lines that begin with "#rem"."""

import csv
import io

from .errors import ContentError


def rows(text):
    """The header and the rows of a `templates.Text`, each as (cells, where)."""
    result = []
    for index, line in enumerate(text.text.split("\n")):
        where = text.where(index)
        if not line or line.startswith("#rem"):
            if index == 0:
                raise ContentError(where, "expected the header on the first line")
            continue
        cells = next(csv.reader([line]))
        if result and len(cells) > len(result[0][0]):
            raise ContentError(where, f"{len(cells)} cells, but the header has {len(result[0][0])}; quote a comma")
        result.append((cells, where))
    return result


def write(rows):
    """The text of a table, from its header and its rows."""
    table = io.StringIO()
    csv.writer(table, lineterminator="\n").writerows(rows)
    return table.getvalue()
