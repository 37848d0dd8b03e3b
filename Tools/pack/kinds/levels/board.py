"""The character grid of a level, and the checks that it could stand in the game.

Cells are axial (q, r), as the game has them: r is 0 in the top row and falls by one a row.
"""

from typing import NamedTuple

from ...errors import ContentError, Where, look_up

WIDTH = 11
EMPTY = "."
# Stands for a cell that a larger element covers.
COVERED = "+"
NEIGHBORS = ((-1, 0), (1, 0), (-1, 1), (0, 1), (0, -1), (1, -1))
CAN_HANG = "可悬空"


class Bubble(NamedTuple):
    symbol: str
    tiles: list
    where: Where


class Board:
    """`bubbles` maps each cell that has one to its `Bubble`, row by row from the top."""

    def __init__(self, rows, legend):
        """`rows` are (text, where), and `legend` maps a symbol to its tiles."""
        self.height = len(rows)
        self.stagger = 0 if rows[0][0].startswith(" ") else 1
        self.bubbles, self._covered = {}, {}
        for depth, (text, where) in enumerate(rows):
            for cell, symbol in zip(self._cells_of_row(-depth), self._symbols(text, -depth, where)):
                if symbol == COVERED:
                    self._covered[cell] = where
                elif symbol != EMPTY:
                    self.bubbles[cell] = Bubble(symbol, look_up(legend, symbol, where, "symbol"), where)
        self._check_areas()
        self._check_holds()

    def tiles(self):
        return [tile for bubble in self.bubbles.values() for tile in bubble.tiles]

    def _is_short(self, r):
        return r % 2 == self.stagger

    def _cells_of_row(self, r):
        first = (self.stagger - r) // 2
        return [(first + column, r) for column in range(WIDTH - self._is_short(r))]

    def _symbols(self, text, r, where):
        symbols, short = text.split(), self._is_short(r)
        if len(symbols) != WIDTH - short or text.startswith(" ") != short:
            shape = f"a space, then {WIDTH - 1} cells" if short else f"{WIDTH} cells from the start of the line"
            raise ContentError(where, f"expected {shape}, with spaces between them; found {len(symbols)}")
        return symbols

    def _check_areas(self):
        """A large element lies wholly on the board, and the cells that a main one takes are drawn as covered."""
        unclaimed = dict(self._covered)
        for cell, (symbol, tiles, where) in self.bubbles.items():
            if any(r > 0 or (q, r) not in self._cells_of_row(r) for q, r in _footprint(cell, tiles)):
                raise ContentError(where, f"'{symbol}' reaches over the edge of the board")
            for taken in _footprint(cell, [tile for tile in tiles if tile.main]) - {cell}:
                if unclaimed.pop(taken, None) is None:
                    raise ContentError(where, f"expected a '{COVERED}' of its own in each other cell of '{symbol}'")
        for where in unclaimed.values():
            raise ContentError(where, f"no element covers this '{COVERED}'")

    def _check_holds(self):
        """Every bubble is joined to the top row or to one that can hang, or it would fall at the first shot."""
        areas = {cell: _footprint(cell, bubble.tiles) for cell, bubble in self.bubbles.items()}
        loose = set().union(*areas.values())
        held = [cell for cell in loose if cell[1] == 0]
        held += [cell for cell, bubble in self.bubbles.items() if any(t.attributes.get(CAN_HANG) for t in bubble.tiles)]
        loose.difference_update(held)
        while held:
            q, r = held.pop()
            reached = loose & {(q + dq, r + dr) for dq, dr in NEIGHBORS}
            loose -= reached
            held += reached
        for cell, (symbol, _, where) in self.bubbles.items():
            if areas[cell] <= loose:
                number = self._cells_of_row(cell[1]).index(cell) + 1
                raise ContentError(where, f"nothing holds '{symbol}' in cell {number} of this row")


def _footprint(cell, tiles):
    return {cell} | {(cell[0] + dq, cell[1] + dr) for tile in tiles for dq, dr in tile.area}
