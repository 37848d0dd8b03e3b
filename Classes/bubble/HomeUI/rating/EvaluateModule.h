#pragma once

#include <functional>

/// Decides when a win is followed by the rating prompt, and remembers that the player has answered it.
class EvaluateModule {
public:
    static EvaluateModule* getInstance();

    bool isCanShow(int level) const;
    /// True once the player has rated or written.
    void setIsShow(bool answered);
    void showEvaluateTips(const std::function<void()>& closeAction);
};
