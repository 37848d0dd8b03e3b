#pragma once

/// The ids of the inventory, as they are saved. Those that are not boosters or gold only count events for statistics.
enum ItemProp : int {
    ItemProp_None = 0,
    ItemProp_Flash = 1,
    ItemProp_Bomb = 2,
    ItemProp_Rocket = 3,
    ItemProp_Rainbow = 4,
    ItemProp_Gold = 5,
    ItemProp_VideoRevive = 11,
    ItemProp_FreeRevive = 15,
    ItemProp_ExtraMovesVideo = 17,
    ItemProp_BombEnergyFull = 20,
    ItemProp_RocketEnergyFull = 21,
    ItemProp_PlusThreeBalls = 22,
    ItemProp_Dye = 23,
    ItemProp_ButterflyReleased = 24,
    ItemProp_ChargedRainbow = 25,
    ItemProp_ButterflyScriptCall = 26,
    ItemProp_FirstClearMoves = 1028,
    ItemProp_FirstClearBonusTimes = 1029,
    ItemProp_FirstClearChargedRainbows = 1030,
};

/// Where a change of the inventory comes from, as it is reported. The shop has numbers of its own.
enum IAPPlacement : int {
    IAPPlacement_None = 0,
    IAPPlacement_Home = 3,
    IAPPlacement_BeforeLevel = 4,
    IAPPlacement_InLevel = 5,
    IAPPlacement_FreeGold = 6,
    IAPPlacement_Power = 10,
    IAPPlacement_ShopVideo = 11,
};
