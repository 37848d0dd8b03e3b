/*
 * Draws a log window under a title bar and keeps its switches and height in the settings store.
 * `Log` cuts each text into lines and appends them to `_lines`; `_shownLines` holds the indices of
 * those that pass the filter, in ascending order, and the table view gets its rows through that
 * list. A change to either list or to the height ends in `_scrollviewReload`, which rebuilds the
 * table and places the view. The buttons and edit boxes all report to this object, which tells
 * them apart by pointer; typed commands go to the registered listeners.
 */
#include "bubble_sdk/Utils/ui/BsBubConsole.h"

#include "base/Clock.h"
#include "base/Strings.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/core/UserDefault.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/InputListener.h"
#include "engine/scene/Touch.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr const char* kWindowShownKey = "BsBubConsole_lgws";
constexpr const char* kAutoScrollKey = "BsBubConsole_tvas";
constexpr const char* kSwallowKey = "BsBubConsole_tvst";
constexpr const char* kHeightKey = "bub_con_con_h";

constexpr Color4B kTeal(29, 136, 142, 255);
constexpr Color4B kCharcoal(66, 66, 66, 255);
constexpr Color4B kSmoke(66, 66, 66, 220);
constexpr Color4B kClear(66, 66, 66, 0);

constexpr float kWidth = 600;
constexpr float kBarHeight = 28;
constexpr float kDragBarHeight = 18;
constexpr float kLineHeight = 20;
constexpr float kDefaultHeight = 120;
constexpr float kSmallestHeight = 36;
/// Around the table, on each side.
constexpr float kInset = 2;
constexpr int kControlFontSize = 12;
constexpr int kLineFontSize = 18;
// Finds the label again in a cell that the table hands back for reuse.
constexpr int kLabelTag = 285;

Node* addPanel(Node* parent, const Rect& area, const Color4B& color) {
    Node* panel = LayerColor::create(color, area.size.width, area.size.height);
    panel->setPosition(area.origin);
    parent->addChild(panel);
    return panel;
}

Label* createLineLabel() {
    Label* label = Label::createWithSystemFont("", "Helvetica", kLineFontSize);
    label->setAnchorPoint({0, 0});
    label->setAlignment(TextHAlignment::Left, TextVAlignment::Center);
    label->setOverflow(Label::Overflow::Clamp);
    return label;
}

// The first line of a logged text reads like "[09:05:03] [-] text", with "-" for an empty tag. The
// lines after it carry the index of that first line and show their text alone.
std::string describe(const BsBubConsoleLine& line) {
    if (line.firstLine >= 0) return line.text;
    const std::tm at = base::WallClock::local(line.time);
    const std::string time = base::format("%02d:%02d:%02d", at.tm_hour, at.tm_min, at.tm_sec);
    return base::format("[%s] [%s] %s", time.c_str(), line.tag.empty() ? "-" : line.tag.c_str(), line.text.c_str());
}

UserDefault& settings() {
    return *UserDefault::getInstance();
}

}  // namespace

// The nodes come first, since the settings are applied to the table and the buttons. `_autoScroll`
// has to be read before `setViewHeight`, whose reload uses it.
bool BsBubConsole::init() {
    _buildTitleBar();
    _buildLogWindow();
    _autoScroll = settings().getBoolForKey(kAutoScrollKey, true);
    _table->setSwallowsTouches(settings().getBoolForKey(kSwallowKey, true));
    _showSwitches();
    setLogWindowVisible(settings().getBoolForKey(kWindowShownKey, true));
    _savedHeight = settings().getIntegerForKey(kHeightKey, 0);
    // A stored height below 1, as when nothing was saved, gives the default.
    setViewHeight(_savedHeight >= 1 ? static_cast<float>(_savedHeight) : kDefaultHeight);
    return true;
}

void BsBubConsole::_buildTitleBar() {
    Node* bar = addPanel(this, {0, 0, kWidth, kBarHeight}, kTeal);
    // It only keeps touches on the bar from the game.
    _createButton(bar, "", {0, 0, kWidth, kBarHeight}, kClear)->setZoomOnTouchDown(false);

    _commandBox = _createEditBox(bar, {4, 4, 160, 20}, 1024);
    _commandBox->setPlaceHolder("输入命令");
    _confirmButton = _createButton(bar, "确定", {168, 4, 40, 20}, kCharcoal);

    Label* caption = Label::createWithSystemFont("过滤Tag", "Arial", kControlFontSize);
    caption->setAnchorPoint({0, 0.5f});
    caption->setPosition(226, 13);
    bar->addChild(caption);
    _filterBox = _createEditBox(bar, {276, 4, 100, 20}, 64);

    _autoScrollButton = _createButton(bar, "自动滚动", {428, 4, 60, 20}, kCharcoal);
    _passThroughButton = _createButton(bar, "触摸穿透", {492, 4, 60, 20}, kCharcoal);
    _foldButton = _createButton(bar, "折叠", {556, 4, 40, 20}, kCharcoal);
}

void BsBubConsole::_buildLogWindow() {
    _logWindow = Node::create();
    // Anchored at its top left corner, the window hangs below the title bar and grows downwards,
    // while its children are placed from its lower edge.
    _logWindow->setAnchorPoint({0, 1});
    addChild(_logWindow);
    // Without a size until `setViewHeight` gives it the window's.
    _logBackground = addPanel(_logWindow, {}, kSmoke);

    _table = TableView::create(this, {kWidth - 2 * kInset, kDefaultHeight - 2 * kInset});
    _table->setPosition(kInset, kInset);
    _table->setDirection(ScrollView::Direction::Both);
    _table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    _table->setDelegate(this);
    _logWindow->addChild(_table);

    _buildDragBar();
    _clearButton = _createButton(_logWindow, "清除", {558, 2, 40, 20}, kTeal);
}

void BsBubConsole::_buildDragBar() {
    // Placed below the window's lower edge, so it follows that edge as the height changes.
    Node* bar = addPanel(_logWindow, {0, -kDragBarHeight, kWidth, kDragBarHeight}, kTeal);
    _createButton(bar, "", {0, 0, kWidth, kDragBarHeight}, kClear)->setScaleRatio(1);
    Node* handle = Node::create();
    handle->setContentSize(bar->getContentSize());
    bar->addChild(handle);

    auto* drag = TouchListener::create();
    drag->onTouchBegan = [this, handle](Touch* touch, Event*) {
        _heightAtDragStart = _logWindow->getContentSize().height;
        // The listener stays registered while the window is folded, so a hidden handle has to
        // refuse the touch.
        return handle->hasVisibleParents() && CoreFunc::isTouch(touch, handle);
    };
    drag->onTouchMoved = [this](Touch* touch, Event*) {
        // Measured from where the touch began, not from the last move, so rounding does not add
        // up. Screen y grows upwards: dragging down by 30 from a height of 120 gives 120 - (-30) =
        // 150.
        _savedHeight = static_cast<int>(_heightAtDragStart - (touch->getLocation().y - touch->getStartLocation().y));
        setViewHeight(static_cast<float>(_savedHeight));
    };
    // Stored when the finger lifts rather than at each move.
    drag->onTouchEnded = [this](Touch*, Event*) { settings().setIntegerForKey(kHeightKey, _savedHeight); };
    handle->addInputListener(drag);
}

// `area` is in the parent's coordinates. Each button reports to `_onButtonClick`; those made
// without a title match no branch there, so a click on them does nothing.
ControlButton* BsBubConsole::_createButton(Node* parent, const std::string& title, const Rect& area,
                                           const Color4B& background) {
    ControlButton* button = ControlButton::create(title, "Arial", kControlFontSize);
    button->setBackgroundSpriteForState(LayerColor::create(background, area.size.width, area.size.height),
                                        Control::State::Normal);
    button->setPreferredSize(area.size);
    button->setPosition(area.center());
    button->addTargetWithActionForControlEvents(this, static_cast<Control::Handler>(&BsBubConsole::_onButtonClick),
                                                Control::EventType::TouchUpInside);
    parent->addChild(button);
    return button;
}

EditBox* BsBubConsole::_createEditBox(Node* parent, const Rect& area, int maxLength) {
    EditBox* box = EditBox::create(area.size);
    box->setAnchorPoint({0, 0});
    box->setFontSize(kControlFontSize);
    box->setFontColor(Color4B(Color3B::kWhite));
    box->setMaxLength(maxLength);
    box->setInputMode(EditBox::InputMode::SingleLine);
    box->setDelegate(static_cast<EditBoxDelegate*>(this));
    // The panel is the visible background and carries the position; the box fills it from its
    // origin.
    addPanel(parent, area, kCharcoal)->addChild(box);
    return box;
}

void BsBubConsole::Log(int level, const std::string& tag, const std::string& text) {
    const int first = static_cast<int>(_lines.size());
    for (std::string& part : base::split(text, "\n")) {
        const int index = static_cast<int>(_lines.size());
        _lines.push_back({index == first ? -1 : first, tag, level, std::move(part), base::WallClock::nowSeconds()});
        if (_passesFilter(_lines.back())) _shownLines.push_back(index);
    }
    _scrollviewReload(_autoScroll);
}

int BsBubConsole::cmdListenerAdd(CommandListener listener) {
    // The number is raised before use, so an id is not given out twice and can name its listener
    // later.
    _commandListeners[++_lastListenerId] = std::move(listener);
    return _lastListenerId;
}

void BsBubConsole::setLogWindowVisible(bool shown) {
    _logWindow->setVisible(shown);
    // Stored on each call, so folding the window lasts until the next launch.
    settings().setBoolForKey(kWindowShownKey, shown);
}

void BsBubConsole::setViewHeight(float height) {
    // A height of 10 becomes 36, which leaves the table 596 by 32 inside the inset.
    const Size size(kWidth, std::max(height, kSmallestHeight));
    _logWindow->setContentSize(size);
    _logBackground->setContentSize(size);
    _table->setViewSize(Size(size.toVec2() - 2 * kInset));
    _scrollviewReload(_autoScroll);
}

Size BsBubConsole::cellSizeForTable(TableView*) {
    return {kWidth, kLineHeight};
}

TableViewCell* BsBubConsole::tableCellAtIndex(TableView* table, std::ptrdiff_t index) {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
        cell->addChild(createLineLabel(), 0, kLabelTag);
    }
    // The row number counts shown lines, so it has to go through `_shownLines` to reach the stored
    // one.
    const BsBubConsoleLine& line = _lines[_shownLines[index]];
    auto* label = static_cast<Label*>(cell->getChildByTag(kLabelTag));
    label->setString(describe(line));
    // Text and colour are both set each time, as a reused cell still has those of another line.
    label->setColor(line.level == 1 ? Color3B::kYellow : line.level == 2 ? Color3B::kRed : Color3B::kGreen);
    return cell;
}

void BsBubConsole::editBoxTextChanged(EditBox* box, const std::string& text) {
    // The command box has the same delegate, and its typing must not touch the filter.
    if (box != _filterBox || text == _filter) return;
    _filter = text;
    _shownLines.clear();
    for (int index = 0; index < std::ssize(_lines); ++index) {
        if (_passesFilter(_lines[index])) _shownLines.push_back(index);
    }
    // The rows may be quite different now, so the view goes to the end even with auto-scroll off.
    _scrollviewReload(true);
}

void BsBubConsole::_onButtonClick(Ref* sender, Control::EventType) {
    if (sender == _confirmButton) {
        _submitCommand();
    } else if (sender == _autoScrollButton) {
        // Takes effect at the next reload; the view does not move now.
        settings().setBoolForKey(kAutoScrollKey, _autoScroll = !_autoScroll);
        _showSwitches();
    } else if (sender == _passThroughButton) {
        _table->setSwallowsTouches(!_table->isSwallowsTouches());
        settings().setBoolForKey(kSwallowKey, _table->isSwallowsTouches());
        _showSwitches();
    } else if (sender == _foldButton) {
        setLogWindowVisible(!_logWindow->isVisible());
    } else if (sender == _clearButton) {
        // Both lists are emptied before the reload, as the indices in `_shownLines` would
        // otherwise point past the end of `_lines`.
        _lines.clear();
        _shownLines.clear();
        _scrollviewReload(_autoScroll);
    }
}

void BsBubConsole::_submitCommand() {
    const std::string command = _commandBox->getText();
    if (command.empty()) return;
    // A copy, as a command may add or remove listeners, or the console itself.
    for (const auto& [id, listener] : std::map(_commandListeners)) listener(command);
}

void BsBubConsole::_showSwitches() {
    const auto show = [](ControlButton* button, bool on) {
        button->setTitleColorForState(on ? Color3B::kWhite : Color3B::kGray, Control::State::Normal);
    };
    show(_autoScrollButton, _autoScroll);
    // This button means that touches pass through, the opposite of the table's swallowing, so it
    // is lit when swallowing is off.
    show(_passThroughButton, !_table->isSwallowsTouches());
}

void BsBubConsole::_scrollviewReload(bool autoScroll) {
    // How much of the content lies above the view's lower edge, taken before the reload changes
    // the content's size.
    const float aboveViewBottom = _table->getContentSize().height + _table->getContentOffset().y;
    _table->reloadData();
    const float height = _table->getContentSize().height;
    // Content that fits in the view needs no scrolling and stays where the reload put it.
    if (height <= _table->getViewSize().height) return;
    // Without auto-scroll the same lines stay in view: 200 units above the edge and a new height
    // of 220 give an offset of -20, with the new line just below the view.
    _table->setContentOffset(autoScroll ? _table->maxContainerOffset()
                                        : Vec2(_table->getContentOffset().x, aboveViewBottom - height));
}
