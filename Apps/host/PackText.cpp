/*
 * Looks a text up by its number and falls back to the caller's English.
 */
#include "host/PackText.h"

#include "bubble_sdk/Utils/GetText.h"

namespace host {

std::string packText(int id, const char* english) {
    std::string found = GetText::shared()->getStrByID(id);
    return found.empty() ? std::string(english) : found;
}

}  // namespace host
