/*
 * Builds one scene at launch and appends a short entry to a text file for each callback that
 * follows. diary() reads the entries back, in any process that has the same scratch folder.
 */
#pragma once

#include <fstream>

#include "engine/render/LayerColor.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/EditBox.h"
#include "shell/Runtime.h"
#include "support/Sandbox.h"

/// The least application that the hosts can be tried on: a red button around (480, 936) and an edit box around
/// (320, 300). It writes what happens to it into a file, so that another process can follow.
class SampleGame final : public engine::Ref, public engine::Application, private engine::EditBoxDelegate {
public:
    static std::unique_ptr<Application> make(const shell::Options&) { return std::make_unique<SampleGame>(); }

    static shell::Options options(bool offscreen) {
        return {.dataFolder = support::scratchFolder() / "data",
                .contentFolder = support::scratchFolder(),
                .width = 320,
                .height = 568,
                .offscreen = offscreen};
    }

    // Gives the entries in the order of their events, such as "ready;press;", or an empty string
    // while there is no file. It reads a single line, so a line break within an entry would cut
    // the result short.
    static std::string diary() {
        std::string text;
        std::getline(std::ifstream(diaryPath()), text);
        return text;
    }

    // Null until applicationDidFinishLaunching has run.
    engine::ControlButton* button = nullptr;

private:
    static std::filesystem::path diaryPath() { return support::scratchFolder() / "diary"; }
    // The stream is a temporary that closes at the end of the statement, so a reader can see the
    // entry as soon as the call returns.
    static void note(const std::string& what) { std::ofstream(diaryPath(), std::ios::app) << what << ';'; }

    bool applicationDidFinishLaunching() override {
        using namespace engine;
        Scene* scene = Scene::create();
        button = ControlButton::create();
        button->setBackgroundSpriteForState(LayerColor::create(Color4B(Color3B::kRed)), Control::State::Normal);
        button->setPreferredSize({80, 80});
        button->setPosition(480, 936);
        // A press is noted when the touch ends inside the button, not when it begins.
        button->addTargetWithActionForControlEvents(this, static_cast<Control::Handler>(&SampleGame::onPress),
                                                    Control::EventType::TouchUpInside);
        scene->addChild(button);

        EditBox* box = EditBox::create({300, 80});
        // Makes the position the centre: the box spans 170 to 470 across and 260 to 340 up.
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(320, 300);
        box->setDelegate(this);
        scene->addChild(box);

        // Written from a timer, so the entry comes after the launch callback has returned.
        scene->scheduleOnce(
            "ready", [](float) { note("ready"); }, 0.1f);
        Director::getInstance()->replaceScene(scene);
        return true;
    }

    void applicationDidEnterBackground() override { note("background"); }
    void applicationWillEnterForeground() override { note("foreground"); }
    void applicationWillTerminate() override { note("end"); }
    void onPress(Ref*, engine::Control::EventType) { note("press"); }
    void editBoxEditingDidBegin(engine::EditBox*) override { note("editing"); }
    void editBoxReturn(engine::EditBox* box) override { note(box->getText()); }
};
