"""Runs every kind of source over a folder, doing again only the work whose inputs changed."""

import hashlib
import importlib
import json
import os
import pickle
import pkgutil
from concurrent import futures
from functools import cache, cached_property
from pathlib import Path, PurePosixPath
from typing import NamedTuple

from .errors import ContentError, Where, claim

PACKAGE = Path(__file__).resolve().parent
PROJECT = PACKAGE.parents[1]


class Source(NamedTuple):
    """A text file of the source folder. `name` is its path below the folder of its kind."""

    file: str
    name: PurePosixPath
    text: str

    @property
    def where(self):
        return Where(self.file)


class Pack:
    """One build, as a kind of source sees it: where to read, where to write, and how to save work."""

    def __init__(self, source, output, cache_folder):
        self._source, self._output, self._cache = source, output, cache_folder
        self._results = {}
        self._used_keys = set()
        self._pool = None
        self.inputs = []
        self.outputs = {}
        self.written = []
        self.preloads = []

    def sources(self, folder, pattern="*"):
        """The files below a folder of the sources, at any depth, in a fixed order."""
        root = self._source / folder
        return [_read_source(path, root) for path in _files(root, pattern)]

    def project_file(self, name):
        """The path of a file of the repository. A change to it runs the build again."""
        self.inputs.append(str(PROJECT / name))
        return PROJECT / name

    @cached_property
    def macros(self):
        """The sources that `templates.render` takes its shared macros from."""
        return tuple(self.sources("macros", "*.j2"))

    def result(self, kind):
        """What another kind's `build` returned, running it first if need be. None when there is no such kind."""
        if kind not in self._results and kind in kinds():
            self._results[kind] = importlib.import_module(f"{__package__}.kinds.{kind}").build(self)
        return self._results.get(kind)

    def map(self, function, jobs):
        """`[function(*job) for job in jobs]`, in parallel, and from the cache where an earlier build had the same job.

        The function is a top-level one of a kind, and reads nothing but its arguments, whose `repr` must show their
        whole value.
        """
        paths, running = [], {}
        for job in jobs:
            key = _digest(_code_digest(function.__module__), function.__name__, repr(job))
            self._used_keys.add(key)
            paths.append(self._cache / key)
            if key not in running and not paths[-1].exists():
                self._pool = self._pool or futures.ProcessPoolExecutor()
                running[key] = self._pool.submit(_run_job, function, job, paths[-1])
        for future in running.values():
            future.result()
        return [pickle.loads(path.read_bytes()) for path in paths]

    def write(self, name, data, where, preload=False):
        """Puts bytes or text into the pack under `name`, such as "bin/text.csv". `preload` lists it in res.json."""
        if PurePosixPath(name).is_absolute() or ".." in PurePosixPath(name).parts:
            raise ContentError(where, f"'{name}' lies outside the pack")
        claim(self.outputs, name, where, "the file")
        if preload:
            self.preloads.append(name.removeprefix("bin/"))
        data = data.encode() if isinstance(data, str) else data
        path = self._output / name
        if not path.exists() or path.read_bytes() != data:
            _replace(path, data)
            self.written.append(name)

    def output(self, name, where):
        """The bytes of a file that a kind has already put into the pack in this build."""
        if name not in self.outputs:
            raise ContentError(where, f"expected the pack to hold '{name}'")
        return (self._output / name).read_bytes()

    def run(self):
        """Builds every kind, then forgets the cached work that none of them asked for."""
        try:
            for kind in kinds():
                self.result(kind)
        finally:
            if self._pool:
                self._pool.shutdown(cancel_futures=True)
        for path in _files(self._cache):
            if path.name not in self._used_keys:
                path.unlink()


@cache
def kinds():
    """The names of the modules in kinds/."""
    return sorted(module.name for module in pkgutil.iter_modules([str(PACKAGE / "kinds")]))


def build(source, output):
    """Brings the pack `output` up to date with the folder `source`. Returns the names of the files it wrote."""
    source, output = source.resolve(), output.resolve()
    if not source.is_dir():
        raise ContentError(Where(str(source)), "no such folder")
    work = output.with_name(output.name + ".cache")
    state_file = work / "state.json"
    state = json.loads(state_file.read_text()) if state_file.exists() else {"inputs": [], "outputs": [], "stamp": ""}

    # Taken before anything is read, so that a file saved during the build is seen by the next one.
    sources_stamp = _stamp(_files(source) + _files(PACKAGE, "*.py"))

    def stamp():
        return sources_stamp + _stamp(state["inputs"] + [output / name for name in state["outputs"]])

    if state["stamp"] == stamp():
        return []
    pack = Pack(source, output, work / "jobs")
    try:
        pack.run()
        for name in set(state["outputs"]) - set(pack.outputs):
            (output / name).unlink(missing_ok=True)
        state.update(inputs=pack.inputs, outputs=sorted(pack.outputs))
        state["stamp"] = stamp()
    except BaseException:
        state.update(outputs=sorted({*state["outputs"], *pack.outputs}), stamp="")
        raise
    finally:
        _replace(state_file, json.dumps(state).encode())
    return pack.written


def _files(folder, pattern="*"):
    return sorted(path for path in folder.rglob(pattern) if path.is_file() and not path.name.startswith("."))


def _read_source(path, root):
    try:
        return Source(str(path), PurePosixPath(path.relative_to(root)), path.read_text(encoding="utf-8-sig"))
    except UnicodeDecodeError:
        raise ContentError(Where(str(path)), "expected UTF-8 text") from None


def _digest(*parts):
    return hashlib.sha1("\0".join(parts).encode()).hexdigest()


def _stamp(paths):
    found = [(path, os.stat(path)) for path in paths if os.path.exists(path)]
    return _digest(*(f"{path} {status.st_mtime_ns} {status.st_size}" for path, status in found))


@cache
def _code_digest(module):
    """Covers the shared modules and the module's own kind, so that editing one kind keeps the others' cached work."""
    kind = PACKAGE / "kinds" / module.split(".")[2]
    own = _files(kind, "*.py") if kind.is_dir() else [kind.with_suffix(".py")]
    return _digest(*(path.read_text(encoding="utf-8") for path in sorted(PACKAGE.glob("*.py")) + own))


def _run_job(function, job, path):
    _replace(path, pickle.dumps(function(*job)))


def _replace(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    temporary = path.with_name(f".{path.name}.{os.getpid()}")
    temporary.write_bytes(data)
    temporary.replace(path)
