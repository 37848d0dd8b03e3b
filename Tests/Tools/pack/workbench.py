"""A source folder and its pack, in a temporary folder."""

import tempfile
import unittest
from pathlib import Path

from pack import protos
from pack.build import Pack, build
from pack.errors import ContentError

SCHEMA = protos.load(Pack(None, None, None), "Libraries", "sandove/format/SandoveInfo.proto")


def square(name, colour="red", more=""):
    return f'<svg id="{name}" width="8" height="8" {more}><rect width="8" height="8" fill="{colour}"/></svg>\n'


class Workbench(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.source, self.output = self.folder / "source", self.folder / "pack"

    def build(self, files):
        """Writes the files (None removes one) and builds. Returns the names written."""
        for name, text in files.items():
            path = self.source / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.unlink() if text is None else path.write_text(text, encoding="utf-8")
        return sorted(build(self.source, self.output))

    def read(self, name):
        return (self.output / "bin" / name).read_bytes()

    def error(self, files):
        """The message that the build stops with, its paths taken from the source folder."""
        with self.assertRaises(ContentError) as caught:
            self.build(files)
        return str(caught.exception).replace(f"{self.source}/", "")
