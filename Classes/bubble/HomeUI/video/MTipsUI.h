#pragma once

#include <functional>
#include <string>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// A panel of up to three options, for scenes whose root is of this class. Its buttons reach the options through the
/// selectors "option1Click", "option2Click" and "option3Click"; no other selector is bound.
class MTipsUI : public QCoreLayer {
public:
    using Option = std::function<void(engine::Ref*, engine::Control::EventType)>;

    static MTipsUI* create() { return engine::create<MTipsUI>(); }
    /// Loads the scene and puts it on the running scene; null, after a log line, when its root is of another class, or
    /// the scene has no control bound to `wayOut`, the selector of the option that closes the panel, or no timeline
    /// `exit` by which the caller has it leave: without either the panel would hold every touch for good.
    static MTipsUI* popUp(const std::string& sceneName, std::string_view wayOut, std::string_view exit);

    void setOption1CallBack(Option option) { _options[0] = std::move(option); }
    void setOption2CallBack(Option option) { _options[1] = std::move(option); }
    void setOption3CallBack(Option option) { _options[2] = std::move(option); }

    virtual void option1Click(engine::Ref* sender, engine::Control::EventType event) { _choose(0, sender, event); }
    virtual void option2Click(engine::Ref* sender, engine::Control::EventType event) { _choose(1, sender, event); }
    virtual void option3Click(engine::Ref* sender, engine::Control::EventType event) { _choose(2, sender, event); }

    sandove::ControlSelector onResolveVUZControlSelector(engine::Ref* target, const std::string& name) override;

private:
    void _choose(size_t option, engine::Ref* sender, engine::Control::EventType event);

    Option _options[3];
};

using MTipsUILoader = sandove::LoaderOf<MTipsUI>;
