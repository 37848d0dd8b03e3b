#pragma once

#include <string>

/// The three texts of the privacy consent prompt: English until `getInstance` has chosen the device's language.
class TarvennLanguage {
public:
    static TarvennLanguage* getInstance();

    void init();

    static std::string _privacyDes;
    static std::string _privacyLink;
    static std::string _privacyButton;

private:
    TarvennLanguage() { init(); }
};
