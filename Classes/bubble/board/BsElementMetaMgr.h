#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "bubble/board/BsElementParams.h"

/// What every new element of a kind starts from.
struct BsElementMetaInfo {
    int mainElement = 0;         ///< above 0: the kind is a bubble's body, not a cover
    BsElementInitParams params;  ///< all but the main-element mark
    std::string file;            ///< the kind file that it was read from
    std::string fault;           ///< what the kind needs and its file lacks (see `checkKind`), empty when nothing
    /// What no tile can give either, the file itself or a cell that its elements cover; then also the `fault`.
    std::string fileFault;
};

/// The templates of all element kinds, read once from "rt_element.csv" and the kind files that it names.
class BsElementMetaMgr {
public:
    static constexpr const char* kTableFile = "rt_element.csv";

    static BsElementMetaMgr* getInstance();

    /// Null for a kind that is not in the table.
    const BsElementMetaInfo* getTemplateInfo(int tid) const;
    /// Empty for a kind that is not in the table. Throws std::runtime_error, with a message that names the kind file
    /// and the key, for a kind whose file lacks what its elements need.
    BsElementInitParams getInitParams(int tid) const;
    /// The same, unchecked: what a tile lays its own attributes and parameters over before it is checked.
    BsElementInitParams getTemplateParams(int tid) const;
    bool existAttribute(const std::string& name) const { return _attributeNames.contains(name); }

    /// What a kind needs of the attributes and parameters of its elements and `params` lacks, as the end of a line
    /// that names the file: a key that its logic or view reads with no fallback, or a word or number outside what its
    /// table knows. Empty when the kind has all it needs.
    static std::string checkKind(int tid, const BsElementInitParams& params);
    /// Throws std::runtime_error naming the file when `fault` (from `checkKind`) says anything.
    static void refuseIfFaulty(const std::string& file, const std::string& fault);

    /// Makes an enabled attribute of each value. A colour is given as words and stored as bits.
    static void parseAttributs(const BsValueMap& values, BsAttributeMap& attributes);
    static void parseInitParams(const BsValueMap& values, BsValueMap& params);
    /// Adds the attributes and parameters of a kind or tile file and returns its whole object. A file that is missing
    /// or malformed is logged and adds nothing.
    static std::optional<BsValue> parseFile(const std::string& file, BsAttributeMap& attributes, BsValueMap& params);

private:
    BsElementMetaMgr();

    std::set<std::string> _attributeNames;
    std::map<int, BsElementMetaInfo> _kinds;
};
