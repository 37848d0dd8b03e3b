#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "sandove/trees/TesmorErrorInfo.h"

namespace sandove {
class TesmorFileManager;
}

/// The trees' clock and their global variables. It feeds the tree workspace the frame count and the seconds since
/// startGame once per frame, and keeps the string variables that every tree of every scene reads. Lives until the
/// process ends.
class BTManger : public engine::Ref {
public:
    /// The first call also installs the engine-backed tree file manager.
    static BTManger* getInstance();

    /// Restarts the count and feeds the clock from now on, as a per-frame update of priority 0.
    void startGame();
    /// Per frame; the clock is read from the engine, not from the argument.
    void update(float dt);
    /// Hands over the time without counting a frame.
    void updateTime(float dt);

    void setGlobalDataVar(const std::string& name, const std::string& value);
    /// Empty, with code 2, for an unknown name.
    std::string getGlobalDataVar(const std::string& name, sandove::TesmorErrorInfo& error) const;

private:
    BTManger();
    ~BTManger() override;
    void feedTime();

    double _startTime = 0;
    uint32_t _frameCount = 0;
    std::map<std::string, std::string, std::less<>> _globalDataVars;
    std::unique_ptr<sandove::TesmorFileManager> _fileManager;
};
