#include "support/SaveDamage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "base/Files.h"

namespace support {

const char* nameOf(Damage damage) {
    return damage == Damage::Garble ? "garbled" : "halved";
}

void damageFile(const std::filesystem::path& path, Damage damage) {
    const auto bytes = base::readFile(path);
    ASSERT_TRUE(bytes) << path;
    if (damage == Damage::Halve) {
        std::filesystem::resize_file(path, bytes->size() / 2);
        return;
    }
    // In place, as a failing disk would do it, and never the same bytes again.
    static std::mt19937 random(28);
    std::string noise(bytes->empty() ? 16 : bytes->size(), '\0');
    do {
        for (char& byte : noise) byte = static_cast<char>(random());
    } while (noise == *bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << noise;
}

}  // namespace support
