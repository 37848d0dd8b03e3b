/*
 * Writes scrambled catalogues and boards, the key that opens them and the group table as assets
 * for tests. Both writeCatalogue and writeBoard hand their message to write, which stores the same
 * key each time, so they can be called in either order.
 */
#pragma once

#include <map>
#include <string>

#include "bubble/data/proto/ProtoLevels.pb.h"
#include "support/Sandbox.h"

/// Level assets written by hand, for what the content compiler would refuse.
namespace level_files {

// Scrambles by XOR with the repeating key, which is its own inverse. The newline in the key file
// takes no part in it, so a reader must leave it out.
inline void write(const std::string& name, const google::protobuf::MessageLite& message) {
    const std::string key = "0123456789abcdefghijklmnopqr";
    support::writeAsset("level_key.txt", key + "\n");
    std::string bytes = message.SerializeAsString();
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
    support::writeAsset(name, bytes);
}

using Brief = std::map<std::string, std::string>;

inline void writeCatalogue(const std::map<std::string, Brief>& briefs, const std::string& groupRows) {
    ProtoLevels::LevelBriefInfo catalogue;
    for (const auto& [name, brief] : briefs) {
        // Indexing the map creates the entry, so a level with an empty brief is still listed. All
        // values are stored as text, numbers too, which lets a test write one that does not parse.
        auto& values = *(*catalogue.mutable_leveldata())[name].mutable_customdata();
        for (const auto& [key, text] : brief) values[key].set_valstr(text);
    }
    write("level.lvbi2", catalogue);
    support::writeAsset("levels_group.csv", "id-int32,base-string,additional-string\n" + groupRows);
}

/// One row of cells, each with its tile ids.
inline void writeBoard(const std::string& name, const std::vector<std::vector<int>>& cells) {
    ProtoLevels::Level level;
    level.set_width(11);
    level.set_height(1);
    for (const std::vector<int>& tiles : cells) {
        // Taken before the cell is added, so the first column is 0.
        const int column = level.bubbles_size();
        ProtoLevels::BubbleInfo* cell = level.add_bubbles();
        cell->set_gridindex(column << 16);
        cell->mutable_tid()->Add(tiles.begin(), tiles.end());
    }
    write(name + ".lvdat2", level);
}

}  // namespace level_files
