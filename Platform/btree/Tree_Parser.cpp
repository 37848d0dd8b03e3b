/*
 * Turns the XML of a tree file into the flat node list that ticks run on, and refuses the file at
 * the first error. Elements are read by recursive descent, and so are the expressions in their
 * attributes, through one shared text and position. Names are resolved to entries of the agent's
 * records while reading, and operand types are checked and ints widened, so that a tick needs
 * neither lookups nor type checks. An error is thrown from any depth and caught in Tree::parse,
 * which adds the file name and drops the unfinished tree.
 */
#include <pugixml.hpp>

#include <fmt/format.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "btree/Tree.h"

namespace btree {

namespace {

/// Thrown inside the parser, and turned into the parse's error text.
struct ParseError {
    std::string text;
};

// Being noreturn, it lets functions such as operatorOf and readString end in a failure without a
// return value.
[[noreturn]] void fail(std::string text) {
    throw ParseError{std::move(text)};
}

bool isIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isIdentifierPart(char c) {
    return isIdentifierStart(c) || (c >= '0' && c <= '9');
}

// The one conversion allowed is int to float: fits(Float, Int) holds, fits(Int, Float) does not.
bool fits(ValueType wanted, ValueType given) {
    return wanted == given || (wanted == ValueType::Float && given == ValueType::Int);
}

}  // namespace

/// Reads the elements of a tree file and the expressions in their attributes, and checks every name, count and type
/// against the agent's records.
class Tree::Parser {
public:
    // Both arguments are only referred to, so the tree and the text must outlive the parser.
    Parser(Tree& tree, std::string_view xml) : _tree(tree), _xml(xml) {}

    void parse() {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(_xml.data(), _xml.size());
        if (!result) fail(fmt::format("line {}: not well-formed XML: {}", lineAt(result.offset), result.description()));
        const pugi::xml_node root = document.document_element();
        if (std::string_view(root.name()) != "tree") fail(fmt::format("line {}: expected <tree>", lineOf(root)));
        allow(root, {"name"});
        // The root takes index 0, where Tree::tick starts, and keeps the default kind, so the
        // children of <tree> run as a sequence.
        _tree._nodes.emplace_back();
        const uint32_t index = 0;
        std::vector<uint32_t> children = readChildren(root);
        // The node is looked up again after its children are read: each child grows the vector,
        // which can move the nodes and leave an earlier reference dangling.
        _tree._nodes[index].children = std::move(children);
    }

private:
    using Kind = Node::Kind;

    int lineAt(ptrdiff_t offset) const {
        // The list is built at the first call only. The sentinel keeps it from being empty even
        // for a file of one line, so the text is not scanned again.
        if (_lineEnds.empty() && !_xml.empty()) {
            for (size_t at = _xml.find('\n'); at != std::string_view::npos; at = _xml.find('\n', at + 1)) {
                _lineEnds.push_back(static_cast<ptrdiff_t>(at));
            }
            _lineEnds.push_back(std::numeric_limits<ptrdiff_t>::max());
        }
        // The line ends before the offset, counted once for the whole file.
        return 1 + static_cast<int>(std::lower_bound(_lineEnds.begin(), _lineEnds.end(), offset) - _lineEnds.begin());
    }
    int lineOf(const pugi::xml_node& node) const { return lineAt(node.offset_debug()); }

    std::vector<uint32_t> readChildren(const pugi::xml_node& element) {
        std::vector<uint32_t> children;
        for (const pugi::xml_node& child : element.children()) {
            // Text between the elements is skipped here, not reported.
            if (child.type() == pugi::node_element) children.push_back(readNode(child));
        }
        return children;
    }

    uint32_t readNode(const pugi::xml_node& element) {
        // Errors in the attributes are reported at the line where the element starts.
        _line = lineOf(element);
        // Ticks go down the tree by recursion, so a file may not nest without end.
        if (++_depth > kMaxDepth) fail(here(fmt::format("nodes nest deeper than {}", kMaxDepth)));
        const std::string_view name = element.name();
        Node node;
        if (name == "sequence" || name == "selector") {
            allow(element, {});
            node.kind = name == "sequence" ? Kind::Sequence : Kind::Selector;
        } else if (name == "if") {
            allow(element, {});
            node.kind = Kind::If;
        } else if (name == "condition") {
            allow(element, {"test"});
            node.kind = Kind::Condition;
            node.left = expression(element, "test");
            // Void, int, float and string are refused because asStatus would turn each of them
            // into a plain success.
            if (node.left.type != ValueType::Bool && node.left.type != ValueType::Status) {
                fail(here(fmt::format("a condition needs a bool or a status, not {}", nameOf(node.left.type))));
            }
        } else if (name == "action") {
            allow(element, {"call"});
            node.kind = Kind::Action;
            node.left = expression(element, "call");
            // A bare property or a literal would do nothing when ticked.
            if (node.left.kind != Expression::Kind::Call) fail(here("an action calls a method"));
        } else if (name == "assign") {
            allow(element, {"to", "value"});
            node.kind = Kind::Assign;
            node.target = target(element);
            node.left = expression(element, "value");
            // This may also widen the value, so a float property accepts `value="3"`.
            expect(node.left, node.target->type, fmt::format("the value of '{}'", node.target->name));
        } else if (name == "compute") {
            allow(element, {"to", "left", "op", "right"});
            readCompute(element, node);
        } else if (name == "compare") {
            allow(element, {"left", "op", "right"});
            readCompare(element, node);
        } else {
            fail(here(fmt::format("unknown node <{}>", name)));
        }

        // The node is added before its children, so a parent's index is always lower than theirs.
        // The index is what the parent keeps and what selects the node's word of state.
        const uint32_t index = static_cast<uint32_t>(_tree._nodes.size());
        _tree._nodes.push_back(std::move(node));
        if (name == "sequence" || name == "selector" || name == "if") {
            std::vector<uint32_t> children = readChildren(element);
            // Reading the children has moved `_line` on to the last of them, and an error below
            // belongs to this element.
            _line = lineOf(element);
            // tickIf relies on this count: child 0 is the test, child 1 the first branch, child 2
            // the optional second.
            if (name == "if" && children.size() != 2 && children.size() != 3) {
                fail(here("<if> has a test, a branch and perhaps a second branch"));
            }
            // Indexed afresh, because reading the children may have moved the nodes.
            _tree._nodes[index].children = std::move(children);
        } else if (element.first_child()) {
            // Text inside a leaf is refused too, since it counts as a child.
            fail(here(fmt::format("<{}> has no children", name)));
        }
        --_depth;
        return index;
    }

    void readCompute(const pugi::xml_node& element, Node& node) {
        node.kind = Kind::Compute;
        node.target = target(element);
        node.op = operatorOf(
            attribute(element, "op"),
            {{"+", Operator::Add}, {"-", Operator::Subtract}, {"*", Operator::Multiply}, {"/", Operator::Divide}});
        node.left = expression(element, "left");
        node.right = expression(element, "right");
        const ValueType type = node.target->type;
        // Checked before the operands: a string target with two string operands would pass
        // `expect`, and Tree::compute works on numbers only.
        if (type != ValueType::Int && type != ValueType::Float) {
            fail(here(fmt::format("'{}' is no number", node.target->name)));
        }
        expect(node.left, type, "the left operand");
        expect(node.right, type, "the right operand");
    }

    void readCompare(const pugi::xml_node& element, Node& node) {
        node.kind = Kind::Compare;
        // The word forms spare the author an escape, since XML does not allow a bare `<` in an
        // attribute: `op="lt"` does the same as `op="&lt;"`.
        node.op = operatorOf(attribute(element, "op"), {{"==", Operator::Equal},
                                                        {"!=", Operator::NotEqual},
                                                        {"<", Operator::Less},
                                                        {"<=", Operator::LessEqual},
                                                        {">", Operator::Greater},
                                                        {">=", Operator::GreaterEqual},
                                                        {"eq", Operator::Equal},
                                                        {"ne", Operator::NotEqual},
                                                        {"lt", Operator::Less},
                                                        {"le", Operator::LessEqual},
                                                        {"gt", Operator::Greater},
                                                        {"ge", Operator::GreaterEqual}});
        node.left = expression(element, "left");
        node.right = expression(element, "right");
        const ValueType a = node.left.type, b = node.right.type;
        // An int and a float may be mixed. Neither side is widened here, because Tree::compare
        // converts them itself and compares two ints exactly.
        const bool numbers = fits(ValueType::Float, a) && fits(ValueType::Float, b);
        // True for the two operators that need no order, which are the only ones bools may use.
        const bool ordered = node.op == Operator::Equal || node.op == Operator::NotEqual;
        // Apart from numbers, both sides must have the same type, string or bool. So "a" < "b"
        // passes, while true < false and any status are refused.
        if (!numbers &&
            (a != b || a == ValueType::Void || a == ValueType::Status || (a == ValueType::Bool && !ordered))) {
            fail(here(fmt::format("cannot compare {} with {}", nameOf(a), nameOf(b))));
        }
    }

    Operator operatorOf(std::string_view text, std::initializer_list<std::pair<std::string_view, Operator>> known) {
        for (const auto& [name, op] : known) {
            if (name == text) return op;
        }
        fail(here(fmt::format("unknown operator '{}'", text)));
    }

    std::string attribute(const pugi::xml_node& element, const char* name) {
        const pugi::xml_attribute found = element.attribute(name);
        // Only a missing attribute fails here. An empty one is returned as an empty text, and its
        // reader refuses it.
        if (!found) fail(here(fmt::format("<{}> needs '{}'", element.name(), name)));
        return found.value();
    }

    void allow(const pugi::xml_node& element, std::initializer_list<std::string_view> names) {
        for (const pugi::xml_attribute& given : element.attributes()) {
            if (std::ranges::find(names, std::string_view(given.name())) == names.end()) {
                // The root comes here without passing through readNode, so the line has to be set
                // before the message is made.
                _line = lineOf(element);
                fail(here(fmt::format("<{}> takes no '{}'", element.name(), given.name())));
            }
        }
    }

    const PropertyEntry* target(const pugi::xml_node& element) {
        const std::string name = attribute(element, "to");
        const PropertyEntry* property = findProperty(name);
        if (!property) fail(here(fmt::format("unknown property '{}'", name)));
        return property;
    }

    // Checks an expression against the type its place needs and, where an int meets a float,
    // changes the expression so that it gives a float.
    void expect(Expression& expression, ValueType wanted, const std::string& what) {
        if (!fits(wanted, expression.type)) {
            fail(here(fmt::format("wrong argument: {} is {}, not {}", what, nameOf(expression.type), nameOf(wanted))));
        }
        if (wanted == ValueType::Float && expression.type == ValueType::Int) {
            if (expression.kind == Expression::Kind::Literal) {
                // A literal is converted once, now: 3 becomes 3.0 and costs nothing at run time.
                expression.literal = static_cast<float>(std::get<int32_t>(expression.literal));
            } else {
                // The value of a property or a call is known only during a tick, so Tree::evaluate
                // converts it then.
                expression.widen = true;
            }
            expression.type = ValueType::Float;
        }
    }

    const MethodEntry* findMethod(std::string_view name) const {
        const uint32_t id = nameId(name);
        const MethodEntry* method = _tree._type ? _tree._type->findMethod(id) : nullptr;
        // The agent's own type comes first, so its method hides one of the same name in the base
        // record. Either record may be null.
        if (!method && _tree._base) method = _tree._base->findMethod(id);
        // Two names can share an id, so the name is compared as well; otherwise an unknown name
        // could reach a different method.
        return method && method->name == name ? method : nullptr;
    }

    const PropertyEntry* findProperty(std::string_view name) const {
        const uint32_t id = nameId(name);
        const PropertyEntry* property = _tree._type ? _tree._type->findProperty(id) : nullptr;
        if (!property && _tree._base) property = _tree._base->findProperty(id);
        // The names are compared for the same reason as in findMethod.
        return property && property->name == name ? property : nullptr;
    }

    std::string here(std::string_view text) const { return fmt::format("line {}: {}", _line, text); }

    // Expressions: 'text', "text", 12, -1.5, true, false, aProperty, aMethod(argument, ...).

    Expression expression(const pugi::xml_node& element, const char* name) {
        // The readers below share this text and position, so one attribute is read to its end
        // before the next one starts.
        _text = attribute(element, name);
        _at = 0;
        Expression result = readExpression();
        skipBlanks();
        // One expression must use up the whole text: "12 abc" leaves "abc" and is refused.
        if (_at != _text.size()) fail(here(fmt::format("unexpected '{}' in '{}'", _text.substr(_at), _text)));
        return result;
    }

    void skipBlanks() {
        while (_at < _text.size() && (_text[_at] == ' ' || _text[_at] == '\t' || _text[_at] == '\n')) ++_at;
    }

    Expression readExpression() {
        skipBlanks();
        if (_at == _text.size()) fail(here(fmt::format("a value is missing in '{}'", _text)));
        const char c = _text[_at];
        if (c == '\'' || c == '"') return literal(readString(c));
        // A sign or a point can only start a number, as there are no operators inside expressions.
        if (c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) return readNumber();
        if (!isIdentifierStart(c)) fail(here(fmt::format("unexpected '{}' in '{}'", c, _text)));

        const size_t start = _at;
        while (_at < _text.size() && isIdentifierPart(_text[_at])) ++_at;
        const std::string name = _text.substr(start, _at - start);
        skipBlanks();
        // Blanks may stand before the parenthesis, so "walk (1)" is a call. This comes before the
        // test for true and false, which are literals only without a parenthesis.
        if (_at < _text.size() && _text[_at] == '(') return readCall(name);
        if (name == "true" || name == "false") return literal(Value(name == "true"));

        // The entry is kept by pointer; it stays valid because the tree shares ownership of the
        // records.
        const PropertyEntry* property = findProperty(name);
        if (!property) fail(here(fmt::format("unknown property '{}'", name)));
        Expression result;
        result.kind = Expression::Kind::Property;
        result.type = property->type;
        result.property = property;
        return result;
    }

    Expression readCall(const std::string& name) {
        // Calls nest through readExpression, and Tree::evaluate follows the same nesting, so this
        // limit bounds the recursion of both.
        if (++_callDepth > kMaxDepth) fail(here(fmt::format("calls nest deeper than {}", kMaxDepth)));
        const MethodEntry* method = findMethod(name);
        if (!method) fail(here(fmt::format("unknown method '{}'", name)));
        ++_at;  // (
        Expression call;
        call.kind = Expression::Kind::Call;
        call.method = method;
        call.type = method->result;
        skipBlanks();
        if (_at < _text.size() && _text[_at] == ')') {
            ++_at;
        } else {
            for (;;) {
                // An argument may itself be a call. After a comma another value must follow, so
                // "f(1,)" fails in readExpression.
                call.arguments.push_back(readExpression());
                skipBlanks();
                if (_at < _text.size() && _text[_at] == ',') {
                    ++_at;
                    continue;
                }
                if (_at < _text.size() && _text[_at] == ')') {
                    ++_at;
                    break;
                }
                fail(here(fmt::format("expected ',' or ')' in '{}'", _text)));
            }
        }
        // The counts must match before the loop below, which uses one index for both lists.
        // Tree::evaluate passes exactly this many values.
        if (call.arguments.size() != method->parameters.size()) {
            fail(here(fmt::format("wrong argument count: '{}' takes {}, not {}", name, method->parameters.size(),
                                  call.arguments.size())));
        }
        for (size_t i = 0; i < call.arguments.size(); ++i) {
            // Arguments are numbered from 1 in the message.
            expect(call.arguments[i], method->parameters[i], fmt::format("argument {} of '{}'", i + 1, name));
        }
        --_callDepth;
        return call;
    }

    std::string readString(char quote) {
        std::string text;
        // Starts behind the opening quote and, on success, leaves the position behind the closing
        // one.
        for (++_at; _at < _text.size(); ++_at) {
            char c = _text[_at];
            if (c == quote) {
                ++_at;
                return text;
            }
            // Only `\n` and `\t` have a meaning of their own. Any other character after a
            // backslash stands for itself, so `\'` puts the quote into the text and `\\` a
            // backslash.
            if (c == '\\' && _at + 1 < _text.size()) {
                c = _text[++_at];
                if (c == 'n')
                    c = '\n';
                else if (c == 't')
                    c = '\t';
            }
            text += c;
        }
        fail(here(fmt::format("a text is not closed in '{}'", _text)));
    }

    // Collects the characters that can belong to a number, then tries an int and, if that does not
    // fit, a float. "12" gives an int, "1.5e3" the float 1500.
    Expression readNumber() {
        const size_t start = _at;
        if (_text[_at] == '-' || _text[_at] == '+') ++_at;
        bool whole = true;
        while (_at < _text.size()) {
            const char c = _text[_at];
            if (c == '.' || c == 'e' || c == 'E') {
                // A sign inside a number is accepted only right after an exponent letter: "1e-3"
                // is one number, while "1-2" stops after the 1 and is refused as leftover text.
                whole = false;
            } else if ((c == '-' || c == '+') && (_text[_at - 1] == 'e' || _text[_at - 1] == 'E')) {
            } else if (c < '0' || c > '9') {
                break;
            }
            ++_at;
        }
        const std::string digits = _text.substr(start, _at - start);
        // std::from_chars does not take a leading plus sign, so it is skipped.
        const char* begin = digits.c_str() + (digits[0] == '+');
        const char* end = digits.c_str() + digits.size();
        if (whole) {
            int32_t number = 0;
            const auto [stop, error] = std::from_chars(begin, end, number);
            if (error == std::errc() && stop == end) return literal(Value(number));
            // A whole number too large for an int goes on to be read as a float: 3000000000
            // becomes a float literal. A lone sign ends here.
            if (error != std::errc::result_out_of_range) fail(here(fmt::format("'{}' is no number", digits)));
        }
        char* stop = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so an old value
        // would look like an error.
        errno = 0;
        const float number = std::strtof(begin, &stop);
        // The whole text must be used, which refuses "1.2.3" and a lone point.
        if (stop != end || errno == ERANGE) fail(here(fmt::format("'{}' is no number", digits)));
        return literal(Value(number));
    }

    static Expression literal(Value value) {
        Expression result;
        // The type is taken from the value before the value is moved away, so the two cannot
        // disagree. The kind is Literal by default.
        result.type = typeOf(value);
        result.literal = std::move(value);
        return result;
    }

    Tree& _tree;
    std::string_view _xml;
    // One limit for two separate counts, nested nodes and nested calls.
    static constexpr int kMaxDepth = 200;

    // The line that `here` reports: the start of the element being read.
    int _line = 1;
    int _depth = 0;
    int _callDepth = 0;
    /// Offsets of the file's line ends, then a sentinel.
    mutable std::vector<ptrdiff_t> _lineEnds;
    std::string _text;
    // The next character to read in `_text`; equal to its size at the end, so each reader tests
    // for that before it looks.
    size_t _at = 0;
};

Tree::Parsed Tree::parse(std::string_view xml, const std::string& fileName, std::shared_ptr<const AgentMeta> type,
                         std::shared_ptr<const AgentMeta> base) {
    auto tree = std::make_shared<Tree>();
    tree->_fileName = fileName;
    // The records must be in the tree before the parser runs, since it looks up every name in
    // them. Holding them here also keeps alive the entries that the nodes point to.
    tree->_type = std::move(type);
    tree->_base = std::move(base);
    try {
        Parser(*tree, xml).parse();
    } catch (const ParseError& error) {
        return {nullptr, fmt::format("{}, {}", fileName, error.text)};
    }
    return {std::move(tree), {}};
}

}  // namespace btree
