#pragma once

#include <string>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

namespace engine {
class Label;
}

/// The player's lives beside a heart: below the maximum with the time to the next life, full, or infinite with the
/// time that infinite life has left. It has no timer of its own: an owner calls `updateTime` once a second.
class LifeValueNode : public QCoreLayer {
public:
    static LifeValueNode* create() { return engine::create<LifeValueNode>(); }
    /// A widget of its own scene, with its own library of loaders.
    static engine::Node* Layer();

    /// Takes the count and the look from the player data.
    void refresh();
    /// Shows the nodes of one look. The three flags are not kept.
    void setShown(bool sixLife, bool infinite, bool full);
    void setIsLife6Max(bool sixLife);
    void setIsLifeInfinity(bool infinite);
    void setIsLifeFull(bool full);
    void switch2Max6LifeModel();
    /// The countdown tick: grants the lives that the time has earned and shows the time to the next.
    void updateTime();
    void setPopNumber(int number);
    engine::Node* getCurNut() const { return _heartCenter; }
    engine::Node* getHeartCenter() const { return _heartCenter; }

    void onLifeAddClick(engine::Ref* sender, engine::Control::EventType event);
    void onAnimForm5to6(engine::Node*) { refresh(); }

    /// For a test: whether infinite life ran at the last tick, shared by every widget.
    static bool wasInfinite();

    void onEnter() override;
    sandove::ControlSelector onResolveVUZControlSelector(engine::Ref* target, const std::string& name) override;
    sandove::CallFuncSelector onResolveVUZCallFuncSelector(engine::Ref* target, const std::string& name) override;
    bool onAssignVUZMemberVariable(engine::Ref* target, const std::string& name, engine::Node* node) override;
    /// Looks up the outlets once the widget knows the file that it comes from, so that a line about one names it.
    void setAnimManager(const sandove::AnimationManagerMap& players) override;

    /// Each node that belongs to some looks, and when it shows.
    struct Look {
        const char* node;
        bool (*shows)(bool sixLife, bool infinite, bool full);
    };
    static const Look kLooks[16];

private:
    static void _showCountdown(engine::Label* label, int value);

    bool _sixLife = false;
    bool _infinite = false;
    bool _full = false;
    engine::Label* _second = nullptr;
    engine::Label* _minute = nullptr;
    engine::Label* _hour3 = nullptr;
    engine::Label* _minute3 = nullptr;
    engine::Label* _second3 = nullptr;
    engine::Node* _heartCenter = nullptr;
    engine::Node* _looks[std::size(kLooks)] = {};
    engine::Label* _count = nullptr;
    engine::Label* _pop = nullptr;
    engine::Node* _add = nullptr;
    engine::Node* _fullMark = nullptr;
};

using LifeValueNodeLoader = sandove::LoaderOf<LifeValueNode>;
