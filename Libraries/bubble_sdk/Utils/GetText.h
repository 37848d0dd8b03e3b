#pragma once

#include <string>

class ConfigData;

/// The texts of "text.csv" in the device's language, which is read once.
class GetText {
public:
    static GetText* shared();

    /// The English text when there is no translation, and an empty one for an unknown id.
    std::string getStrByID(int id) const;

private:
    GetText();

    std::string _language;
    const ConfigData* _table;
};
