/*
 * Holds the powers of a level in memory and keeps part of them in `UserDefault`. The prop id and
 * the unlock bits are read by the constructor and written back by their setters, while the power
 * counts are written only by `savePowerData`. The bits of the powers in use are not stored at all,
 * so that choice ends with the controller.
 */
#include "bubble/level/powers/GamePowerController.h"

#include <fmt/format.h>

#include "bubble_sdk/Utils/CoreFunc_Flags.h"
#include "engine/core/Plist.h"
#include "engine/core/UserDefault.h"

using namespace engine;

namespace {

constexpr const char* kPropIdKey = "UserData_PropID";
constexpr const char* kUnlockedKey = "UserData_GiftGuide";
constexpr int kPowerTypes = 16;

ValueVector powerList(const char* name) {
    const Value lists = plist::load("GamePower.plist");
    ValueVector powers;
    // The keys are the texts "1", "2" and so on: with entries 1, 2 and 4 the list holds two
    // powers.
    for (int number = 1; !lists[name][std::to_string(number)].isNull(); ++number) {
        powers.push_back(lists[name][std::to_string(number)]);
    }
    return powers;
}

}  // namespace

GamePowerController::GamePowerController(BsGameLayer* layer)
    : _propId(UserDefault::getInstance()->getIntegerForKey(kPropIdKey, -1)),
      _unlockBits(UserDefault::getInstance()->getIntegerForKey(kUnlockedKey)),
      _gameLayer(layer) {}

void GamePowerController::savePowerData() {
    // Each count is flushed as soon as it is set, so that an end halfway keeps those already written.
    for (int type = 1; type <= kPowerTypes; ++type) {
        // A type that was never set is created here with a count of 0, and that 0 is stored too.
        UserDefault::getInstance()->setIntegerForKey(fmt::format("powerNum_{}", type), _powerNums[type]);
        UserDefault::getInstance()->flush();
    }
}

float GamePowerController::getUnitPriceForType(int type) {
    static const std::map<int, float> kPrices = {{1, 14}, {3, 11}, {8, 6}, {14, 97}};
    return kPrices.contains(type) ? kPrices.at(type) : 0;
}

// Indexes count from 1: 4 gives `kCoins[3]`, which is 4500, while 0 or 14 falls outside the 13
// entries and gives the usual 1000.
int GamePowerController::getOutPowerCoin(int index) {
    constexpr int kCoins[] = {2500, 2000, 1000, 4500, 1000, 1250, 4500, 2000, 2500, 500, 5000, 5000, 1250};
    constexpr int kUsualCoins = 1000;
    return index >= 1 && index <= std::ssize(kCoins) ? kCoins[index - 1] : kUsualCoins;
}

ValueVector GamePowerController::getInPowerArray() {
    return powerList("in");
}

ValueVector GamePowerController::getOutPowerArray() {
    return powerList("out");
}

void GamePowerController::setPropID(int id) {
    _propId = id;
    UserDefault::getInstance()->setIntegerForKey(kPropIdKey, id);
}

bool GamePowerController::isUnLock(int power) const {
    return CoreFunc::isUnlock(power, _unlockBits);
}

void GamePowerController::setUnIsLock(int power, bool unlocked) {
    // The helper changes the bits in the member first; the whole set is then stored as one
    // integer.
    CoreFunc::setIsUnlock(power, _unlockBits, unlocked);
    UserDefault::getInstance()->setIntegerForKey(kUnlockedKey, _unlockBits);
}

// The same bit helpers as for unlocking, on a separate set of bits.
bool GamePowerController::isUsePower(OutPowerID id) const {
    return CoreFunc::isUnlock(id, _outPowerBits);
}

void GamePowerController::setUsePower(OutPowerID id, bool inUse) {
    CoreFunc::setIsUnlock(id, _outPowerBits, inUse);
}
