#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace btree {

class AgentMeta;
class Tree;

/// The runtime's settings and clock, and the parsed tree files. A file is read and parsed once for each agent type,
/// however many agents run it. Main thread only.
class Workspace {
public:
    /// The only format: tree files in XML.
    static constexpr int kXml = 1;
    static constexpr std::string_view kExtension = ".xml";

    static Workspace* getInstance();

    /// The folder in front of every tree path; empty stands for "/".
    void SetFilePath(std::string path) { _filePath = std::move(path); }
    void SetFileFormat(int format) { _fileFormat = format; }

    void SetFrameSinceStartup(uint32_t frames) { _frames = frames; }
    /// Seconds.
    void SetTimeSinceStartup(double seconds) { _time = seconds; }
    void SetDoubleValueSinceStartup(double value) { _doubleValue = value; }

    /// The path that the file manager is asked for: the file path, "/", the tree's path and ".xml".
    std::string fileNameOf(std::string_view treePath) const;
    /// The tree at that path, checked against `type`; null, after a log line that names the file, when it cannot be
    /// read or is wrong. Failures are not kept, so a file that turns up later loads then.
    std::shared_ptr<const Tree> load(std::string_view treePath, const AgentMeta* type);
    /// Forgets every parsed tree; agents keep those they run.
    void clearTrees() { _trees.clear(); }

private:
    Workspace() = default;

    std::string _filePath;
    int _fileFormat = kXml;
    uint32_t _frames = 0;
    double _time = 0;
    double _doubleValue = 0;
    std::map<std::pair<std::string, const AgentMeta*>, std::shared_ptr<const Tree>, std::less<>> _trees;
};

}  // namespace btree
