#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/widgets/ControlButton.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/TableView.h"

/// One displayed line of a log message.
struct BsBubConsoleLine {
    /// The record of its message's first line; -1 when it is that line.
    int firstLine = -1;
    std::string tag;
    int level = 0;
    std::string text;
    int64_t time = 0;
};

/// The developer's console, drawn over the game: a bar with a command line and switches, and a log window below it
/// that can be dragged taller. The switches and the height last between launches.
class BsBubConsole : public engine::Node,
                     public engine::TableViewDelegate,
                     public engine::TableViewDataSource,
                     public engine::EditBoxDelegate {
public:
    using CommandListener = std::function<void(const std::string&)>;

    static BsBubConsole* create() { return engine::create<BsBubConsole>(); }
    bool init() override;
    /// Of the bar, whose bottom left corner is the console's origin.
    static engine::Size getDesignSize() { return {600, 30}; }

    /// Level 1 shows yellow, 2 red, and any other green.
    void Log(int level, const std::string& tag, const std::string& text);

    int cmdListenerAdd(CommandListener listener);
    /// Removes the listener.
    void cmdListenerAddRemove(int id) { _commandListeners.erase(id); }

    void setLogWindowVisible(bool shown);
    void setViewHeight(float height);

    std::ptrdiff_t numberOfCellsInTableView(engine::TableView*) override { return std::ssize(_shownLines); }
    engine::Size cellSizeForTable(engine::TableView*) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, std::ptrdiff_t index) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;

private:
    void _buildTitleBar();
    void _buildLogWindow();
    void _buildDragBar();
    engine::ControlButton* _createButton(Node* parent, const std::string& title, const engine::Rect& area,
                                         const engine::Color4B& background);
    engine::EditBox* _createEditBox(Node* parent, const engine::Rect& area, int maxLength);
    void _onButtonClick(Ref* sender, engine::Control::EventType event);
    void _submitCommand();
    void _showSwitches();
    bool _passesFilter(const BsBubConsoleLine& line) const { return line.tag.find(_filter) != std::string::npos; }
    void _scrollviewReload(bool autoScroll);

    engine::ControlButton* _confirmButton = nullptr;
    engine::ControlButton* _autoScrollButton = nullptr;
    engine::ControlButton* _passThroughButton = nullptr;
    engine::ControlButton* _foldButton = nullptr;
    engine::ControlButton* _clearButton = nullptr;
    engine::EditBox* _commandBox = nullptr;
    engine::EditBox* _filterBox = nullptr;
    Node* _logWindow = nullptr;
    Node* _logBackground = nullptr;
    engine::TableView* _table = nullptr;

    bool _autoScroll = true;
    float _heightAtDragStart = 0;
    /// 0 until the bar has been dragged.
    int _savedHeight = 0;

    std::vector<BsBubConsoleLine> _lines;
    /// Indexes of the lines that pass the filter.
    std::vector<int> _shownLines;
    std::string _filter;

    int _lastListenerId = 63673;
    std::map<int, CommandListener> _commandListeners;
};
