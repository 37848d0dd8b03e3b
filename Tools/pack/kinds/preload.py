"""The list of what the loading screen loads, "res.json": whatever the other kinds wrote with `preload`."""

import json
from pathlib import PurePosixPath

from ..build import kinds
from ..errors import Where

_GROUPS = {".png": "image", ".webp": "image", ".jpg": "image", ".plist": "plist"}


def build(pack):
    for kind in kinds():
        if kind != "preload":
            pack.result(kind)
    groups = {"image": [], "plist": [], "others": []}
    for name in sorted(pack.preloads):
        groups[_GROUPS.get(PurePosixPath(name).suffix, "others")].append(name)
    pack.write("bin/res.json", json.dumps(groups, ensure_ascii=False, indent=1) + "\n", Where(__file__))
