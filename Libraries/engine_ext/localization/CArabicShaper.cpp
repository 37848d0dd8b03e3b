/*
 * Shapes text in three passes. The first splits it into letters, marks and joiners, and settles
 * the form of each letter as its successor arrives. The second replaces runs of letters by
 * ligatures, and the last writes out the codes with the marks put back. Marks are held apart by
 * entry index, so that they neither break a join nor hide a ligature. The constructor fixes the
 * switches and the list of ligatures, while the language can change between calls.
 */
#include "engine_ext/localization/CArabicShaper.h"

#include <algorithm>
#include <map>

#include "base/Utf8.h"

namespace {

constexpr char32_t kTatweel = 0x0640;
constexpr char32_t kJoiner = 0x200D;

bool isHaraka(char32_t code) {
    constexpr std::pair<char32_t, char32_t> kRanges[] = {{0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
                                                         {0x06D6, 0x06DC}, {0x06DF, 0x06E8}, {0x06EA, 0x06ED},
                                                         {0x08D4, 0x08FF}};
    return std::ranges::any_of(kRanges, [code](auto range) { return code >= range.first && code <= range.second; });
}

bool isOn(const CShaperConfig::Switches& config, const std::string& name) {
    const auto found = config.find(name);
    return found != config.end() && found->second;
}

}  // namespace

CArabicShaper::CArabicShaper(const CShaperConfig::Switches& config)
    : _deleteHarakat(isOn(config, "delete_harakat")),
      _shiftHarakat(isOn(config, "shift_harakat_position")),
      _deleteTatweel(isOn(config, "delete_tatweel")),
      _supportJoiner(isOn(config, "support_zwj")),
      _keepIsolatedUnshaped(isOn(config, "use_unshaped_instead_of_isolated")) {
    // With no ligatures in the list, longestLigatureAt finds nothing and formLigatures leaves the
    // entries alone.
    if (!isOn(config, "support_ligatures")) return;
    for (const Ligature& ligature : CArabicLigatures::getAll()) {
        // Pointers suffice because getAll returns a static vector. The position in this list is
        // the group index used below.
        if (isOn(config, ligature.name)) _ligatures.push_back(&ligature);
    }
}

std::string CArabicShaper::reshape(const std::string& text) const {
    const auto codes = base::utf8::toUtf32(text);
    if (!codes) return text;

    std::vector<Entry> entries;
    std::map<int, std::u32string> harakat;  // By the index of the entry that they follow.
    std::u32string bareText;
    for (const char32_t code : *codes) {
        if (isHaraka(code)) {
            if (_deleteHarakat) continue;
            // Unshifted marks belong to the newest entry, shifted ones to the entry before it,
            // which puts them in front of their letter. After letters A and B, the marks m and n
            // give A B m n unshifted. Shifted, they go under index 0, each new one at the front,
            // and give A n m B.
            std::u32string& marks = harakat[static_cast<int>(entries.size()) - (_shiftHarakat ? 2 : 1)];
            marks.insert(_shiftHarakat ? marks.begin() : marks.end(), code);
        } else if (code != kTatweel || !_deleteTatweel) {
            bareText += code;
            // Without joiner support a joiner affects no letter's form, but it stays in bareText
            // and still blocks ligatures.
            if (code != kJoiner || _supportJoiner) appendJoined(entries, code);
        }
    }
    // appendJoined removes a joiner only when another code follows, so one at the end of the text
    // is left for this line.
    if (!entries.empty() && entries.back().letter == kJoiner) entries.pop_back();
    formLigatures(entries, bareText);

    // Index -1 holds the marks that come before the first entry.
    std::u32string shaped = harakat[-1];
    for (int i = 0; i < std::ssize(entries); ++i) {
        if (entries[i].form != Form::Swallowed) shaped += codeOf(entries[i]);
        // The marks of a swallowed letter are still written, after the ligature that took the
        // letter in.
        if (const auto marks = harakat.find(i); marks != harakat.end()) shaped += marks->second;
    }
    return base::utf8::fromUtf32(shaped).value_or(text);
}

ArabicLetterReplacement CArabicShaper::_getLigatureFormsFromReGroupIndex(int group) const {
    return group >= 0 && group < std::ssize(_ligatures) ? _ligatures[group]->forms : ArabicLetterReplacement{};
}

const CArabicLetters::Table& CArabicShaper::letters() const {
    return _language == "ARABICV2" ? CArabicLetters::getArabicV2Letter() : CArabicLetters::getArabicLetter();
}

void CArabicShaper::appendJoined(std::vector<Entry>& entries, char32_t letter) const {
    const auto& table = letters();
    Form form = table.contains(letter) ? Form::Isolated : Form::Literal;
    if (!entries.empty()) {
        Entry& last = entries.back();
        // A letter in its final form is already joined backwards, so it needs a medial form to
        // join forwards as well.
        const bool lastCanJoin = last.form == Form::Final
                                     ? CArabicLetters::isConnectsWithLettersBeforeAndAfter(last.letter, table)
                                     : CArabicLetters::isConnectsWithLetterAfter(last.letter, table);
        if (lastCanJoin && CArabicLetters::isConnectsWithLetterBefore(letter, table)) {
            // For three letters that join on both sides, the first goes from isolated to initial,
            // the second from final to medial, and the third stays final.
            last.form = last.form == Form::Isolated ? Form::Initial : Form::Medial;
            form = Form::Final;
        }
        // The joiner has now had its effect on both neighbours. Removing it keeps one entry for
        // each code of bareText that is not a joiner, which formLigatures relies on.
        if (last.letter == kJoiner) entries.pop_back();
    }
    entries.push_back({letter, form});
}

int CArabicShaper::longestLigatureAt(std::u32string_view text) const {
    int best = -1;
    for (int i = 0; i < std::ssize(_ligatures); ++i) {
        const std::u32string& match = _ligatures[i]->match;
        // The longest match wins, and among equals the earlier one in the list.
        if (text.starts_with(match) && (best < 0 || match.size() > _ligatures[best]->match.size())) best = i;
    }
    return best;
}

// `text` still holds the joiners, which keep letters out of a ligature but have no entries any more.
void CArabicShaper::formLigatures(std::vector<Entry>& entries, std::u32string_view text) const {
    size_t first = 0;
    while (!text.empty()) {
        const int group = longestLigatureAt(text);
        if (group < 0) {
            // Joiners have no entry, so `first` stands still for them.
            if (text.front() != kJoiner) ++first;
            text.remove_prefix(1);
            continue;
        }
        const size_t length = _ligatures[group]->match.size();
        const Form head = entries[first].form;
        const Form tail = entries[first + length - 1].form;
        // The ligature takes the outer joins of its run. Lam in initial form and alef in final
        // form have no outer neighbour joined, so their ligature is isolated; with lam in medial
        // form it is final.
        const bool opens = head == Form::Isolated || head == Form::Initial;
        const bool closes = tail == Form::Isolated || tail == Form::Final;
        const auto forms = _getLigatureFormsFromReGroupIndex(group);
        const char32_t code = opens ? (closes ? forms.isolated : forms.initial) : (closes ? forms.final : forms.medial);
        // A ligature without the form needed here leaves its letters as they were, but the scan
        // still moves past all of them.
        if (code) {
            entries[first] = {code, Form::Literal};
            // The entries are marked and not erased, because the marks refer to them by index.
            for (size_t i = 1; i < length; ++i) entries[first + i].form = Form::Swallowed;
        }
        first += length;
        text.remove_prefix(length);
    }
}

char32_t CArabicShaper::codeOf(const Entry& entry) const {
    if (entry.form == Form::Literal || (entry.form == Form::Isolated && _keepIsolatedUnshaped)) return entry.letter;
    // Only letters found in this table get a form other than Literal, so the lookup succeeds as
    // long as the language stays the same during a call.
    const auto& forms = letters().at(entry.letter);
    // The order must match the first four values of Form. Literal has returned above, and reshape
    // skips swallowed entries.
    const char32_t byForm[] = {forms.isolated, forms.initial, forms.medial, forms.final};
    return byForm[static_cast<int>(entry.form)];
}

// Both conversions below go element by element. With 16-bit wide characters, code points above
// U+FFFF would not fit, so the build stops there.
static_assert(sizeof(wchar_t) == sizeof(char32_t), "a wide character holds one code point");

std::wstring utf8_to_wstring(const std::string& text) {
    const std::u32string codes = base::utf8::toUtf32Lossy(text);
    return {codes.begin(), codes.end()};
}

std::string wstring_to_utf8(const std::wstring& text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::string bytes;
    for (const wchar_t code : text) {
        if (!base::utf8::append(bytes, static_cast<char32_t>(code))) base::utf8::append(bytes, kReplacement);
    }
    return bytes;
}
