#pragma once

#include "java/Runtime.h"

/// A Java part with only a package name and the preference store of an earlier version.
struct OldDevice : java::Runtime {
    std::map<std::string, java::Value> preferences;

    static std::shared_ptr<OldDevice> install() {
        auto device = std::make_shared<OldDevice>();
        Runtime::install(device);
        return device;
    }

    bool has(const java::Method&) override { return true; }

    std::optional<java::Value> call(const java::Method& method, std::span<const java::Value> args) override {
        if (method.name == "getPackageName") return std::string("Key");
        const auto& key = std::get<std::string>(args[0]);
        if (method.name != "deleteValueForKey") return preferences.contains(key) ? preferences[key] : args[1];
        preferences.erase(key);
        return java::Value();
    }
};
