#pragma once

#include <functional>
#include <string>

namespace engine {

struct GLContextAttrs;

enum class LanguageType {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Norwegian,
    Polish,
    Turkish,
    Ukrainian,
    Romanian,
    Bulgarian,
    Thai,
    Hindi,
    Malay,
    Indonesian,
    Vietnamese,
    Tagalog,
};

/// The game turns its debug log on where it finds itself on a Mac.
enum class PlatformCode { Windows = 0, Linux = 1, Mac = 2, Android = 3 };

/// The base of the game's application object: the hooks of its life, and what it may ask of the device. The questions
/// are static, so that they can be asked with no application.
class Application {
public:
    /// Filled by the platform. An empty one is passed over.
    struct DeviceHooks {
        std::function<std::string()> getCurrentLanguageFullCode;
        std::function<bool(const std::string& url)> openURL;
    };

    /// The application that exists, or null.
    static Application* getInstance();
    Application();
    Application(const Application&) = delete;
    virtual ~Application();

    // The host calls these. Background and foreground strictly alternate; a call out of turn does nothing.

    /// False when the game could not start.
    bool launch();
    /// Cancels the touches under way first.
    void enterBackground();
    void enterForeground();
    /// Goes to the background first, since that is where the game saves, and finishes pending writes.
    void terminate();
    bool isInBackground() const { return _state == State::Background; }

    /// Called before the view is made, with RGBA 8888, depth 24 and stencil 8 filled in.
    virtual void initGLContextAttrs(GLContextAttrs& /*attrs*/) {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationWillTerminate() {}

    static DeviceHooks& deviceHooks();

    /// The language that the user chose for this run, as a full code or a locale name ("zh-Hans", "pt_BR.UTF-8").
    static void setSystemLanguage(const std::string& locale);
    /// That language as a full code; "en" until one is set.
    static const std::string& getSystemLanguage();
    /// What the device hook says, or else the system language: "en", "pt-BR", "zh-Hans".
    static std::string getCurrentLanguageFullCode();
    /// The part before the first "-".
    static std::string getCurrentLanguageCode();
    /// English for a code that is not known.
    static LanguageType getCurrentLanguage();

    static PlatformCode getTargetPlatform();
    static void setTargetPlatform(PlatformCode platform);
    /// False when nothing opened it.
    static bool openURL(const std::string& url);

private:
    enum class State { New, Foreground, Background, Ended };

    State _state = State::New;
};

}  // namespace engine
