/*
 * Connects the engine to the texture batch service through one adapter object that implements both
 * engine interfaces, the atlas source and the font merger. Each query is passed on to the
 * TexBatchService singleton and its answer is reshaped into what the engine expects; the adapter
 * holds no state of its own.
 */
#include "texmerge/EngineMergeHooks.h"

#include "engine/scene/VuzBatchProtocol.h"
#include "engine/text/FontMerger.h"
#include "texmerge/TexBatchService.h"

namespace mtp {
namespace {

class Bridge final : public engine::AtlasMergeSource, public engine::FontMerger {
public:
    bool isMergingEnabled() const override { return __TextureBatchService_Enable; }

    std::set<std::string> getMergedAtlases(const std::string& mergeId) const override {
        return TexBatchService::getInstance()->getMergeResult(mergeId).mergedPlists;
    }

    void ensureMergeRequested(const std::string& areaId) override {
        auto* service = TexBatchService::getInstance();
        // Requests a merge just for an area whose state is kAreaUnknown; in any other state the
        // call does nothing, so it may be repeated.
        if (service->getMergeResult(areaId).state == kAreaUnknown) service->requestMerge(areaId);
    }

    std::optional<std::string> findMergedFont(const std::string& areaId, const std::string& fontFile,
                                              const std::string& text) override {
        const auto answer = TexBatchService::getInstance()->getMergeResultOfFnt(areaId, fontFile, text);
        if (!answer.usable) return std::nullopt;
        return answer.newFntName;
    }

    std::vector<std::string> findSheetsOfImage(const std::string& areaId, const std::string& imageName) override {
        const auto result = TexBatchService::getInstance()->getMergeResultOfSigleImg(areaId, imageName);
        if (result.state == kAreaUnknown) return {};
        return {result.mergedPlists.begin(), result.mergedPlists.end()};
    }
};

}  // namespace

void EngineMergeHooks::install() {
    // Static, because the engine is handed its address and may use it long after install has
    // returned.
    static Bridge bridge;
    engine::VuzBatchProtocol::setMergeSource(&bridge);
    engine::FontMerger::install(&bridge);
}

}  // namespace mtp
