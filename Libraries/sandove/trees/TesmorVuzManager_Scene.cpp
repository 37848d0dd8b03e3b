/*
 * Carries out the work that tree steps ask of a scene: finding nodes, changing labels, sprites and
 * progress bars, playing animations and timelines, and reading or writing variables and lists. A
 * step names its target by key; the lookup turns the key into a node, a cast checks its kind, and
 * only then is it changed. The sub-scene variants find the other manager by path and call the same
 * method there. A step that fails leaves the scene as it was and notes the reason in the error
 * record. Variables are stored as text and turned into numbers on reading.
 */
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine_ext/nodes/VuzLabel.h"
#include "engine_ext/services/VuzAd.h"
#include "engine_ext/services/VuzAudio.h"
#include "sandove/SandoveAnim/SandoveAnim.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/trees/BTManger.h"
#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzTesmorTree.h"

// What the trees of a scene do to its nodes, timelines and variables. Failures go into the error record, code 2.

namespace sandove {

using engine::Node;

// Lookups.

Node* TesmorVuzManager::lookUp(const std::string& key, TesmorErrorInfo& error) const {
    const auto found = _nodesByKey.find(key);
    // A node that is gone counts as missing: the table does not keep nodes alive.
    if (found != _nodesByKey.end()) {
        // A weak reference to a destroyed node yields null, and the search then ends in the same
        // error as an unknown key.
        if (Node* node = found->second.get()) return node;
    }
    // Names the scene as well as the key, because the same key can occur in several scenes.
    error.set(TesmorErrorInfo::kManager, "没找到【{}】中的【{}】节点", _tesmorId, key);
    return nullptr;
}

Node* TesmorVuzManager::lookUpInSubScene(const std::string& path, const std::string& key, bool subSceneMessage,
                                         TesmorErrorInfo& error) const {
    TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, error);
    if (!sub) {
        if (subSceneMessage) error.set(TesmorErrorInfo::kManager, "[{}] 子vuz不存在", path);
        return nullptr;
    }
    // Searches the sub-scene's own table, so an error about the key carries the sub-scene's id and
    // not this one's.
    return sub->lookUp(key, error);
}

Node* TesmorVuzManager::getNodeByKey(const std::string& key, TesmorErrorInfo& error) const {
    return lookUp(key, error);
}
Node* TesmorVuzManager::getControlByKey(const std::string& key, TesmorErrorInfo& error) const {
    return lookUp(key, error);
}
Node* TesmorVuzManager::getSpineByKey(const std::string& key, TesmorErrorInfo& error) const {
    return lookUp(key, error);
}
Node* TesmorVuzManager::getSpine4ByKey(const std::string& key, TesmorErrorInfo& error) const {
    return lookUp(key, error);
}
Node* TesmorVuzManager::getSubvuzNodeByKey(const std::string& path, const std::string& key,
                                           TesmorErrorInfo& error) const {
    // Passes false, so an unknown path is reported once, by getTesmorVuzManagerByPath; the three
    // variants below add the second wording.
    return lookUpInSubScene(path, key, false, error);
}
Node* TesmorVuzManager::getSubvuzControlByKey(const std::string& path, const std::string& key,
                                              TesmorErrorInfo& error) const {
    return lookUpInSubScene(path, key, true, error);
}
Node* TesmorVuzManager::getSubvuzSpineByKey(const std::string& path, const std::string& key,
                                            TesmorErrorInfo& error) const {
    return lookUpInSubScene(path, key, true, error);
}
Node* TesmorVuzManager::getSubvuzSpine4ByKey(const std::string& path, const std::string& key,
                                             TesmorErrorInfo& error) const {
    return lookUpInSubScene(path, key, true, error);
}

VUZAnimationManager* TesmorVuzManager::getSubVUZAnimationManager(const std::string& path) const {
    // The signature has no error record, so the reason for a failed lookup is dropped and the
    // caller only sees null.
    TesmorErrorInfo scratch;
    TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, scratch);
    return sub ? sub->getVUZAnimationManager() : nullptr;
}

// Scene changes.

void TesmorVuzManager::showNode(const std::string& key, TesmorErrorInfo& error) {
    if (Node* node = lookUp(key, error)) node->setVisible(true);
}

// Text can sit on two unrelated kinds of node, the engine's label and VuzLabel, so both casts are
// tried before the node is refused. updatePlaceHolder follows the same pattern.
void TesmorVuzManager::setLabelTitle(const std::string& key, const std::string& text, TesmorErrorInfo& error) {
    Node* node = lookUp(key, error);
    if (!node) return;
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        label->setLocalizationString(text);
    } else if (auto* twoLayer = dynamic_cast<VuzLabel*>(node)) {
        twoLayer->setLocalizationString(text);
    } else {
        error.set(TesmorErrorInfo::kManager, "[{}] 名字对应的节点不是字体", key);
    }
}

void TesmorVuzManager::updatePlaceHolder(const std::string& key, const std::string& a, const std::string& b,
                                         const std::string& c, const std::string& d, TesmorErrorInfo& error) {
    Node* node = lookUp(key, error);
    if (!node) return;
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        // All four values are passed on every call; one that is not needed still has to be given
        // by the caller.
        label->updatePlaceHolderContent(a, b, c, d);
    } else if (auto* twoLayer = dynamic_cast<VuzLabel*>(node)) {
        twoLayer->updatePlaceHolderContent(a, b, c, d);
    } else {
        error.set(TesmorErrorInfo::kManager, "[{}] 名字对应的节点不是字体", key);
    }
}

void TesmorVuzManager::vuzProgressBar(const std::string& key, float percentage, TesmorErrorInfo& error) {
    Node* node = lookUp(key, error);
    if (!node) return;
    if (auto* bar = dynamic_cast<engine::ProgressTimer*>(node)) {
        // The percentage goes through as it is; no limits are applied here.
        bar->setPercentage(percentage);
    } else {
        error.set(TesmorErrorInfo::kManager, kNotOfKind, key, "进度条");
    }
}

// Shared by the X and Y getters; `y` picks the coordinate. A failed lookup and a node without a
// parent both give 0 with an error.
float TesmorVuzManager::globalPosition(const std::string& key, bool y, TesmorErrorInfo& error) const {
    Node* node = lookUp(key, error);
    if (!node) return 0;
    Node* parent = node->getParent();
    if (!parent) {
        error.set(TesmorErrorInfo::kManager, "没有找到父节点无法转化为世界坐标");
        return 0;
    }
    // A node's position is given in its parent's space, so the parent has to convert it. If that
    // space has its origin at world (100, 50), unscaled and unrotated, a node at (10, 5) yields
    // 110 for X and 55 for Y.
    const engine::Vec2 world = parent->convertToWorldSpace(node->getPosition());
    return y ? world.y : world.x;
}

float TesmorVuzManager::getNodeGlobalPostionX(const std::string& key, TesmorErrorInfo& error) const {
    return globalPosition(key, false, error);
}

float TesmorVuzManager::getNodeGlobalPostionY(const std::string& key, TesmorErrorInfo& error) const {
    return globalPosition(key, true, error);
}

void TesmorVuzManager::setSpriteImage(const std::string& key, const std::string& image, TesmorErrorInfo& error) {
    Node* node = lookUp(key, error);
    if (!node) return;
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite) {
        error.set(TesmorErrorInfo::kManager, kNotOfKind, key, "精灵");
        return;
    }
    // Loads the image into the cache first. If that fails, the sprite keeps its present texture
    // and the error names the image.
    if (engine::TextureCache::getInstance()->addImage(image)) {
        sprite->setTexture(image);
    } else {
        error.set(TesmorErrorInfo::kManager, "[{}] 没有找到这个纹理", image);
    }
}

void TesmorVuzManager::setSpritePlist(const std::string& key, const std::string& sheet, const std::string& frame,
                                      TesmorErrorInfo& error) {
    Node* node = lookUp(key, error);
    if (!node) return;
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite) {
        error.set(TesmorErrorInfo::kManager, kNotOfKind, key, "精灵");
        return;
    }
    // Frames come from the animation manager, so without one the frame counts as not found and the
    // sprite stays unchanged.
    engine::SpriteFrame* found =
        _vuzAnimationManager ? _vuzAnimationManager->getSpriteFrameByName(frame, sheet, true) : nullptr;
    if (found) {
        sprite->setSpriteFrame(found);
    } else {
        error.set(TesmorErrorInfo::kManager, "[{}] [{}] 没有找到这个纹理", sheet, frame);
    }
}

// `from` and `to` are world points. True means that the animation has started, not that it has
// ended; on false the callback is not called, so a caller that waits for it has to go on by
// itself.
bool TesmorVuzManager::runAnimFile(Node* node, const std::string& file, engine::Vec2 from, engine::Vec2 to, bool turn,
                                   std::function<void()> callback, TesmorErrorInfo& error) {
    // A missing node and a node without a parent are treated alike, as neither offers a space to
    // convert the points into.
    Node* parent = node ? node->getParent() : nullptr;
    if (!parent) {
        error.set(TesmorErrorInfo::kManager, "播放动画文件的节点，没有父节点，所以他不能播放");
        return false;
    }
    SandoveAnim* anim = SandoveAnim::createFromAnimFile(file);
    // A file that the content lacks plays nothing and calls nothing back, as a node without a parent does.
    if (!anim->isLoaded()) {
        error.set(TesmorErrorInfo::kManager, "[{}] 没有找到这个动画文件", file);
        return false;
    }
    // The action moves the node within its parent, so the points are converted to that space. This
    // has to come before getAction, which is called on the same object and should find both points
    // set.
    anim->startPoint = parent->convertToNodeSpace(from);
    anim->endPoint = parent->convertToNodeSpace(to);
    // The sequence runs the callback after the animation. Actions that the node already has are
    // not stopped here.
    node->runAction(engine::Sequence::create(anim->getAction(turn), engine::CallFunc::create(std::move(callback))));
    return true;
}

void TesmorVuzManager::nodeSetAnimAction(const std::string& key, const std::string& file, engine::Vec2 from,
                                         engine::Vec2 to, bool turn, TesmorErrorInfo& error) {
    // Nobody waits for this animation, so the callback is an empty function. Its result is not
    // needed either, since a failure is already in `error`.
    if (Node* node = lookUp(key, error))
        runAnimFile(
            node, file, from, to, turn, [] {}, error);
}

// Reads a leading number and ignores what follows it: \" -42abc\" gives -42 and \"7\" gives 7,
// while \"abc\", \"- 5\" and blank text give none.
std::optional<int> TesmorVuzManager::parseSequenceId(const std::string& text) {
    size_t at = text.find_first_not_of(" \t\n\v\f\r");
    // Empty text and text of blanks alone end here, so text[at] below is within the string.
    if (at == std::string::npos) return std::nullopt;
    bool negative = false;
    // Takes one sign at most and steps past it. In \"+-3\" the second sign is no digit, so the
    // text gives none.
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    int64_t value = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        value = value * 10 + (text[at] - '0');
        // Stops long digit runs before they overflow. The value is at most 2^32 when it is
        // multiplied, so the next step stays far below the limit of 64 bits. Numbers between the
        // 32-bit limit and 2^32 pass here and are refused by the range check.
        if (value > int64_t{1} << 32) return std::nullopt;
    }
    // Tells \"0\", which has one digit and is valid, from text such as \"+\" that has none.
    if (digits == 0) return std::nullopt;
    // The sign is applied before the range check, so \"-2147483648\" is accepted while
    // \"2147483648\" is refused.
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int>(value);
}

void TesmorVuzManager::playSequence(const std::string& sequenceId, int tag) {
    // A text that is no 32-bit number names no timeline, and plays nothing.
    const std::optional<int> id = parseSequenceId(sequenceId);
    // Without an animation manager the call does nothing, and no error is reported for that or for
    // a bad id.
    if (_vuzAnimationManager && id) _vuzAnimationManager->runAnimationsWithTag(*id, tag);
}

void TesmorVuzManager::playTimeLine(const std::string& sequenceId, TesmorErrorInfo&) {
    // Each call takes a new tag, starting from 1, so two plays of one timeline can be told apart.
    playSequence(sequenceId, static_cast<int>(++_animCounter));
}

void TesmorVuzManager::playOneTimeLine(const std::string& sequenceId, int tag, TesmorErrorInfo&) {
    // The caller chooses the tag here, and the counter is not touched; getAnimIndex supplies one
    // that playTimeLine has not used.
    playSequence(sequenceId, tag);
}

void TesmorVuzManager::stopTimeLine(TesmorErrorInfo&) {
    if (_vuzAnimationManager) _vuzAnimationManager->stopAllNodeAction();
}

void TesmorVuzManager::playSubvuzTimeLine(const std::string& path, const std::string& sequenceId,
                                          TesmorErrorInfo& error) {
    // The sub-scene's manager plays the timeline on its own animation manager and takes the tag
    // from its own counter, so tags of different scenes can be equal.
    if (TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, error)) sub->playTimeLine(sequenceId, error);
}

void TesmorVuzManager::stopSubvuzTimeLine(const std::string& path, TesmorErrorInfo& error) {
    if (TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, error)) sub->stopTimeLine(error);
}

void TesmorVuzManager::playWiseSound(const std::string& bank, const std::string& event) {
    vuzprotocol::VuzAudio::getInstance()->playAudio(bank, event);
}

bool TesmorVuzManager::rewardVideoIsLoad(const std::string& placement) {
    // Asks only whether a video is there for the placement; it does not start one.
    return vuzprotocol::VuzAd::getInstance()->hasVideo(placement);
}

void TesmorVuzManager::subvuzProgressBar(const std::string& path, const std::string& key, float percentage,
                                         TesmorErrorInfo& error) {
    // An unknown path leaves its error and changes nothing. Otherwise the sub-scene's method
    // reports into the same record, so the caller checks one place for both.
    if (TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, error)) sub->vuzProgressBar(key, percentage, error);
}

float TesmorVuzManager::getSubvuzNodeGlobalPostionX(const std::string& path, const std::string& key,
                                                    TesmorErrorInfo& error) const {
    TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, error);
    // 0 stands for an unknown path, a missing node and a node without a parent alike; `error`
    // holds the reason. The point is in world space, so it can be compared with one from another
    // scene.
    return sub ? sub->getNodeGlobalPostionX(key, error) : 0;
}

float TesmorVuzManager::getSubvuzNodeGlobalPostionY(const std::string& path, const std::string& key,
                                                    TesmorErrorInfo& error) const {
    TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, error);
    return sub ? sub->getNodeGlobalPostionY(key, error) : 0;
}

void TesmorVuzManager::setSubvuzLabelTitle(const std::string& path, const std::string& key, const std::string& text,
                                           TesmorErrorInfo& error) {
    if (TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, error)) sub->setLabelTitle(key, text, error);
}

void TesmorVuzManager::updateSubvuzPlaceHolder(const std::string& path, const std::string& key, const std::string& a,
                                               const std::string& b, const std::string& c, const std::string& d,
                                               TesmorErrorInfo& error) {
    // The placeholder values go through unchanged, and the check for the kind of node happens in
    // the sub-scene's manager.
    if (TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, error)) sub->updatePlaceHolder(key, a, b, c, d, error);
}

void TesmorVuzManager::setSubvuzSpriteImage(const std::string& path, const std::string& key, const std::string& image,
                                            TesmorErrorInfo& error) {
    if (TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, error)) sub->setSpriteImage(key, image, error);
}

void TesmorVuzManager::setSubvuzSpritePlist(const std::string& path, const std::string& key, const std::string& sheet,
                                            const std::string& frame, TesmorErrorInfo& error) {
    // The frame is looked up through the sub-scene's animation manager, not through this one's.
    if (TesmorVuzManager* sub = getTesmorVuzManagerByPath(path, error)) sub->setSpritePlist(key, sheet, frame, error);
}

// Variables.

std::string TesmorVuzManager::getGlobalString(const std::string& name, TesmorErrorInfo& error) const {
    // BTManger keeps these values outside the scene, so what one scene's trees write can be read
    // by another's.
    return BTManger::getInstance()->getGlobalDataVar(name, error);
}

float TesmorVuzManager::getGlobalFloat(const std::string& name, TesmorErrorInfo& error) const {
    // The text is parsed even when the lookup has failed, so `error` has to be checked before the
    // number is used.
    return vuz::TesmorNumbers::parse(getGlobalString(name, error));
}

void TesmorVuzManager::setGlobalDataVar(const std::string& name, const std::string& value) {
    BTManger::getInstance()->setGlobalDataVar(name, value);
}

namespace {

// Serves coder and custom variables alike. The value comes back as a copy, so a later write does
// not change it under the caller.
std::string readVariable(const std::map<std::string, std::string, std::less<>>& variables, const std::string& scene,
                         const std::string& name, TesmorErrorInfo& error) {
    if (const auto found = variables.find(name); found != variables.end()) return found->second;
    error.set(TesmorErrorInfo::kManager, "[{}]中的没有找到[{}]变量", scene, name);
    // A variable that holds empty text returns the same as a missing one; only the error separates
    // them.
    return {};
}

}  // namespace

std::string TesmorVuzManager::getCoderString(const std::string& name, TesmorErrorInfo& error) const {
    // Coder and custom variables sit in separate tables, so one name can have a different value in
    // each.
    return readVariable(_coderDataVars, _tesmorId, name, error);
}

float TesmorVuzManager::getCoderFloat(const std::string& name, TesmorErrorInfo& error) const {
    return vuz::TesmorNumbers::parse(getCoderString(name, error));
}

void TesmorVuzManager::setCoderDataVar(const std::string& name, const std::string& value) {
    // Creates the variable or overwrites it; unlike reading, writing has no failure to report.
    _coderDataVars.insert_or_assign(name, value);
}

std::string TesmorVuzManager::getCustomString(const std::string& name, TesmorErrorInfo& error) const {
    return readVariable(_customDataVars, _tesmorId, name, error);
}

float TesmorVuzManager::getCustomFloat(const std::string& name, TesmorErrorInfo& error) const {
    return vuz::TesmorNumbers::parse(getCustomString(name, error));
}

void TesmorVuzManager::setCustomDataVar(const std::string& name, const std::string& value) {
    _customDataVars.insert_or_assign(name, value);
}

// Lists. An index is in range from 0 to the count less one; a negative one never is.

std::vector<std::string>* TesmorVuzManager::listAt(const std::string& name, int32_t index, std::string_view action,
                                                   TesmorErrorInfo& error) {
    // The index operator creates an unknown list, so after a refused access the list exists and is
    // empty.
    std::vector<std::string>& list = _listVars[name];
    // The cast handles negative indexes in the same test: -1 becomes 4294967295, which is beyond
    // the size of the list. With three elements 0, 1 and 2 pass, and 3 is refused.
    if (static_cast<uint32_t>(index) < list.size()) return &list;
    error.set(TesmorErrorInfo::kManager, "{}下标【{}】超出的全局数组【{}】的上限【{}】", action, index, name,
              list.size());
    return nullptr;
}

std::vector<std::string>& TesmorVuzManager::getGlobalVector(const std::string& name) {
    // std::map does not move its elements when others are added, so the reference stays good while
    // further lists are created.
    return _listVars[name];
}

void TesmorVuzManager::setList(const std::string& name, std::vector<std::string> list) {
    // An existing list gets the new contents in place, so a reference from getGlobalVector then
    // shows them.
    _listVars.insert_or_assign(name, std::move(list));
}

void TesmorVuzManager::listVarAdd(const std::string& name, const std::string& value) {
    _listVars[name].push_back(value);
}

float TesmorVuzManager::listVarCount(const std::string& name) {
    // Trees work with float numbers. A float holds whole numbers exactly up to 16777216, so larger
    // counts may be rounded.
    return static_cast<float>(_listVars[name].size());
}

void TesmorVuzManager::listVarDeleteAll(const std::string& name) {
    // Empties the list but keeps its entry; an unknown list is created empty.
    _listVars[name].clear();
}

void TesmorVuzManager::listVarDeleteOne(const std::string& name, int32_t index, TesmorErrorInfo& error) {
    // Later elements move down by one: deleting index 1 from [a, b, c] leaves [a, c], so a tree
    // that deletes in a loop has to allow for the shift.
    if (std::vector<std::string>* list = listAt(name, index, "删除的", error)) list->erase(list->begin() + index);
}

float TesmorVuzManager::listVarFindValueID(const std::string& name, const std::string& value, TesmorErrorInfo& error) {
    const std::vector<std::string>& list = _listVars[name];
    const auto found = std::ranges::find(list, value);
    // With [a, b, b], looking for b gives 1. Elements are compared as exact text, so \"1\" and
    // \"1.0\" differ.
    if (found != list.end()) return static_cast<float>(found - list.begin());
    error.set(TesmorErrorInfo::kManager, "数组【{}】中没有找到【{}】", name, value);
    return 0;
}

bool TesmorVuzManager::listVarHasValue(const std::string& name, const std::string& value) {
    const std::vector<std::string>& list = _listVars[name];
    // Reports no error for an absent value, which makes it the way to test before
    // listVarFindValueID.
    return std::ranges::find(list, value) != list.end();
}

std::string TesmorVuzManager::listVarIndexValue(const std::string& name, int32_t index, TesmorErrorInfo& error) {
    const std::vector<std::string>* list = listAt(name, index, "取值时", error);
    // Empty text is returned on a bad index and can also be a real element, so the caller has to
    // look at `error`.
    return list ? (*list)[static_cast<size_t>(index)] : std::string();
}

void TesmorVuzManager::listVarInsertBefore(const std::string& name, int32_t index, const std::string& value,
                                           TesmorErrorInfo& error) {
    // Inserting at the count is refused too: trees append with listVarAdd.
    if (std::vector<std::string>* list = listAt(name, index, "插入时，", error))
        list->insert(list->begin() + index, value);
}

// Overwrites one existing element and leaves the length as it is; an index out of range changes no
// element and sets the error.
void TesmorVuzManager::listVarReplace(const std::string& name, int32_t index, const std::string& value,
                                      TesmorErrorInfo& error) {
    if (std::vector<std::string>* list = listAt(name, index, "替换时，", error))
        (*list)[static_cast<size_t>(index)] = value;
}

}  // namespace sandove
