#pragma once

#include <string>
#include <vector>

#include "engine_ext/localization/CArabicLigatures.h"
#include "engine_ext/localization/CShaperConfig.h"

/// Replaces Arabic letters by the presentation forms that join them to their neighbours, and forms ligatures. The
/// order of the text stays as it is.
class CArabicShaper {
public:
    /// A switch that `config` lacks is off.
    explicit CArabicShaper(const CShaperConfig::Switches& config = CShaperConfig::autoConfig());

    /// Text that is not UTF-8 comes back unchanged.
    std::string reshape(const std::string& text) const;

    /// "ARABICV2" selects the second letter table.
    void setLanguage(const std::string& language) { _language = language; }

    /// The forms of the n-th ligature that is switched on; all 0 when there are not so many.
    ArabicLetterReplacement _getLigatureFormsFromReGroupIndex(int group) const;

private:
    /// `Literal` stands for the code point itself: a foreign character or a finished ligature.
    enum class Form { Isolated, Initial, Medial, Final, Literal, Swallowed };
    struct Entry {
        char32_t letter;
        Form form;
    };

    const CArabicLetters::Table& letters() const;
    void appendJoined(std::vector<Entry>& entries, char32_t letter) const;
    int longestLigatureAt(std::u32string_view text) const;
    void formLigatures(std::vector<Entry>& entries, std::u32string_view text) const;
    char32_t codeOf(const Entry& entry) const;

    std::string _language = "Arabic";
    bool _deleteHarakat;
    bool _shiftHarakat;
    bool _deleteTatweel;
    bool _supportJoiner;
    bool _keepIsolatedUnshaped;
    std::vector<const Ligature*> _ligatures;
};

/// UTF-8 and code points; an ill-formed byte, a surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::wstring utf8_to_wstring(const std::string& text);
std::string wstring_to_utf8(const std::wstring& text);
