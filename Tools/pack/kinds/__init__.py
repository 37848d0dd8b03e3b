"""One module or package for each kind of source, found by itself. Each has a function `build(pack)`.

Kinds do not import each other: what one needs of another comes from `pack.result`, and shared code lies one level up.
"""
