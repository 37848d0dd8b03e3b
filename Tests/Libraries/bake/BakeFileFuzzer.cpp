// A bake data file, loaded by a baked-animation node as the game loads one, each of its animations played and drawn
// for a few frames.

#include "bake/CommandBuff.h"
#include "bake/VuzBakeNode.h"
#include "bake/VuzSpineBakeManage.h"
#include "support/fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = fuzz::folder() / "hero.vb";
    fuzz::writeFile(file, {reinterpret_cast<const char*>(data), size});
    {
        engine::RefPtr<bake::VuzBakeNode> node = bake::VuzBakeNode::create();
        node->setBakeDataFile(file);
        std::vector<std::string> names = node->getAnimations();
        names.resize(std::min<size_t>(names.size(), 4));
        auto* commands = bake::CommandBuff::getInstance();
        for (const std::string& name : names) {
            if (!node->playAnimation(name, true, 1)) continue;
            for (int frame = 0; frame < 4; ++frame) {
                node->update(1.f / 15);
                commands->reset();
                node->drawSelfFunc(nullptr, engine::Mat4(1), 0);
            }
            node->playMixAnimation(names.front(), false, 0.2f);
            node->update(0.1f);
            node->drawSelfFunc(nullptr, engine::Mat4(1), 0);
        }
        commands->reset();
    }
    bake::VuzSpineBakeManage::destoryInstance();
    engine::drainAutoreleasePool();
    return 0;
}
