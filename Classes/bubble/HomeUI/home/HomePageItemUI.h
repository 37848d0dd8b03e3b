#pragma once

#include "engine/scene/Layer.h"

/// The content of a page of `HomePages`.
class HomePageItemUI : public engine::Layer {
public:
    virtual void onBeforeSwitchToThisPage() {}
};
