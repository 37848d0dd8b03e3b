// A key-value store's file, opened by the store as a launch opens it: verified and rebuilt, then read and written.
// Verification reads the file in a child process, which the fuzzer does not see into.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Log.h"
#include "kvstore/Store.h"

namespace {

// Never destroyed, as the removal runs after static objects' destructors.
const std::filesystem::path& folder() {
    static const auto* root = new std::filesystem::path([] {
        std::string pattern = std::filesystem::temp_directory_path() / "bubble-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(folder()); });
        base::setLogSink([](base::LogLevel, std::string_view) {});
        return std::filesystem::path(pattern);
    }());
    return *root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    std::ofstream(folder() / "fuzz.kv", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Plain, then enciphered as the game's own stores are.
    for (const std::string key : {"", "0123456789abcdef"}) {
        auto store = kvstore::Store::open("fuzz", folder(), key);
        for (const char* name : {"a", "level", "coins", "key"}) {
            store->getString(name);
            store->getStringList(name);
            store->getInt64(name);
            store->getDouble(name);
        }
        store->setString("written", "value");
        if (store->getString("written").value_or("value") != "value") std::abort();
        store->close();
    }
    return 0;
}
