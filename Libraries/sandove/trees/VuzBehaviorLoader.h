#pragma once

#include <vector>

#include "btree/AgentMeta.h"

namespace sandove {

/// Registers the tree agent types when the runtime first needs them. Registration units add their three functions at
/// launch (tesmorBtLoader::addMetaToVuzLader); the loader calls them, in the order added, from `load`.
class VuzBehaviorLoader : public btree::BehaviorLoader {
public:
    using Function = void (*)();
    /// What the runtime is told of the agent types' records.
    static constexpr uint32_t kTotalSignature = 24743406;

    /// The first call installs the loader in the runtime.
    static VuzBehaviorLoader* getInstance();

    void addAgentMeta(Function createMeta, Function registerMeta, Function unRegisterMeta);

    /// The base record with the runtime's own methods, then the added records and type names.
    bool load() override;
    bool unLoad() override;

private:
    VuzBehaviorLoader() = default;

    std::vector<Function> _createMetaList;
    std::vector<Function> _registerMetaList;
    std::vector<Function> _unRegisterMetaList;
};

/// The registration of the scene tree agent's type, properties and methods.
namespace tesmorBtLoader {
void addMetaToVuzLader();
void createMeta();
void registerMeta();
void unRegisterMeta();
}  // namespace tesmorBtLoader

}  // namespace sandove
