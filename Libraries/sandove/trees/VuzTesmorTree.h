/*
 * Declares the agent a scene tree runs on, along with the rule by which trees turn text into
 * numbers. A run starts in runTesmorTree and goes on through ticks; a step that has to wait puts
 * its waiter into the single _waitableStateBase slot, and the state getters poll that slot, so one
 * wait is current at a time. Many steps exist twice, for the tree's own scene and for a sub-scene,
 * and private helpers join the two by taking the path as a pointer that is null for the own scene.
 * Steps reach the scene through the manager, which therefore has to be set first. The end of a run
 * goes to delegates held through handles.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "btree/Agent.h"
#include "engine/core/Ref.h"
#include "sandove/trees/TesmorErrorInfo.h"
#include "sandove/trees/TesmorWaiters.h"
#include "sandove/trees/VuzTesmorTreeDelegate.h"

namespace engine {
// A forward declaration is enough, since this header only returns Node by pointer; a source that
// calls into a node includes engine/scene/Node.h itself.
class Node;
}

namespace sandove {
// These four are used below only as pointers or as the target of a RefPtr. A source that calls
// through one needs its full definition, as the node steps do by including TesmorVuzManager.h.
class LoopWaiter;
class TesmorDebugDelegate;
class TesmorVuzManager;
class WaitableStateBase;
}  // namespace sandove

namespace skeleton {
// Named only by reference inside a std::function signature, which an incomplete class allows, so
// users of this header do not pull in either skeleton runtime.
class SkeletonNode;
}

namespace vuz {

using btree::Status;
using sandove::TesmorErrorInfo;

/// How the trees read a number from a text: as strtof does, with 0 for no number (NaN and the infinities included) and
/// for one outside the float range.
struct TesmorNumbers {
    // By this rule "12.5px" gives 12.5, because strtof stops at the first character that does not
    // fit, while "px", "nan" and "1e39" all give 0, the last because a float ends near 3.4e38. A
    // result of 0 therefore does not tell a real zero from a text that could not be read.
    static float parse(const std::string& text);
};

/// The agent of one running scene tree. Its manager creates it, loads the tree file into it and owns it; the tree's
/// steps are the members below, registered by tesmorBtLoader. A step that takes a block id announces it, and reports
/// its errors under it; a step never fails its tree because of an error, it gives a fallback instead.
///
/// Arguments named `...Var` are names of tree-local values, read when the step runs.
class VuzTesmorTree : public btree::Agent {
public:
    // The view points at a string literal, which lives as long as the program, so getClassTypeName
    // may hand it out without a copy and without tying it to the tree's lifetime.
    static constexpr std::string_view kTypeName = "vuz::VuzTesmorTree";
    /// A message's value reaches its tree as this string parameter.
    static constexpr std::string_view kMessageParameter = "消息参数";

    // Leaves the pointers null and the flags false. A tree built this way is not ready to run its
    // steps until the setters below have given it its manager.
    VuzTesmorTree() = default;
    // Overriding requires a virtual destructor in btree::Agent, so deleting a tree through a
    // pointer to its base still reaches this one.
    ~VuzTesmorTree() override;
    std::string_view getClassTypeName() const override { return kTypeName; }

    // Set by the manager before the tree runs.
    sandove::TesmorVuzManager* getTesmorVuzManager() const { return _tesmorVuzManager; }
    // Stores the pointer as it is and takes no ownership. The node steps call through it without
    // testing for null, so it must be set before the first of them runs and stay valid for as long
    // as steps can run.
    void setTesmorVuzManager(sandove::TesmorVuzManager* manager) { _tesmorVuzManager = manager; }
    const std::string& getTreeName() const { return _treeName; }
    // Takes the name by value and moves it in, so a caller passing a temporary pays for no copy.
    void setTreeName(std::string name) { _treeName = std::move(name); }
    void setDebugDelegate(sandove::TesmorDebugDelegate* delegate) { _debugDelegate = delegate; }
    // The parameters use the default comparator, while _funBoolVars and _funStringVars use
    // std::less<>. These are different map types, so a whole map cannot be assigned to the field;
    // the entries have to be merged or inserted.
    void setFunVars(std::map<std::string, bool> bools, std::map<std::string, std::string> strings);

    // The run cycle.

    /// Starts the run and ticks once; a tree whose first tick ends has told everybody before this returns.
    void runTesmorTree();
    /// Whether a tree of that name may start now. A function or loop step starts its tree at once, inside its own
    /// first tick, so that a tree that calls itself, or trees that call each other, would nest until the stack ran
    /// out: past a bound of trees in their first ticks one inside another, none may, said once for each name.
    static bool mayStartAnother(const std::string& treeName);
    void update();
    /// Ticks at once if the state getter has polled the current waitable step.
    void updateBySubTree();
    bool isRunning() const { return _isRunning; }
    // The list keeps the delegate's handle and not the delegate, so the caller still owns the
    // object. Being a vector, the list can hold the same delegate more than once, which is why
    // removal speaks of a first occurrence.
    void addVuzTesmorTreeDelegate(VuzTesmorTreeDelegate* delegate);
    /// The first occurrence.
    void removeVuzTesmorTreeDelegate(VuzTesmorTreeDelegate* delegate);
    // Clearing invalidates iterators into the vector. Code that walks _treeDelegates directly
    // while calling delegates would break if one of them called this, so such a walk needs its own
    // copy of the handles.
    void removeAllVuzTesmorTreeDelegate() { _treeDelegates.clear(); }
    /// Releases the current waitable step and retains the new one.
    void setWaitableStateBase(sandove::WaitableStateBase* waiter);
    /// Makes the waiter the current step and clears `waitingForStep`, as every step that creates its waiter does.
    void beginWaitableStep(sandove::WaitableStateBase* waiter);
    Status getWaitableState();
    sandove::LoopWaiter* getLoopWaiter() const { return _loopWaiter; }
    // A plain pointer store: nothing is retained or released, in contrast to setWaitableStateBase.
    // Whoever sets it must reset it to null before the waiter goes away.
    void setLoopWaiter(sandove::LoopWaiter* waiter) { _loopWaiter = waiter; }

    // The node steps call this before any lookup, so a step is announced even when its node then
    // turns out to be missing.
    void onTreeStepStart(const std::string& blockId);
    // Steps call this at their end whether or not something failed, so it has to accept an error
    // object that was never set. Queries that have no block of their own pass an empty id.
    void processError(const std::string& blockId, const TesmorErrorInfo& error);

    // Tree properties.
    bool temporaryVariablesBool = false;
    // These properties are public data with initial values, so reading one before any step has
    // written it gives false, 0 or an empty text and not an indeterminate value.
    float temporaryVariablesFloat = 0;
    int32_t temporaryVariablesInt = 0;
    std::string temporaryVariablesString;
    bool videoIsSuccess = false;

    // Variables of every scope.
    std::string getGlobalString(std::string name);
    float getGlobalFloat(std::string name);
    // The global, coder and custom scopes are written as text, so a number has to be passed in its
    // text form, such as "12.5", even if it is later wanted through a float getter.
    void setGlobalDataVar(std::string blockId, std::string name, std::string value);
    std::string getCoderString(std::string name);
    float getCoderFloat(std::string name);
    void setCoderDataVar(std::string blockId, std::string name, std::string value);
    // The one variable setter here that takes a path, and it stands before the name. All four
    // arguments are strings, so a wrong order compiles without a word.
    void setSubTesmorCoderDataVar(std::string blockId, std::string path, std::string name, std::string value);
    std::string getCustomString(std::string name);
    float getCustomFloat(std::string name);
    void setCustomDataVar(std::string blockId, std::string name, std::string value);
    // The delta is the number itself and not the name of a variable, unlike the arguments that end
    // in Var.
    void addCustomDataVar(std::string blockId, std::string name, float delta);
    // Local values are kept apart by type, in _localTreeFloats and _localTreeStrings, so one name
    // can exist in either map, in both or in neither.
    void storageTemporaryVariables(std::string name, float value);
    void storageTemporaryVariablesString(std::string name, std::string value);
    float getLocalTreeFloat(std::string name);
    std::string getLocalTreeString(std::string name);
    void storageTemporaryVariableBool(bool value);
    bool getFunBoolVar(std::string name);
    std::string getFunStringVar(std::string name);
    // These add to a pair of maps separate from _funBoolVars and _funStringVars, so values
    // collected here do not overwrite those that setFunVars gave to this tree.
    void addFunLocalBoolToMap(std::string name, bool value);
    void addFunLocalStringToMap(std::string name, std::string value);
    void clearFunLocalMap();
    void customFunc(std::string blockId, std::string treeName);
    void vuzCustomFunc(std::string blockId, std::string path, std::string treeName);

    // Lists, texts and numbers.
    void globalListVarAdd(std::string blockId, std::string list, std::string value);
    // The count is returned as a float, which holds whole numbers exactly up to 16,777,216; past
    // that, neighbouring counts can no longer be told apart.
    float globalListVarCount(std::string list);
    void globalListVarDeleteAll(std::string blockId, std::string list);
    void globalListVarDeleteOne(std::string blockId, std::string list, int32_t index);
    // The position comes back as a float, whereas the list steps take an int32_t index, so a
    // result used to delete, insert or replace is converted on the way.
    float globalListVarFindValueID(std::string list, std::string value);
    bool globalListVarHasValue(std::string list, std::string value);
    std::string globalListVarIndexValue(std::string list, int32_t index);
    void globalListVarInsertBefore(std::string blockId, std::string list, int32_t index, std::string value);
    void globalListVarReplace(std::string blockId, std::string list, int32_t index, std::string value);
    // The arguments are names: with "a" and "b" passed in, the values stored under a and b are
    // compared, not the letters themselves.
    bool stringEqual(std::string aVar, std::string bVar);
    float stringLen(std::string textVar);
    std::string stringLink(std::string aVar, std::string bVar);
    std::string stringLinkMoreOperator(std::string aVar, std::string bVar, std::string cVar, std::string dVar,
                                       std::string eVar);
    bool findSubString(std::string textVar, std::string partVar);
    // Takes the text itself, while stringLen and findSubString take the name of a variable that
    // holds the text.
    float stringToFloat(std::string text);
    std::string floatToString(float value);
    std::string floatFormat(float value, int32_t decimals);
    // The operation is a plain integer, so the compiler cannot reject a code that has no meaning
    // here.
    float numberOperator(std::string nameVar, int32_t operation);
    float numModOperator(std::string dividendVar, std::string divisorVar);
    // Returns text, unlike randOperator, which returns a float, so the two results cannot be
    // stored through the same local setter.
    std::string numRandOperator(std::string nameVar);
    float randOperator(std::string aVar, std::string bVar);

    // Scene nodes.
    void showNode(std::string blockId, std::string key);
    void hiddenNode(std::string blockId, std::string key);
    void showVuzNode(std::string blockId, std::string path, std::string key);
    void hiddenVuzNode(std::string blockId, std::string path, std::string key);
    void showSelf(std::string blockId);
    void hiddenSelf(std::string blockId);
    // The queries take no block id and announce nothing, so reading a node's state leaves no trace
    // of a step unless the lookup fails.
    bool isHiddenNode(std::string key);
    bool isHiddenVuzNode(std::string path, std::string key);
    float nodeGetPosX(std::string key);
    float nodeGetPosY(std::string key);
    float sceneNodeGetPosX(std::string path, std::string key);
    float sceneNodeGetPosY(std::string path, std::string key);
    float nodeGetGlobalPosX(std::string key);
    float nodeGetGlobalPosY(std::string key);
    float sceneNodeGetGlobalPosX(std::string path, std::string key);
    float sceneNodeGetGlobalPosY(std::string path, std::string key);
    void nodeSetPos(std::string blockId, std::string key, std::string xVar, std::string yVar);
    void sceneNodeSetPos(std::string blockId, std::string path, std::string key, std::string xVar, std::string yVar);
    // The angle is a number here, while playRotationAnim takes the name of a variable holding it.
    // Passing a variable's name to this one does not compile.
    void setNodeRotation(std::string blockId, std::string key, float angle);
    void setSubvuzNodeRotation(std::string blockId, std::string path, std::string key, float angle);
    void setNodeScale(std::string blockId, std::string key, std::string xVar, std::string yVar);
    void setSubvuzNodeScale(std::string blockId, std::string path, std::string key, std::string xVar, std::string yVar);
    void setLabelTitle(std::string blockId, std::string key, std::string text);
    void setSceneLabelTitle(std::string blockId, std::string path, std::string key, std::string text);
    void updateLabelPlaceHolder(std::string blockId, std::string key, std::string aVar, std::string bVar,
                                std::string cVar, std::string dVar);
    void updateSceneLabelPlaceHolder(std::string blockId, std::string path, std::string key, std::string aVar,
                                     std::string bVar, std::string cVar, std::string dVar);
    void vuzProgressBar(std::string blockId, std::string key, float percentage);
    void sceneProgressBar(std::string blockId, std::string path, std::string key, float percentage);
    void setSpriteImage(std::string blockId, std::string key, std::string imageVar);
    void setSubvuzSpriteImage(std::string blockId, std::string path, std::string key, std::string imageVar);
    void setSpritePlist(std::string blockId, std::string key, std::string sheetVar, std::string frameVar);
    void setSubvuzSpritePlist(std::string blockId, std::string path, std::string key, std::string sheetVar,
                              std::string frameVar);
    // The Spine and Spine4 forms are not interchangeable: the node must be of the runtime that the
    // step names, otherwise it is left alone and an error is reported.
    void setSpineSkeletonSkin(std::string blockId, std::string key, std::string skin);
    void setSpineSkelFrame(std::string blockId, std::string key, std::string animation, bool loop);
    void setSpine4SkeletonSkin(std::string blockId, std::string key, std::string skin);
    void setSpine4SkelFrame(std::string blockId, std::string key, std::string animation, bool loop);
    void setSubVuzSpineSkeletonSkin(std::string blockId, std::string path, std::string key, std::string skin);
    void setSubVuzSpineSkelFrame(std::string blockId, std::string path, std::string key, std::string animation,
                                 bool loop);
    void setSubVuzSpine4SkeletonSkin(std::string blockId, std::string path, std::string key, std::string skin);
    void setSubVuzSpine4SkelFrame(std::string blockId, std::string path, std::string key, std::string animation,
                                  bool loop);
    void setButtonEnable(std::string blockId, std::string key, bool enabled);
    void setSubvuzButtonEnable(std::string blockId, std::string path, std::string key, bool enabled);
    void messageSend(std::string blockId, std::string key, std::string valueVar);
    void stopTimeLine(std::string blockId);
    void stopSubvuzTimeLine(std::string blockId, std::string path);

    // Animated and timed steps.
    void playRotationAnim(std::string blockId, std::string key, std::string durationVar, std::string angleVar);
    void playRotationAnimWait(std::string blockId, std::string key, std::string durationVar, std::string angleVar);
    void playRotationAnimWithCallBack(std::string blockId, std::string key, std::string durationVar,
                                      std::string angleVar, std::string callbackTree);
    void playSubvuzRotationAnim(std::string blockId, std::string path, std::string key, std::string durationVar,
                                std::string angleVar);
    void playSubvuzRotationAnimWait(std::string blockId, std::string path, std::string key, std::string durationVar,
                                    std::string angleVar);
    void playSubvuzRotationAnimWithCallBack(std::string blockId, std::string path, std::string key,
                                            std::string durationVar, std::string angleVar, std::string callbackTree);
    void playScaleAnim(std::string blockId, std::string key, std::string durationVar, std::string scaleVar);
    void playScaleAnimWait(std::string blockId, std::string key, std::string durationVar, std::string scaleVar);
    void playScaleAnimWithCallBack(std::string blockId, std::string key, std::string durationVar, std::string scaleVar,
                                   std::string callbackTree);
    void playSubvuzScaleAnim(std::string blockId, std::string path, std::string key, std::string durationVar,
                             std::string scaleVar);
    void playSubvuzScaleAnimWait(std::string blockId, std::string path, std::string key, std::string durationVar,
                                 std::string scaleVar);
    void playSubvuzScaleAnimWithCallBack(std::string blockId, std::string path, std::string key,
                                         std::string durationVar, std::string scaleVar, std::string callbackTree);
    // The timed counterpart of vuzProgressBar. That one takes the percentage itself; this one
    // takes the names of the variables holding the duration, the start and the end.
    void progressBarUpdate(std::string blockId, std::string key, std::string durationVar, std::string fromVar,
                           std::string toVar);
    void sceneProgressBarUpdate(std::string blockId, std::string path, std::string key, std::string durationVar,
                                std::string fromVar, std::string toVar);
    void labelNumberIncrease(std::string blockId, std::string key, std::string durationVar, std::string fromVar,
                             std::string toVar);
    void sceneLabelNumberIncrease(std::string blockId, std::string path, std::string key, std::string durationVar,
                                  std::string fromVar, std::string toVar);
    // This family has no sub-scene form, which is why animateFile has no path parameter.
    void nodeSetAnimAction(std::string blockId, std::string key, std::string file, std::string fromXVar,
                           std::string fromYVar, std::string toXVar, std::string toYVar);
    void nodeSetAnimWaitAction(std::string blockId, std::string key, std::string file, std::string fromXVar,
                               std::string fromYVar, std::string toXVar, std::string toYVar);
    // Here callbackTree stands before the coordinates, while in the rotation and scale families it
    // comes last. With string arguments throughout, a call written in the other order still
    // compiles.
    void nodeSetAnimActionWithCallBack(std::string blockId, std::string key, std::string file, std::string callbackTree,
                                       std::string fromXVar, std::string fromYVar, std::string toXVar,
                                       std::string toYVar);
    void playTimeLine(std::string blockId, std::string sequenceId);
    void playTimeLineWait(std::string blockId, std::string sequenceId);
    void playTimeLineWithCallBack(std::string blockId, std::string sequenceId, std::string callbackTree);
    void playSubvuzTimeLine(std::string blockId, std::string path, std::string sequenceId);
    void playSubvuzTimeLineWait(std::string blockId, std::string path, std::string sequenceId);
    void playSubvuzTimeLineWithCallBack(std::string blockId, std::string path, std::string sequenceId,
                                        std::string callbackTree);
    void playWiseSound(std::string blockId, std::string bankVar, std::string eventVar);

    // Notifications, ads, sub-trees and loops.
    void notifyDevelopment(std::string blockId, std::string nameVar);
    void notifyDevelopmentWait(std::string blockId, std::string nameVar);
    void notifyDevelopmentWithParam(std::string blockId, std::string nameVar, std::string paramVar);
    void notifyDevelopmentWithParamWait(std::string blockId, std::string nameVar, std::string paramVar);
    void notifyDevelopmentWithParamAndNode(std::string blockId, std::string nameVar, std::string paramVar,
                                           std::string key);
    void notifyDevelopmentWithParamAndNodeWait(std::string blockId, std::string nameVar, std::string paramVar,
                                               std::string key);
    void notifyDevelopmentWithParamAndSubvuzNode(std::string blockId, std::string nameVar, std::string paramVar,
                                                 std::string path, std::string key);
    void notifyDevelopmentWithParamAndSubvuzNodeWait(std::string blockId, std::string nameVar, std::string paramVar,
                                                     std::string path, std::string key);
    void updateSubTesmorVariables(std::string blockId, std::string path, std::string displayName);
    void showInterstitialAds(std::string blockId, std::string placement);
    void showRewardVideoAds(std::string blockId, std::string placement);
    bool rewardVideoIsLoad(std::string placement);
    // Has no block id, unlike the steps around it, so there is none under which it could announce
    // itself or report an error.
    void startLoop(std::string treeName);
    float getLoopTimes();
    void onLoopEnd();

    // State getters; their texts are not read.
    Status getTimeLineState(std::string);
    Status getSubvuzTimeLineState(std::string, std::string);
    Status getNodeAnimState(std::string, std::string);
    Status getRotationAnimState(std::string);
    Status getScaleAnimState(std::string);
    Status getSubvuzRotationAnimState(std::string, std::string);
    Status getSubvuzScaleAnimState(std::string, std::string);
    Status getTreeState();
    Status getSubVuzTreeState(std::string);
    Status getLoopState(std::string);
    Status getNotifyDevelopmentState(std::string);
    Status getInterstitialAdsState(std::string);
    Status getRewardVideoAdsState(std::string);

private:
    /// Polls the current waitable step, as every getter does.
    Status pollWaitableStep(bool setsWaiting);
    // The manager is a parameter and not simply _tesmorVuzManager, so the tree can be started in a
    // sub-scene's manager as well as in its own.
    void startSubTree(sandove::TesmorVuzManager* target, const std::string& treeName);
    // A null paramVar means no parameter, a null key no node, and a null path the own scene. A
    // path only makes sense together with a key, and no public form passes one without the other.
    void notify(const std::string& blockId, const std::string& nameVar, const std::string* paramVar, bool wait,
                const std::string* path, const std::string* key);
    void playTimelineWait(const std::string& blockId, const std::string* path, const std::string& sequenceId);
    void playTimelineCallback(const std::string& blockId, const std::string* path, const std::string& sequenceId,
                              const std::string& callbackTree);
    /// `form` 0 plain, 1 waitable, 2 callback.
    template <typename Family>
    void animate(const std::string& blockId, const std::string* path, const std::string& key,
                 std::initializer_list<const std::string*> numberVars, int form, const std::string* callbackTree);
    // The form has the same values as in animate, and callbackTree matters only for form 2.
    void animateFile(const std::string& blockId, const std::string& key, const std::string& file, int form,
                     const std::string* callbackTree, const std::string& fromXVar, const std::string& fromYVar,
                     const std::string& toXVar, const std::string& toYVar);
    /// The node under the key, in this scene or (with a path) in a sub-scene; none, with the error, when missing.
    engine::Node* findNode(const std::string* path, const std::string& key, TesmorErrorInfo& error);
    float nodePosition(const std::string* path, const std::string& key, bool world, bool y);
    void setNodeVisible(const std::string& blockId, const std::string* path, const std::string& key, bool visible);
    void setPairFromVars(const std::string& blockId, const std::string* path, const std::string& key,
                         const std::string& xVar, const std::string& yVar, bool scale);
    void setLabel(const std::string& blockId, const std::string* path, const std::string& key, const std::string& text);
    void updatePlaceHolder(const std::string& blockId, const std::string* path, const std::string& key,
                           const std::string* vars[4]);
    void skeletonStep(const std::string& blockId, const std::string* path, const std::string& key, bool version4,
                      const std::function<void(skeleton::SkeletonNode&)>& change);
    void setButton(const std::string& blockId, const std::string* path, const std::string& key, bool enabled);

    bool _isRunning = false;
    // Marks that a getter has found the current waiter pending, which lets updateBySubTree tick at
    // once. beginWaitableStep clears it so that a new waiter does not inherit the mark of the one
    // before.
    bool _waitingForStep = false;
    // Not owned. The manager owns the tree, so an owning reference back to it would keep both
    // alive for good.
    sandove::TesmorVuzManager* _tesmorVuzManager = nullptr;
    std::string _treeName;
    // The transparent comparator std::less<> lets a lookup use a string_view or a literal without
    // building a std::string first.
    std::map<std::string, float, std::less<>> _localTreeFloats;
    std::map<std::string, std::string, std::less<>> _localTreeStrings;
    std::map<std::string, bool, std::less<>> _funBoolVars;
    std::map<std::string, std::string, std::less<>> _funStringVars;
    // These two have exactly the types that setFunVars takes, so the collected values can be
    // handed to another tree as whole maps.
    std::map<std::string, bool> _funLocalBoolMap;
    std::map<std::string, std::string> _funLocalStringMap;
    // Optional: it stays null unless setDebugDelegate is called, so it has to be tested before
    // use.
    sandove::TesmorDebugDelegate* _debugDelegate = nullptr;
    // The counted reference keeps a waiter alive while the tree waits on it, even if whoever
    // created it lets go of it.
    engine::RefPtr<sandove::WaitableStateBase> _waitableStateBase;
    // Each entry shares a small cell holding the delegate's address, which keeps the cell alive
    // but not the delegate. A destroyed delegate writes null into its cell, so the inner pointer
    // must be tested before each call.
    std::vector<VuzTesmorTreeDelegate::Handle> _treeDelegates;
    // Held without a reference, unlike _waitableStateBase, so this field alone does not keep the
    // loop's waiter alive.
    sandove::LoopWaiter* _loopWaiter = nullptr;
};

}  // namespace vuz
