#include "bubble/app/QCoreHelper.h"

#include "bubble/HomeUI/gift/MLevelLayerVideo.h"
#include "bubble/HomeUI/gold/GoldCoinBarUI.h"
#include "bubble/HomeUI/lives/LifeValueNode.h"
#include "bubble/HomeUI/lives/UnlimitedLivesTips.h"
#include "bubble/HomeUI/nav/NavgationBar.h"
#include "bubble/HomeUI/shop/ShopItems.h"
#include "bubble/HomeUI/shortcuts/FirstChargeShortcotUI.h"
#include "bubble/HomeUI/shortcuts/FreeGoldShortcut.h"
#include "bubble/HomeUI/shortcuts/LevelBoxShortcut.h"
#include "bubble/HomeUI/shortcuts/WeekendBoxShortcut.h"
#include "bubble/HomeUI/video/MTipsUI.h"
#include "bubble/SkillsModule/SkillLevelBtn.h"
#include "bubble_sdk/Utils/ui/QCoreBtn.h"
#include "bubble_sdk/Utils/ui/QCoreBtnScale.h"

using sandove::LoaderOf;

sandove::NodeLoaderLibrary* QCoreHelper::getNodeLoaderLibrary() {
    sandove::NodeLoaderLibrary* library = QCoreLayer::getQCoreLayerLibrary();
    // In the order of the widget table; scenes may name the shop cells, but the game gives them no behaviour of
    // their own, so they are plain layers. The shop's item widget is a class of its own, which shows an item and its
    // time. The content compiler keeps the same names (LAYERS in Tools/pack), and stops at a scene that names any
    // other.
    const auto plain = [library](const char* name) { library->registerNodeLoader(name, QCoreLayerLoader::loader()); };
    library->registerNodeLoader("QCoreBtnScale", LoaderOf<QCoreBtnScale>::loader());
    library->registerNodeLoader("QCoreBtn", QCoreBtnLoader::loader());
    library->registerNodeLoader("LifeValueNode", LifeValueNodeLoader::loader());
    library->registerNodeLoader("GoldCoinBarUI", LoaderOf<GoldCoinBarUI>::loader());
    library->registerNodeLoader("SkillLevelBtn", SkillLevelBtnLoader::loader());
    for (const char* name : {"ShopItemUI_A", "ShopItemUI_C", "ShopItemUI_D", "ShopItemUI_F", "ShopBuyDisplay"}) {
        plain(name);
    }
    library->registerNodeLoader("ShopItems", ShopItemsLoader::loader());
    library->registerNodeLoader("FirstChargeShortcotUI", FirstChargeShortcotUILoader::loader());
    library->registerNodeLoader("MLevelLayerVideo", MLevelLayerVideoLoader::loader());
    library->registerNodeLoader("UnlimitedLivesTips", UnlimitedLivesTipsLoader::loader());
    library->registerNodeLoader("NavgationBar", NavgationBarLoader::loader());
    library->registerNodeLoader("MTipsUI", MTipsUILoader::loader());
    library->registerNodeLoader("LevelBoxShortcut", LevelBoxShortcutLoader::loader());
    library->registerNodeLoader("WeekendBoxShortcut", WeekendBoxShortcutLoader::loader());
    library->registerNodeLoader("FreeGoldShortcut", FreeGoldShortcutLoader::loader());
    return library;
}
