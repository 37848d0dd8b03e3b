// Every number of every compiled scene, keyframes and timelines included, set in turn to what no scene should give (no
// number, an infinity, 1e30, -1, 0 and the ends of its type), one at a time, each scene read with the game's loaders in
// the running game and all its timelines played to their ends. No node may come to a place, size, scale or angle that
// no node can take, no emitter's particle may go where, or live longer than, no particle can, no timeline may last
// longer than a screen can wait for it, and each must end.
//
// The numbers that a file leaves out are damaged as well: each number field that the format gives a message of the file
// and the file does not hold, and those of the messages that such a message could hold, a few deep (a keyframe's
// absent easing and its timing curve), each set in turn to the same damages.
//
// The animation files, which replay their one timeline on any node between two points that the game gives, are
// damaged the same way, and each is played on a node from one point of the screen to another.
//
// The short form, which the suite runs, gives each number one of the damages in turn and plays a sample of the
// timelines; the whole form, every damage of every number with every timeline played, is
//     BUBBLE_SCENE_NUMBERS=all build/bin/tests/game_tests --gtest_filter='SceneNumbers.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "base/Log.h"
#include "bubble/app/BsGameScene.h"
#include "bubble/app/QCoreHelper.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "bubble_sdk/Utils/ui/QCoreLayerCache.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "particles/system/RParticleSystem.h"
#include "sandove/SandoveAnim/SandoveAnim.h"
#include "sandove/format/SandoveInfo.pb.h"
#include "sandove/reader/SandoveProtobufCache.h"
#include "sandove/reader/VUZReader.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/timeline/VUZSequence.h"
#include "support/Sandbox.h"
#include "support/game/Game.h"
#include "support/scenes/SceneNumbers.h"

namespace {

using engine::Node;
using sandove::VUZAnimationManager;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kFloatEnd = std::numeric_limits<float>::max();
const float kFloatDamages[] = {kNaN, kInfinity, -kInfinity, 1e30f, -1, 0, kFloatEnd, -kFloatEnd};
const int32_t kIntDamages[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 0};

/// Far beyond any screen: the reader keeps a node's place within a million points, and a percent of its parent's size
/// may take it ten times as far.
constexpr float kFarthest = 1e7f;
/// The largest scale that the reader lets a node or a keyframe give.
constexpr float kLargestScale = 1e4f;
/// Game time per step while a timeline plays, and after its end for the end to be told.
constexpr float kStep = 0.25f;
constexpr float kEndGrace = 0.5f;

// A sanitized build reads each scene about thirty times as slowly (every fourth number took 255 s under the address
// checker), so that its short form takes every twelfth.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kShortFormStride = 12;
#else
constexpr size_t kShortFormStride = 1;
#endif

bool whole() {
    const char* form = std::getenv("BUBBLE_SCENE_NUMBERS");
    return form && std::string(form) == "all";
}

/// Why the node sits where no node can, or empty.
std::string misplaced(const Node& node) {
    const auto far = [](float value) { return !(std::fabs(value) <= kFarthest); };
    const auto tooLarge = [](float value) { return !(std::fabs(value) <= kLargestScale); };
    const engine::Vec2 at = node.getPosition();
    const engine::Size size = node.getContentSize();
    if (far(at.x) || far(at.y)) return fmt::format("at {}, {}", at.x, at.y);
    if (far(size.width) || far(size.height) || size.width < 0 || size.height < 0)
        return fmt::format("of size {} x {}", size.width, size.height);
    if (tooLarge(node.getScaleX()) || tooLarge(node.getScaleY()))
        return fmt::format("scaled {} x {}", node.getScaleX(), node.getScaleY());
    if (!std::isfinite(node.getRotation()) || !std::isfinite(node.getRotationSkewX()) ||
        !std::isfinite(node.getRotationSkewY()) || !std::isfinite(node.getSkewX()) || !std::isfinite(node.getSkewY()))
        return fmt::format("turned {}", node.getRotation());
    return {};
}

/// Why a particle of the node's, if it is an emitter, is where no particle can be, or of a size or life that none can
/// have, or empty: an emitter draws its particles as its own picture. The module-based system's particles are held to
/// the same, as the reader bounds its lives, lengths, speeds and accelerations as an emitter's.
std::string scattered(const Node& node) {
    const auto far = [](float value) { return !(std::fabs(value) <= kFarthest); };
    const auto endless = [](float seconds) { return !(std::fabs(seconds) <= sandove::VUZSequence::kLongestDuration); };
    if (const auto* emitter = dynamic_cast<const engine::ParticleSystem*>(&node)) {
        using Data = engine::ParticleData;
        const Data& particles = emitter->getParticles();
        for (int i = 0; i < particles.getCount(); ++i) {
            const float x = particles[Data::kPosX][i], y = particles[Data::kPosY][i];
            if (far(x) || far(y)) return fmt::format("has a particle at {}, {}", x, y);
            if (far(particles[Data::kSize][i]))
                return fmt::format("has a particle of size {}", particles[Data::kSize][i]);
            if (endless(particles[Data::kTimeToLive][i]))
                return fmt::format("has a particle that lives {} s", particles[Data::kTimeToLive][i]);
        }
    }
    if (const auto* system = dynamic_cast<const KPS::RParticleSystem*>(&node)) {
        const auto& particles = system->GetParticles();
        for (size_t i = 0; i < particles.array_size(); ++i) {
            const engine::Vec3 at = particles.position[i];
            if (far(at.x) || far(at.y) || far(at.z))
                return fmt::format("has a particle at {}, {}, {}", at.x, at.y, at.z);
            if (far(particles.size[i])) return fmt::format("has a particle of size {}", particles.size[i]);
            if (endless(particles.lifetime[i]))
                return fmt::format("has a particle that lives {} s", particles.lifetime[i]);
        }
    }
    return {};
}

/// The first fault of the tree of `root`, or empty: a node that sits where no node can, or a timeline of a length
/// that no screen can wait for.
std::string faultOf(const Node& root) {
    std::vector<const Node*> pending{&root};
    while (!pending.empty()) {
        const Node& node = *pending.back();
        pending.pop_back();
        if (std::string where = misplaced(node); !where.empty() || !(where = scattered(node)).empty()) {
            return fmt::format("a node of {} children, tagged {}, is {}", node.getChildrenCount(), node.getTag(),
                               where);
        }
        if (const auto* player = VUZAnimationManager::fromNode(&node)) {
            for (const auto& sequence : const_cast<VUZAnimationManager*>(player)->getSequences()) {
                const float duration = sequence->getDuration();
                if (!(duration >= 0 && duration <= sandove::VUZSequence::kLongestDuration))
                    return fmt::format("the timeline {} lasts {} s", sequence->getName(), duration);
            }
        }
        for (const auto& child : node.getChildren()) pending.push_back(child.get());
    }
    return {};
}

/// Plays each timeline of the scene's own player to its end, looking at the tree at each step: the first fault, or
/// empty. With `sample`, only the timeline of that turn, counted round the scene's timelines.
std::string playAll(Node& root, size_t turn, bool sample) {
    VUZAnimationManager* player = VUZAnimationManager::fromNode(&root);
    if (!player) return faultOf(root);
    const auto sequences = player->getSequences();
    // A timeline that shares its id with another plays as that one does, however long.
    float longest = 0;
    for (const auto& sequence : sequences) longest = std::max(longest, sequence->getDuration());
    for (size_t i = 0; i < sequences.size(); ++i) {
        if (sample && i != turn % sequences.size()) continue;
        const sandove::VUZSequence& sequence = *sequences[i];
        bool ended = false;
        player->runAnimationsForSequenceIdTweenDuration(sequence.getSequenceId(), 0,
                                                        [&ended](auto&&...) { ended = true; });
        for (float played = 0; played <= longest + kEndGrace && !ended; played += kStep) {
            engine::Director::getInstance()->update(kStep);
            if (std::string fault = faultOf(root); !fault.empty()) return fault;
        }
        // A chained timeline tells its end when its follower starts.
        if (!ended)
            return fmt::format("the timeline {} did not end after {} s", sequence.getName(), longest + kEndGrace);
    }
    return faultOf(root);
}

struct Tally {
    int damaged = 0;
    int unparsed = 0;
    int unread = 0;
    std::vector<std::string> faults;
};

/// Reads the scene from those bytes as the game does, plays it and tells its fault, if any.
void check(const std::string& scene, const std::string& bytes, const std::string& label, size_t turn, bool sample,
           Tally& tally) {
    ++tally.damaged;
    SandoveInfo::VuzFile parsed;
    if (!parsed.ParseFromString(bytes)) {
        ++tally.unparsed;  // a text made no text, which the reader refuses whole
        return;
    }
    QCoreLayerCache::getInstance()->cache(scene, bytes);
    const engine::RefPtr<Node> root = QCoreLayer::Layer(scene, QCoreHelper::getNodeLoaderLibrary());
    if (!root) {
        ++tally.unread;
        return;
    }
    support::Game::scene().addChild(root);
    std::string fault = playAll(*root, turn, sample);
    root->removeFromParent();
    if (!fault.empty()) tally.faults.push_back(fmt::format("{} ({}): {}", scene, label, fault));
}

/// The stems of the pack's files of that extension, in order.
std::vector<std::string> compiledFiles(std::string_view extension) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(support::contentFolder() / "bin")) {
        if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> compiledScenes() {
    return compiledFiles(sandove::VUZReader::kExtension);
}

/// Where the game flies a node along an animation: from low on the screen to high on the other side, as a butterfly
/// flies to its button or a bubble to the shooter.
constexpr engine::Vec2 kFlightStart{120, 300};
constexpr engine::Vec2 kFlightEnd{560, 1000};

/// Reads the animation file `name` from those bytes, as the game does, plays it on a node from `kFlightStart` to
/// `kFlightEnd`, turning the node along its path if `turn`, and tells its fault, or empty.
std::string playAnimation(const std::string& name, const std::string& bytes, bool turn) {
    const std::string file = name + ".vuzanim";
    support::writeAsset(file, bytes);
    sandove::SandoveProtobufCache::getInstance()->removeSandoveInfoForKey(file);
    const engine::RefPtr animation = sandove::SandoveAnim::createFromAnimFile(file);
    // The game waits for this long before it goes on.
    const float duration = animation->duration;
    if (!(duration >= 0 && duration <= sandove::VUZSequence::kLongestDuration))
        return fmt::format("it lasts {} s", duration);
    animation->startPoint = kFlightStart;
    animation->endPoint = kFlightEnd;
    engine::ActionInterval* action = animation->getAction(turn);
    const float length = action->getDuration();
    if (!(length >= 0 && length <= sandove::VUZSequence::kLongestDuration))
        return fmt::format("its motion lasts {} s", length);
    const engine::RefPtr node = engine::Node::create();
    support::Game::scene().addChild(node);
    node->runAction(action);
    std::string fault;
    for (float played = 0; fault.empty() && node->getNumberOfRunningActions() > 0; played += kStep) {
        if (played > length + kEndGrace) fault = fmt::format("its motion did not end after {} s", length + kEndGrace);
        engine::Director::getInstance()->update(kStep);
        if (const std::string where = misplaced(*node); !where.empty()) fault = fmt::format("the node is {}", where);
    }
    node->removeFromParent();
    return fault;
}

/// The numbers of a file that a sweep damages: those that it holds, or those that it leaves out.
enum class Numbers { kHeld, kLeftOut };

/// Damages the numbers of that kind of every scene, each in turn (in the short form, every `stride`th of them, with
/// one damage), reads and plays each damaged scene, and fails with each fault found. Returns how many were damaged.
int sweepScenes(Numbers kind, size_t stride) {
    support::Game game;
    game.finishLoading();
    // Each damage is told by a line or more, hundreds of thousands of them.
    base::setLogSink([](base::LogLevel, std::string_view) {});
    const bool all = whole();
    Tally tally;
    size_t turn = 0;
    const std::vector<std::string> scenes = compiledScenes();
    EXPECT_GT(scenes.size(), 300u);
    for (const std::string& scene : scenes) {
        const std::string original =
            engine::FileUtils::getInstance()->getStringFromFile(scene + std::string(sandove::VUZReader::kExtension));
        const support::SceneNumbers numbers(original);
        const size_t first = kind == Numbers::kHeld ? 0 : numbers.size();
        const size_t last = kind == Numbers::kHeld ? numbers.size() : numbers.size() + numbers.absentCount();
        for (size_t number = first; number < last; ++number, ++turn) {
            if (!all && turn % stride != 0) continue;
            // The damage, and the timeline played, of this number in the short form.
            const size_t pick = turn / stride;
            const auto label = [&](auto value) { return fmt::format("{} = {}", numbers.pathOf(number), value); };
            if (numbers.isFloat(number)) {
                const float old = numbers.floatAt(number);
                for (size_t d = 0; d < std::size(kFloatDamages); ++d) {
                    const float damage = kFloatDamages[d];
                    if (!all && d != pick % std::size(kFloatDamages)) continue;
                    if (damage == old) continue;
                    check(scene, numbers.withFloat(number, damage), label(damage), pick, !all, tally);
                }
            } else {
                const int64_t old = numbers.intAt(number);
                for (size_t d = 0; d < std::size(kIntDamages); ++d) {
                    const int32_t damage = kIntDamages[d];
                    if (!all && d != pick % std::size(kIntDamages)) continue;
                    if (damage == old) continue;
                    check(scene, numbers.withInt(number, damage), label(damage), pick, !all, tally);
                }
            }
        }
        QCoreLayerCache::getInstance()->cache(scene, original);
        engine::MissingAssets::clear();
    }
    base::setLogSink({});
    std::cout << fmt::format("{} scenes, {} damaged: {} did not parse, {} were not read, {} faults\n", scenes.size(),
                             tally.damaged, tally.unparsed, tally.unread, tally.faults.size());
    for (const std::string& fault : tally.faults) ADD_FAILURE() << fault;
    return tally.damaged;
}

// The sweep of numbers left out reaches them through the format's types: a number of 0 that a writer leaves out, a
// choice's member beside none (not beside another), and the messages left out around a number, a few deep.
TEST(SceneNumbers, FindsTheNumbersThatAFileLeavesOutWhereTheFormatPutsThem) {
    SandoveInfo::VuzFile file;
    file.add_stringcache();
    SandoveInfo::Node& root = *file.mutable_root();
    root.add_properties()->mutable_value()->mutable_position()->set_y(5);  // x is 0, and left out
    root.add_customproperties()->mutable_value();                          // a value of no member
    SandoveInfo::SequenceProperty& track = *root.add_animatedproperties()->add_properties();
    track.add_keyframes()->mutable_easing()->set_type(35);  // its options held empty
    track.mutable_keyframes(0)->mutable_easing()->mutable_opt();
    track.add_keyframes()->set_time(1);  // no easing at all
    const support::SceneNumbers numbers(file.SerializeAsString());
    std::map<std::string, size_t> leftOut;
    for (size_t number = numbers.size(); number < numbers.size() + numbers.absentCount(); ++number)
        leftOut[numbers.pathOf(number)] = number;
    const auto damaged = [&](const std::string& path, float value) {
        SandoveInfo::VuzFile read;
        EXPECT_TRUE(leftOut.count(path)) << path;
        if (leftOut.count(path)) {
            EXPECT_TRUE(read.ParseFromString(numbers.withFloat(leftOut[path], value)));
        }
        return read;
    };
    // The position's x, and nothing else of its value's choice beside it.
    SandoveInfo::VuzFile read = damaged("5/5/3/5/+1", 1e30f);
    EXPECT_EQ(read.root().properties(0).value().position().x(), 1e30f);
    EXPECT_EQ(read.root().properties(0).value().position().y(), 5);
    EXPECT_FALSE(leftOut.count("5/5/3/+2"));
    // A value of no member: each member in turn, and the numbers of a member message left out.
    EXPECT_EQ(damaged("5/6/3/+2", -1).root().customproperties(0).value().floatvalue(), -1);
    EXPECT_EQ(damaged("5/6/3/+14/+1", -1).root().customproperties(0).value().vec2().x(), -1);
    // A timing curve's progress in the easing's empty options, and in a keyframe with no easing.
    read = damaged("5/4/2/3/2/2/+2/+2", kInfinity);
    EXPECT_EQ(read.root().animatedproperties(0).properties(0).keyframes(0).easing().opt().easing4fopt().y1(),
              kInfinity);
    EXPECT_EQ(read.root().animatedproperties(0).properties(0).keyframes(0).easing().type(), 35);
    read = damaged("5/4/2/3/+2/+2/+2/+4", kFloatEnd);
    EXPECT_EQ(read.root().animatedproperties(0).properties(0).keyframes(1).easing().opt().easing4fopt().y2(),
              kFloatEnd);
    EXPECT_EQ(read.root().animatedproperties(0).properties(0).keyframes(1).time(), 1);
    // A whole number left out, at the top.
    const auto header = leftOut.find("+1");
    ASSERT_NE(header, leftOut.end());
    EXPECT_FALSE(numbers.isFloat(header->second));
    EXPECT_TRUE(read.ParseFromString(numbers.withInt(header->second, -1)));
    EXPECT_EQ(read.header(), -1);
    // What the file holds is not counted among what it leaves out.
    EXPECT_FALSE(leftOut.count("5/5/3/5/+2"));
    EXPECT_FALSE(leftOut.count("5/4/2/3/2/+1"));
}

TEST(SceneNumbers, NoNumberOfAnySceneTakesANodeWhereNoNodeCanBe) {
    // The pack's scenes hold about 80,000 numbers: one damage of each is what finds a fault that one damage in 10,000
    // would show.
    EXPECT_GT(sweepScenes(Numbers::kHeld, kShortFormStride), 60000 / kShortFormStride);
}

TEST(SceneNumbers, NoNumberThatASceneLeavesOutTakesANodeWhereNoNodeCanBe) {
    // The pack's scenes leave out about 70,000 number fields that their messages could hold, each damaged once.
    EXPECT_GT(sweepScenes(Numbers::kLeftOut, kShortFormStride), 60000 / kShortFormStride);
}

TEST(SceneNumbers, NoNumberOfAnyAnimationFileTakesANodeWhereNoNodeCanBe) {
    support::Game game;
    game.finishLoading();
    base::setLogSink([](base::LogLevel, std::string_view) {});
    const bool all = whole();
    const std::vector<std::string> files = compiledFiles(".vuzanim");
    ASSERT_GE(files.size(), 8u);
    int damaged = 0;
    std::vector<std::string> faults;
    size_t turn = 0;
    const auto check = [&](const std::string& name, const std::string& bytes, const std::string& label) {
        ++damaged;
        // The game plays them both ways: on a path of its own, and turned along it by a behaviour tree.
        for (const bool turned : {false, true}) {
            if (std::string fault = playAnimation(name, bytes, turned); !fault.empty()) {
                faults.push_back(fmt::format("{}.vuzanim ({}{}): {}", name, label, turned ? ", turned" : "", fault));
            }
        }
    };
    for (const std::string& name : files) {
        const std::string original = engine::FileUtils::getInstance()->getStringFromFile(name + ".vuzanim");
        const support::SceneNumbers numbers(original);
        check(name, original, "as shipped");
        // What the file holds, and what it leaves out.
        for (size_t number = 0; number < numbers.size() + numbers.absentCount(); ++number, ++turn) {
            const auto label = [&](auto value) { return fmt::format("{} = {}", numbers.pathOf(number), value); };
            if (numbers.isFloat(number)) {
                for (size_t d = 0; d < std::size(kFloatDamages); ++d) {
                    if (!all && d != turn % std::size(kFloatDamages)) continue;
                    if (kFloatDamages[d] != numbers.floatAt(number)) {
                        check(name, numbers.withFloat(number, kFloatDamages[d]), label(kFloatDamages[d]));
                    }
                }
            } else {
                for (size_t d = 0; d < std::size(kIntDamages); ++d) {
                    if (!all && d != turn % std::size(kIntDamages)) continue;
                    if (kIntDamages[d] != numbers.intAt(number)) {
                        check(name, numbers.withInt(number, kIntDamages[d]), label(kIntDamages[d]));
                    }
                }
            }
        }
        support::writeAsset(name + ".vuzanim", original);
        sandove::SandoveProtobufCache::getInstance()->removeSandoveInfoForKey(name + ".vuzanim");
    }
    base::setLogSink({});
    std::cout << fmt::format("{} animation files, {} damaged, {} faults\n", files.size(), damaged, faults.size());
    EXPECT_GT(damaged, 200);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
