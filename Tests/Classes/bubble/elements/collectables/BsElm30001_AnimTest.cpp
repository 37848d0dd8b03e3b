#include <gmock/gmock.h>

#include <string>

#include "bubble_sdk/Utils/ui/QCoreLayerCache.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "support/board/view/StagedBoard.h"
#include "support/scenes/SceneRetyping.h"

using namespace support;

// The story target's view on a scene that lacks one of its two looks, or the frame of its picture: the view is built,
// and the node is listed among the missing outlets with its file, where the view went without it in silence.
TEST(StoryTargetView, ANodeThatItsSceneLacksIsListedWithItsFile) {
    constexpr char kScene[] = "elm_30001";
    engine::FileUtils::getInstance()->addSearchPath("bin");
    const std::string bytes = engine::FileUtils::getInstance()->getStringFromFile(std::string(kScene) + ".sandove");
    ASSERT_FALSE(bytes.empty());
    for (const std::string outlet : {"area_3", "area_7", "3_center"}) {
        SCOPED_TRACE(outlet);
        engine::MissingAssets::clear();
        QCoreLayerCache::getInstance()->cache(kScene, retypeScene(bytes, {{outlet, ""}}));
        {
            StagedBoard board("X", {{'X', {"story_target_3"}}});
            EXPECT_NE(board.viewAt({0, 0}), nullptr);
        }
        QCoreLayerCache::getInstance()->cache(kScene, bytes);
        EXPECT_THAT(engine::MissingAssets::list(), testing::Contains("outlet:elm_30001/" + outlet));
    }
}
