#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "sandove/trees/BTManger.h"
#include "sandove/trees/NotifyDevelopmentDelegate.h"
#include "sandove/trees/TesmorDebugDelegate.h"
#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzBehaviorLoader.h"
#include "sandove/trees/VuzTesmorTree.h"
#include "support/Sandbox.h"
#include "support/stage/Stage.h"

namespace sandove {

/// What a manager's trees tell a debugging tool: step errors as their one-line reports, and ends as "name=status".
class Reports : public TesmorDebugDelegate {
public:
    void onTreeStart(const std::string&) override {}
    void onTreeEnd(const std::string& name, int status, const std::map<std::string, std::string>&) override {
        ends.push_back(fmt::format("{}={}", name, status));
    }
    void onTreeStepStart(const std::string&, const std::string& blockId) override { steps.push_back(blockId); }
    void onTreeStepError(const std::string& report) override { errors.push_back(report); }

    std::vector<std::string> ends;
    std::vector<std::string> steps;
    std::vector<std::string> errors;
};

/// Notifications as "name(param)", ended at once when asked to.
class Game : public NotifyDevelopmentDelegate {
public:
    void onNotifyDevelopment(TesmorVuzManager*, NotifyDevelopmentWaiter* waiter, const std::string& name,
                             const std::string& param, bool wait, engine::Node* node) override;
    void onNotifyUpdateSubTesmorVariables(const UpdateSubTesmorVarsNotifyData& data) override {
        heard.push_back("update " + data.displayName + (data.subManager ? " found" : " missing"));
    }

    std::vector<std::string> heard;
    engine::Node* lastNode = nullptr;
    bool endAtOnce = false;
    NotifyDevelopmentWaiter* last = nullptr;
    std::vector<NotifyDevelopmentWaiter*> waiters;
};

/// One scene's manager on stage, with tree files written as the test goes. Trees are registered as functions under
/// their own names.
class TreesTest : public testing::Test {
protected:
    TreesTest();
    ~TreesTest() override;

    /// Writes "NAME.xml" holding the nodes, and registers it as the function NAME.
    void tree(const std::string& name, const std::string& body, const std::string& folder = "");
    std::string run(const std::string& name, TesmorVuzManager::StringVars strings = {});
    /// A node of the scene under a tree key.
    engine::Node* node(const std::string& key);
    /// One manager tick.
    void tick() { manager->update(TesmorVuzManager::kTickInterval); }

    support::Stage stage;
    engine::RefPtr<engine::Node> root;
    engine::RefPtr<TesmorVuzManager> manager;
    Reports reports;
    Game game;
    TesmorVuzManager::TreeMap trees;
};

}  // namespace sandove
