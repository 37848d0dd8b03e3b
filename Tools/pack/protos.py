"""The game's own message types, straight from their .proto files."""

import subprocess
import tempfile
from pathlib import Path
from types import SimpleNamespace

from google.protobuf import descriptor_pb2, descriptor_pool, message_factory


def load(pack, tree, name):
    """The top-level messages of a schema, as attributes: `load(pack, "Libraries", "sandove/format/X.proto").Node`."""
    folder = pack.project_file(f"{tree}/{name}").parents[name.count("/")]
    with tempfile.TemporaryDirectory() as temporary:
        descriptors = Path(temporary) / "descriptors"
        subprocess.run(["protoc", "--include_imports", f"-o{descriptors}", name], cwd=folder, check=True)
        files = descriptor_pb2.FileDescriptorSet.FromString(descriptors.read_bytes()).file
    pool = descriptor_pool.DescriptorPool()
    for file in files:
        pool.Add(file)
    factory = message_factory.MessageFactory(pool)
    messages = pool.FindFileByName(name).message_types_by_name
    return SimpleNamespace(**{key: factory.GetPrototype(message) for key, message in messages.items()})
