#include "bubble/app/QCoreHelper.h"

#include "bubble/HomeUI/gift/MLevelLayerVideo.h"
#include "bubble/HomeUI/gold/GoldCoinBarUI.h"
#include "bubble/HomeUI/lives/LifeValueNode.h"
#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"
#include "bubble/HomeUI/nav/NavgationBar.h"
#include "bubble/HomeUI/shortcuts/FreeGoldShortcut.h"
#include "bubble/HomeUI/video/MTipsUI.h"
#include "bubble/SkillsModule/SkillLevelBtn.h"
#include "bubble_sdk/Utils/ui/QCoreBtn.h"
#include "bubble_sdk/Utils/ui/QCoreBtnScale.h"

using sandove::LoaderOf;

sandove::NodeLoaderLibrary* QCoreHelper::getNodeLoaderLibrary() {
    sandove::NodeLoaderLibrary* library = QCoreLayer::getQCoreLayerLibrary();
    library->registerNodeLoader("QCoreBtnScale", LoaderOf<QCoreBtnScale>::loader());
    library->registerNodeLoader("QCoreBtn", QCoreBtnLoader::loader());
    library->registerNodeLoader("GoldCoinBarUI", LoaderOf<GoldCoinBarUI>::loader());
    library->registerNodeLoader("SkillLevelBtn", SkillLevelBtnLoader::loader());

    library->registerNodeLoader("MTipsUI", MTipsUILoader::loader());
    library->registerNodeLoader("FreeGoldShortcut", FreeGoldShortcutLoader::loader());
    library->registerNodeLoader("LifeValueNode", LifeValueNodeLoader::loader());
    library->registerNodeLoader("MLevelLayerVideo", MLevelLayerVideoLoader::loader());
    library->registerNodeLoader("UnlimitedLivesTips", UnlimitedLivesTipsLoader::loader());
    library->registerNodeLoader("NavgationBar", NavgationBarLoader::loader());

    // Scenes may name these widgets, but the game gives them no behaviour.
    for (const char* name : {"ShopItemUI_A", "ShopItemUI_C", "ShopItemUI_D", "ShopItemUI_F", "ShopBuyDisplay",
                             "ShopItems", "FirstChargeShortcotUI", "LevelBoxShortcut", "WeekendBoxShortcut"}) {
        library->registerNodeLoader(name, QCoreLayerLoader::loader());
    }
    return library;
}
