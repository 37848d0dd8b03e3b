#pragma once

#include "sandove/reader/VUZReader.h"

namespace oldscene {

/// Reads the older scene files, in which house ads come: kHeader, then the message of a ".sandove" file. Outlets,
/// selectors, loaders and timelines work as for VUZReader. Files are not cached, as a download may replace them. A
/// node property whose frame is missing throws std::invalid_argument, and a bad sub-file sandove::SceneError.
class SceneReader : public sandove::VUZReader {
public:
    static constexpr std::string_view kExtension = ".scene";
    static constexpr std::string_view kHeader = "SCN1";

    /// An autoreleased library of the loaders for these files, to which a caller may add its own.
    static sandove::NodeLoaderLibrary* newDefaultNodeLoaderLibrary();

    explicit SceneReader(sandove::NodeLoaderLibrary* library, sandove::VUZMemberVariableAssigner* assigner = nullptr,
                         sandove::VUZSelectorResolver* resolver = nullptr,
                         sandove::NodeLoaderListener* listener = nullptr);

    engine::SpriteFrame* resolveFrame(const std::string& frameName, const std::string& sheet, FrameUse use) override;

private:
    explicit SceneReader(const SceneReader* parent);

    std::unique_ptr<VUZReader> makeSubSceneReader() const override;
    std::string_view getExtension() const override { return kExtension; }
    const SandoveInfo::VuzFile* loadFile(const std::string& name) override;
    void reportNoLoader(const SandoveInfo::Node& record, const std::string& className) const override;
    void setUpCascading(engine::Node& node, const engine::Node* parent, const engine::ValueMap& custom) const override;

    std::shared_ptr<const SandoveInfo::VuzFile> _ownFile;
};

}  // namespace oldscene
