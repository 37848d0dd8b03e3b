/*
 * Builds a scrolling list from the rows of a config table and plays the demonstration of the row
 * whose button is pressed. `init` sets up the scene, the scroll view and the rows, and files the
 * demonstrations by row id; the button's tag leads `onItemClick` back to them. A touch listener on
 * the list clears `_moved` as a touch begins and scrolling sets it, which tells a press from a
 * drag. Once `_closing` is set, no further demonstration opens while the exit animation runs.
 */
#include "bubble/HomeUI/book/BubbleBookUI.h"

#include "bubble/HomeUI/book/BubbleGamePlay.h"
#include "bubble/HomeUI/popups/PopupBalls.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/data/MPlayerData.h"
#include "bubble_sdk/Utils/BsConfigCache.h"
#include "bubble_sdk/Utils/ConfigData.h"
#include "bubble_sdk/Utils/GetText.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"

namespace {

constexpr char kScene[] = "关卡外_图鉴界面";
constexpr char kRowScene[] = "关卡外_图鉴界面_列表栏";
constexpr int kBookTitle = 258;
constexpr int kLockedText = 259;

// Sets the text of a label and lets it shrink to fit. A scene without that label is left as it is.
void showShrunk(QCoreLayer* scene, std::string_view outlet, const std::string& text) {
    if (auto* label = scene->getOutletByName<engine::Label>(outlet)) {
        label->setOverflow(engine::Label::Overflow::Shrink);
        label->setString(text);
    }
}

}  // namespace

bool BubbleBookUI::init() {
    if (!Layer::init()) return false;
    _scene = QCoreLayer::Layer(kScene);
    if (!_scene) return false;
    // Its only way out: the book holds every touch while it is open.
    _scene->requireOutlet<engine::Control>("btn");
    addChild(_scene);
    _scene->playAnim("进入");
    const GetText* texts = GetText::shared();
    for (const char* outlet : {"lbl_book", "lbl_book_1"}) {
        if (auto* label = _scene->getOutletByName<engine::Label>(outlet))
            label->setString(texts->getStrByID(kBookTitle));
    }
    _scene->bindControlSelector(this, "btn", &BubbleBookUI::onCloseClick);

    engine::Node* frame = _scene->getOutletByName("scroll");
    // A scene without this frame still opens, with its titles and close button but no list.
    // `_scroll` and `_container` then stay null, which is why `onEnter` and `onExit` test the
    // container.
    if (!frame) return true;
    const engine::Size viewSize = frame->getContentSize();
    _container = engine::Layer::create();
    _container->setContentSize(viewSize);
    _container->setCascadeOpacityEnabled(true);
    _scroll = engine::ScrollView::create(viewSize, _container);
    _scroll->setDirection(engine::ScrollView::Direction::Vertical);
    _scroll->setCascadeOpacityEnabled(true);
    _scroll->setDelegate(this);
    frame->addChild(_scroll);

    const ConfigData* table = BsConfigCache::getInstance()->getConfig(kTable);
    // A table that cannot be had counts as no rows, and the book opens with an empty list.
    const int rows = table ? table->getRowCount() : 0;
    int index = 0;
    if (table) {
        table->foreachRows([&](int id) {
            const std::string video = table->getStr(id, "video");
            const std::string description = texts->getStrByID(table->getInt(id, "desc"));
            // Rows without a video get no entry here, and their button is hidden in `_createItem`.
            if (!video.empty()) _howToPlay[id] = {video, description};
            QCoreLayer* row = _createItem(id, table->getStr(id, "icon"), texts->getStrByID(table->getInt(id, "title")),
                                          description, !video.empty(), table->getInt(id, "unlock_level"));
            if (row) {
                // Heights count from the bottom, so the first row gets the greatest one. With 4
                // rows of 135, row 0 lies at 3.5 * 135 = 472.5 and row 3 at 67.5, the middle of
                // their slots.
                row->setPosition({kRowSize.width / 2, (rows - index - 0.5f) * kRowSize.height});
                _container->addChild(row);
            }
            // Counts a row that could not be built too: its slot stays blank, and the others keep
            // the places that the total height allows for.
            ++index;
        });
    }
    PopupBalls::follow(*this, *_container);
    const float height = kRowSize.height * rows;
    _scroll->setContentSize({viewSize.width, height});
    // Starts the list at its top. With 10 rows the content is 1350 high, so a view of 800 needs
    // the offset -550; 2 rows give 530, which puts the short list against the upper edge.
    _scroll->setContentOffset({0, viewSize.height - height});
    return true;
}

QCoreLayer* BubbleBookUI::_createItem(int id, const std::string& icon, const std::string& title,
                                      const std::string& description, bool hasVideo, int unlockLevel) {
    QCoreLayer* row = QCoreLayer::Layer(kRowScene);
    if (!row) return nullptr;
    // The level after the last one counts as reached. With a last level of 8, a row that unlocks
    // at 9 is open and one that unlocks at 10 is locked. A locked row still gets its picture,
    // texts and button below.
    if (MPlayerData::getInstance()->getLastLevel() + 1 < unlockLevel) {
        row->playAnim("未解锁_常态");
        showShrunk(row, "lbl_unlock", GetText::shared()->getStrByID(kLockedText));
    } else {
        row->playAnim("解锁_常态");
    }
    if (auto* picture = row->getOutletByName<engine::Sprite>("icon")) picture->setSpriteFrame(icon);
    showShrunk(row, "title", title);
    showShrunk(row, "desc", description);
    if (auto* button = row->getOutletByName<engine::Control>("btn")) {
        button->setVisible(hasVideo);
        // Lets a touch that starts on the button reach the list as well, so that the list can be
        // dragged from there.
        button->setSwallowsTouches(false);
        button->setTag(id);
        button->addTargetWithActionForControlEvents(this, sandove::asSelector(&BubbleBookUI::onItemClick),
                                                    engine::Control::EventType::TouchUpInside);
    }
    return row;
}

void BubbleBookUI::onEnter() {
    Layer::onEnter();
    _listener = engine::makeRef<engine::TouchListener>();
    _listener->onTouchBegan = std::bind_front(&BubbleBookUI::onTouchBegan, this);
    _listener->onTouchMoved = std::bind_front(&BubbleBookUI::onTouchMoved, this);
    _listener->onTouchEnded = std::bind_front(&BubbleBookUI::onTouchEnded, this);
    // The listener just watches for the start of a touch; swallowing it would keep it from the
    // list and the buttons.
    _listener->setSwallowTouches(false);
    if (_container) _container->addInputListener(_listener.get());
}

void BubbleBookUI::onExit() {
    // Undoes what `onEnter` added; the next entry makes a new listener.
    if (_listener && _container) _container->removeInputListener(_listener.get());
    _listener = nullptr;
    Layer::onExit();
}

bool BubbleBookUI::onTouchBegan(engine::Touch*, engine::Event*) {
    _moved = false;
    return true;
}

void BubbleBookUI::onItemClick(engine::Ref* sender, engine::Control::EventType) {
    // A press that ends a drag of the list is no click.
    if (_moved || _closing) return;
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const auto entry = _howToPlay.find(button->getTag());
    if (entry == _howToPlay.end()) return;
    // The demonstration joins the prompt layer before it plays, since `play` takes it off its
    // parent again when its scene cannot be built.
    auto* demo = BubbleGamePlay::create();
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(demo);
    demo->play(entry->second.scene, entry->second.text, {});
}

void BubbleBookUI::onCloseClick(engine::Ref* sender, engine::Control::EventType) {
    // The first press wins; a second one during the exit animation would start it again.
    if (std::exchange(_closing, true)) return;
    if (auto* button = dynamic_cast<engine::Control*>(sender)) button->setEnabled(false);
    // The book may be gone before the animation ends, so the callback holds it weakly.
    _scene->playAnim("退出", [book = engine::WeakRef(this)] {
        if (book) book->removeFromParent();
    });
}
