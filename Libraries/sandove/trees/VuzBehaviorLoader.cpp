/*
 * Tells the behavior tree runtime which methods, properties and type names it can use on the scene
 * tree agent. At launch addMetaToVuzLader queues three functions with the single loader. When load
 * runs, it builds the base record, calls the queued creators, and then registers the type names;
 * unLoad removes those names again. Records go into the runtime's table under the id of their type
 * name, so an agent's kTypeName ties its record to its registration.
 */
#include "sandove/trees/VuzBehaviorLoader.h"
#include "base/Log.h"
#include "btree/Agent.h"
#include "sandove/trees/VuzTesmorTree.h"

namespace sandove {

namespace {

using vuz::VuzTesmorTree;

// The C++ name doubles as the registered name: M(startLoop) becomes
// btree::bindMethod<&VuzTesmorTree::startLoop>("startLoop"). Renaming a method therefore also
// changes the name that tree files have to use.
#define M(name) btree::bindMethod<&VuzTesmorTree::name>(#name)

/// Every member that tree files call on the scene tree agent: one line per method, in the order of the agent's header.
std::vector<btree::MethodEntry> treeMethods() {
    // A method left out here still compiles but is missing from the record that createMeta builds.
    // A waiting step needs both of its halves listed: startLoop, for example, creates the waiter
    // and getLoopState polls it.
    return {
        M(getGlobalString),
        M(getGlobalFloat),
        M(setGlobalDataVar),
        M(getCoderString),
        M(getCoderFloat),
        M(setCoderDataVar),
        M(setSubTesmorCoderDataVar),
        M(getCustomString),
        M(getCustomFloat),
        M(setCustomDataVar),
        M(addCustomDataVar),
        M(storageTemporaryVariables),
        M(storageTemporaryVariablesString),
        M(getLocalTreeFloat),
        M(getLocalTreeString),
        M(storageTemporaryVariableBool),
        M(getFunBoolVar),
        M(getFunStringVar),
        M(addFunLocalBoolToMap),
        M(addFunLocalStringToMap),
        M(clearFunLocalMap),
        M(customFunc),
        M(vuzCustomFunc),
        M(globalListVarAdd),
        M(globalListVarCount),
        M(globalListVarDeleteAll),
        M(globalListVarDeleteOne),
        M(globalListVarFindValueID),
        M(globalListVarHasValue),
        M(globalListVarIndexValue),
        M(globalListVarInsertBefore),
        M(globalListVarReplace),
        M(stringEqual),
        M(stringLen),
        M(stringLink),
        M(stringLinkMoreOperator),
        M(findSubString),
        M(stringToFloat),
        M(floatToString),
        M(floatFormat),
        M(numberOperator),
        M(numModOperator),
        M(numRandOperator),
        M(randOperator),
        M(showNode),
        M(hiddenNode),
        M(showVuzNode),
        M(hiddenVuzNode),
        M(showSelf),
        M(hiddenSelf),
        M(isHiddenNode),
        M(isHiddenVuzNode),
        M(nodeGetPosX),
        M(nodeGetPosY),
        M(sceneNodeGetPosX),
        M(sceneNodeGetPosY),
        M(nodeGetGlobalPosX),
        M(nodeGetGlobalPosY),
        M(sceneNodeGetGlobalPosX),
        M(sceneNodeGetGlobalPosY),
        M(nodeSetPos),
        M(sceneNodeSetPos),
        M(setNodeRotation),
        M(setSubvuzNodeRotation),
        M(setNodeScale),
        M(setSubvuzNodeScale),
        M(setLabelTitle),
        M(setSceneLabelTitle),
        M(updateLabelPlaceHolder),
        M(updateSceneLabelPlaceHolder),
        M(vuzProgressBar),
        M(sceneProgressBar),
        M(setSpriteImage),
        M(setSubvuzSpriteImage),
        M(setSpritePlist),
        M(setSubvuzSpritePlist),
        M(setSpineSkeletonSkin),
        M(setSpineSkelFrame),
        M(setSpine4SkeletonSkin),
        M(setSpine4SkelFrame),
        M(setSubVuzSpineSkeletonSkin),
        M(setSubVuzSpineSkelFrame),
        M(setSubVuzSpine4SkeletonSkin),
        M(setSubVuzSpine4SkelFrame),
        M(setButtonEnable),
        M(setSubvuzButtonEnable),
        M(messageSend),
        M(stopTimeLine),
        M(stopSubvuzTimeLine),
        M(playRotationAnim),
        M(playRotationAnimWait),
        M(playRotationAnimWithCallBack),
        M(playSubvuzRotationAnim),
        M(playSubvuzRotationAnimWait),
        M(playSubvuzRotationAnimWithCallBack),
        M(playScaleAnim),
        M(playScaleAnimWait),
        M(playScaleAnimWithCallBack),
        M(playSubvuzScaleAnim),
        M(playSubvuzScaleAnimWait),
        M(playSubvuzScaleAnimWithCallBack),
        M(progressBarUpdate),
        M(sceneProgressBarUpdate),
        M(labelNumberIncrease),
        M(sceneLabelNumberIncrease),
        M(nodeSetAnimAction),
        M(nodeSetAnimWaitAction),
        M(nodeSetAnimActionWithCallBack),
        M(playTimeLine),
        M(playTimeLineWait),
        M(playTimeLineWithCallBack),
        M(playSubvuzTimeLine),
        M(playSubvuzTimeLineWait),
        M(playSubvuzTimeLineWithCallBack),
        M(playWiseSound),
        M(notifyDevelopment),
        M(notifyDevelopmentWait),
        M(notifyDevelopmentWithParam),
        M(notifyDevelopmentWithParamWait),
        M(notifyDevelopmentWithParamAndNode),
        M(notifyDevelopmentWithParamAndNodeWait),
        M(notifyDevelopmentWithParamAndSubvuzNode),
        M(notifyDevelopmentWithParamAndSubvuzNodeWait),
        M(updateSubTesmorVariables),
        M(showInterstitialAds),
        M(showRewardVideoAds),
        M(rewardVideoIsLoad),
        M(startLoop),
        M(getLoopTimes),
        M(onLoopEnd),
        M(getTimeLineState),
        M(getSubvuzTimeLineState),
        M(getNodeAnimState),
        M(getRotationAnimState),
        M(getScaleAnimState),
        M(getSubvuzRotationAnimState),
        M(getSubvuzScaleAnimState),
        M(getTreeState),
        M(getSubVuzTreeState),
        M(getLoopState),
        M(getNotifyDevelopmentState),
        M(getInterstitialAdsState),
        M(getRewardVideoAdsState),
    };
}

#undef M

// The data members that are exposed beside the methods. Some are filled by methods of the list
// above: storageTemporaryVariableBool writes temporaryVariablesBool, and getRewardVideoAdsState
// sets videoIsSuccess when its step succeeds. The names are typed out by hand here, so a renamed
// member needs its string checked as well.
std::vector<btree::PropertyEntry> treeProperties() {
    return {btree::bindProperty<&VuzTesmorTree::temporaryVariablesBool>("temporaryVariablesBool"),
            btree::bindProperty<&VuzTesmorTree::temporaryVariablesFloat>("temporaryVariablesFloat"),
            btree::bindProperty<&VuzTesmorTree::temporaryVariablesInt>("temporaryVariablesInt"),
            btree::bindProperty<&VuzTesmorTree::temporaryVariablesString>("temporaryVariablesString"),
            btree::bindProperty<&VuzTesmorTree::videoIsSuccess>("videoIsSuccess")};
}

// Builds the name under which the unload functions remove a type's list creator: a type called "X"
// gives "vector<X>".
std::string listTypeName(std::string_view typeName) {
    return fmt::format("vector<{}>", typeName);
}

/// The base record's own methods: LogMessage and the five list methods.
void registerBaseMethods(btree::AgentMeta& meta) {
    for (btree::MethodEntry& entry : btree::Agent::baseMethods()) meta.RegisterMethod(entry.id, std::move(entry));
}

}  // namespace

VuzBehaviorLoader* VuzBehaviorLoader::getInstance() {
    // The initializer of a local static runs once, even with several threads calling, so the
    // runtime is given one loader. It is created with new and held by a plain pointer, so no
    // static destructor takes it from the runtime at exit.
    static VuzBehaviorLoader* loader = [] {
        auto* created = new VuzBehaviorLoader;
        btree::AgentMeta::SetBehaviorLoader(created);
        return created;
    }();
    return loader;
}

// The three lists grow together, so the same index in each belongs to one unit. The pointers must
// not be null, because load and unLoad call them unchecked, and a queued function must not add
// another unit while those loops walk the lists.
void VuzBehaviorLoader::addAgentMeta(Function createMeta, Function registerMeta, Function unRegisterMeta) {
    _createMetaList.push_back(createMeta);
    _registerMetaList.push_back(registerMeta);
    _unRegisterMetaList.push_back(unRegisterMeta);
}

bool VuzBehaviorLoader::load() {
    // The runtime and the records built here and in createMeta get the same constant, so their
    // signatures agree.
    btree::AgentMeta::SetTotalSignature(kTotalSignature);
    auto base = std::make_shared<btree::AgentMeta>(kTotalSignature);
    registerBaseMethods(*base);
    // Assigning replaces a record left by an earlier load, where a plain insert would keep the old
    // one.
    btree::AgentMeta::GetAgentMetas().insert_or_assign(btree::nameId(btree::Agent::kTypeName), std::move(base));
    // The creators of all units run before the first type name is registered, so a register
    // function may count on every unit's record being in the table.
    for (const Function function : _createMetaList) function();
    btree::AgentMeta::Register<btree::Agent>(btree::Agent::kTypeName);
    for (const Function function : _registerMetaList) function();
    // No step reports a failure, so the result is true even when no unit was added and only the
    // base type is known.
    return true;
}

// Takes back the type creators, those for lists included. Neither this nor unRegisterMeta erases a
// record from the table itself; the next load assigns over them. The unit lists are kept too, so
// load can run again without units being added anew.
bool VuzBehaviorLoader::unLoad() {
    btree::AgentMeta::RemoveTypeCreator(btree::Agent::kTypeName);
    btree::AgentMeta::RemoveTypeCreator(listTypeName(btree::Agent::kTypeName));
    for (const Function function : _unRegisterMetaList) function();
    return true;
}

namespace tesmorBtLoader {

// Has to run before load, since functions queued later take no part in that pass. A second call
// would queue the same three again, and load would then run each of them twice.
void addMetaToVuzLader() {
    VuzBehaviorLoader::getInstance()->addAgentMeta(createMeta, registerMeta, unRegisterMeta);
}

void createMeta() {
    auto meta = std::make_shared<btree::AgentMeta>(VuzBehaviorLoader::kTotalSignature);
    for (btree::PropertyEntry& entry : treeProperties()) meta->RegisterMemberProperty(entry.id, std::move(entry));
    for (btree::MethodEntry& entry : treeMethods()) meta->RegisterMethod(entry.id, std::move(entry));
    // The scene tree's record carries the base methods itself, in addition to the ones load puts
    // into the base record.
    registerBaseMethods(*meta);
    // Stored last, so the table does not receive a half-filled record; meta is empty after the
    // move.
    btree::AgentMeta::GetAgentMetas().insert_or_assign(btree::nameId(VuzTesmorTree::kTypeName), std::move(meta));
}

void registerMeta() {
    // When load calls this, it has already registered the base type, so this repeats that
    // registration under the same name.
    btree::AgentMeta::Register<btree::Agent>(btree::Agent::kTypeName);
    btree::AgentMeta::Register<VuzTesmorTree>(VuzTesmorTree::kTypeName);
}

void unRegisterMeta() {
    // The counterpart of registerMeta, covering each type and its list. Within unLoad the base
    // type's two names have already been removed by the time this runs, so their removal here is a
    // repeat.
    for (const std::string_view name : {btree::Agent::kTypeName, VuzTesmorTree::kTypeName}) {
        btree::AgentMeta::RemoveTypeCreator(name);
        btree::AgentMeta::RemoveTypeCreator(listTypeName(name));
    }
}

}  // namespace tesmorBtLoader

}  // namespace sandove
