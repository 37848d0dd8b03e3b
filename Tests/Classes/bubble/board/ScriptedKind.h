#pragma once

#include "bubble/board/BsElementFactory.h"
#include "bubble/board/BsElmBase.h"
#include "bubble/elements/BsInitializer.h"
#include "support/board/TestBoard.h"

/// A kind whose answers the test writes, on top of the defaults of a cover or of a body.
class ScriptedKind : public BsElmBase {
public:
    static constexpr int kTid = 900;
    using Script = std::function<void(BsElementObj& self, BsEventType type, float time, BsEventReturn& answer)>;

    /// Takes the place of any real kind of that id.
    static void install(int tid, Script script = {}) {
        BsInitializer::registerLogic();
        BsElementFactory::getInstance()->registerCreateFunc(
            tid, [script](int) { return std::make_unique<ScriptedKind>(script); });
    }

    explicit ScriptedKind(Script script) : _script(std::move(script)) {}

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override {
        BsEventReturn answer;
        if (element()->isAttributeEnabled("cover")) {
            processCoverDefaults(type, time, data, answer);
        } else {
            processBodyDefaults(type, time, data, answer);
        }
        if (_script) _script(*element(), type, time, answer);
        return answer;
    }

private:
    Script _script;
};

inline std::vector<support::Cell> cellsOf(const std::vector<support::TestBoard::Answer>& answers) {
    std::vector<support::Cell> cells;
    for (const auto& answer : answers) cells.push_back(answer.cell);
    return cells;
}
