#pragma once

#include <string>

#include "bubble/board/view/BsElmAnimNode.h"

/// The view of a task item: it idles at random and, once collected, plays its release and flies to the task icon.
class BsElmCollectable_Anim : public BsElmAnimNode {
public:
    static constexpr char kIdlePrefix[] = "常态随机_";
    static constexpr char kHover[] = "飞常态";

    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

protected:
    /// `hovers`: it plays "飞常态" between its release and its flight.
    BsElmCollectable_Anim(std::string scene, std::string release, bool hovers = true)
        : _sceneName(std::move(scene)), _release(std::move(release)), _hovers(hovers) {}

    /// The scene that a kind loads at binding.
    virtual std::string sceneName(BsElementObj*) const { return _sceneName; }
    /// What a kind shows when it is collected. By default the view itself flies.
    virtual void collect(const BsEventReturn& answer);
    /// Plays `release` on `look`, then flies `flyer` along a curve to the task icon, hides it and tells the game.
    /// `removeAtEnd`: a flyer that no view owns takes itself away.
    void flyToTask(engine::Node* flyer, QCoreLayer* look, const std::string& release, bool hovers,
                   bool removeAtEnd) const;
    const std::string& release() const { return _release; }
    bool hovers() const { return _hovers; }

private:
    std::string _sceneName;
    std::string _release;
    bool _hovers;
};
