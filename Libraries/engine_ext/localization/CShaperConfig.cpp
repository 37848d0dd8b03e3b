/*
 * Builds the default switches once and shares them as a constant map. CArabicShaper uses them when
 * it is given no others, and finds each ligature's switch by its exact name.
 */
#include "engine_ext/localization/CShaperConfig.h"

#include "engine_ext/localization/CArabicLigatures.h"

const CShaperConfig::Switches& CShaperConfig::autoConfig() {
    static const Switches defaults = [] {
        Switches switches = {
            {"delete_harakat", false},
            {"shift_harakat_position", true},
            {"delete_tatweel", false},
            {"support_zwj", true},
            {"use_unshaped_instead_of_isolated", false},
            {"support_ligatures", true},
            {"ARABIC LIGATURE ALLAH", true},
            {"ARABIC LIGATURE LAM WITH ALEF", true},
            {"ARABIC LIGATURE LAM WITH ALEF WITH HAMZA ABOVE", true},
            {"ARABIC LIGATURE LAM WITH ALEF WITH HAMZA BELOW", true},
            {"ARABIC LIGATURE LAM WITH ALEF WITH MADDA ABOVE", true},
            {"ARABIC LIGATURE SHADDA WITH SUPERSCRIPT ALEF ISOLATED FORM", false},
        };
        // Existing entries are not overwritten, so the ligatures named above keep their values and
        // the rest start switched off.
        for (const Ligature& ligature : CArabicLigatures::getAll()) switches.try_emplace(ligature.name, false);
        return switches;
    }();
    return defaults;
}
