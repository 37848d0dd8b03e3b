#pragma once

#include <string>

#include "base/Json.h"

/// The app's ad configuration file, and the table of text parameters inside it that the configuration server may
/// replace: "LSR" and "GTSR" (per mille of installs sampled for statistics), "IFU" and "FUTPN" (a forced update and its
/// target), "GV" and "GVPN" (the newest version and its store page). Main thread only.
class TarvennServerConfig {
public:
    static TarvennServerConfig* getInstance();

    void init(int abValue);
    void reloadConfig() { init(_abValue); }

    const base::Json& getJsonServerConfig() const { return _adConfig; }
    std::string getParametersForKey(const std::string& key) const { return _parameters[key].asString(); }

    /// The server's whole configuration is only stored; the file's document stays in use.
    void setServerConfig(const std::string& text);
    std::string getServerConfig() const;
    /// Takes the parameters from a configuration text of the server.
    void updateJsonParameters(const std::string& text);

    bool isGameUpdatePrompt() const;
    void gameUpdateToStore() const;

private:
    TarvennServerConfig() = default;

    void _readAdConfig();
    void _takeParameters(const base::Json& document);
    bool _drawSample(const std::string& rateKey) const;
    void _checkForcedUpdate() const;

    int _abValue = 0;
    base::Json _adConfig = "";
    base::Json _parameters;
};
