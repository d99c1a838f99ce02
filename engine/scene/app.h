// What the engine knows of the app, the device and the screen. The player fills it in before the
// first frame.
#pragma once

#include <optional>
#include <string>

#include "engine/base/math.h"
#include "engine/reflect/object.h"

namespace tarvo::engine {

enum class Platform { Desktop, Android };
void Describe(Enum<Platform>& e);

class App {
public:
    static void Describe(Class<App>& c);

    static inline std::string name;
    static inline std::string identifier;
    static inline std::string version;
    // Writable, and kept between runs.
    static inline std::string dataFolder;
    // Read-only, installed with the app.
    static inline std::string shippedFolder;
    // The installed app itself.
    static inline std::string appFolder;

    static inline Platform platform = Platform::Desktop;
    // No window and no sound device: frames and samples are rendered all the same.
    static inline bool isHeadless = true;
    static inline std::string operatingSystem;
    static inline std::string deviceModel;
    // In English: "English", "Chinese".
    static inline std::string systemLanguage = "English";

    static inline int targetFrameRate = 60;
    // The content gives the levels their meaning.
    static inline int qualityLevel = 0;

    // The app ends after this frame. The first code given stands.
    static void Quit(int exitCode);
    static std::optional<int> ExitCode() { return exitCode_; }

    // For the player: these tell the components.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);

private:
    static inline std::optional<int> exitCode_;
};

// The size of the picture in pixels. Screen positions count from its bottom left corner.
class Screen {
public:
    static void Describe(Class<Screen>& c);

    static int Width() { return width_; }
    static int Height() { return height_; }
    static Vector2 Size() { return {width_, height_}; }
    static void Resize(int width, int height);

private:
    static inline int width_ = 750;
    static inline int height_ = 1500;
};

}  // namespace tarvo::engine
