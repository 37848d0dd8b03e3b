"""The command line: `python3 -m pack build SOURCE OUTPUT` and `python3 -m pack seal PACK OUTPUT KEY`."""

import argparse
import sys
from pathlib import Path

from .build import build
from .errors import ContentError


def main():
    parser = argparse.ArgumentParser(prog="pack", description="Compiles the game's content.")
    commands = parser.add_subparsers(dest="command", required=True)
    compile_command = commands.add_parser("build", help="compile what changed in a source folder")
    seal_command = commands.add_parser("seal", help="copy a compiled pack with its files renamed and enciphered")
    for command in (compile_command, seal_command):
        command.add_argument("source", type=Path)
        command.add_argument("output", type=Path)
    seal_command.add_argument("key", help="the package identifier of the application")
    arguments = parser.parse_args()

    try:
        if arguments.command == "build":
            written = build(arguments.source, arguments.output)
            if written:
                print(f"{arguments.output}: wrote {len(written)} files")
        else:
            from .seal import seal  # Needs numpy, which a build with nothing to do should not wait for.

            seal(arguments.source, arguments.output, arguments.key)
    except ContentError as error:
        sys.exit(str(error))


if __name__ == "__main__":
    main()
