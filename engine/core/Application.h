#pragma once
// Application and device information of the running engine (from the device
// profile), folders, frame-rate settings, reachability and quit.

#include <filesystem>
#include <string>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Event.h"

namespace engine {

class Application {
public:
    [[nodiscard]] static std::string identifier();
    [[nodiscard]] static std::string productName();
    [[nodiscard]] static std::string companyName();
    [[nodiscard]] static std::string version();
    [[nodiscard]] static std::string platform();
    [[nodiscard]] static bool isMobilePlatform();
    [[nodiscard]] static bool isEditor() { return false; }
    [[nodiscard]] static bool isPlaying();
    [[nodiscard]] static std::filesystem::path persistentDataPath();
    [[nodiscard]] static std::filesystem::path streamingAssetsPath();
    [[nodiscard]] static std::filesystem::path assetsPath();
    [[nodiscard]] static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    [[nodiscard]] static int vSyncCount();
    static void SetVSyncCount(int count);
    [[nodiscard]] static int displayRefreshRate();
    [[nodiscard]] static NetworkReachability internetReachability();
    [[nodiscard]] static std::string systemLanguage();
    /// Asks the engine to quit after the current frame.
    static void Quit();
    /// Recorded (headless): the last URL asked to open.
    static void OpenURL(const std::string& url);
    [[nodiscard]] static std::string lastOpenedURL();

    static Event<void(bool)>& focusChanged();
    static Event<void()>& quitting();
};

}  // namespace engine
