#include "platform/core/SdkSettings.h"

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"

namespace platform {

SdkSettings::SdkSettings(std::string name) : name_(std::move(name)) {
    const auto& raw = engine::Engine::Get().Device().raw;
    const auto sdk = raw.find("sdk");
    if (sdk == raw.end() || !sdk->is_object()) return;
    const auto section = sdk->find(name_);
    if (section != sdk->end() && section->is_object()) section_ = *section;
}

const nlohmann::json* SdkSettings::Find(const char* key) const {
    const auto it = section_.find(key);
    return it == section_.end() ? nullptr : &*it;
}

void SdkSettings::Warn(const char* key, const std::string& problem) const {
    engine::LogWarning("Device profile: sdk." + name_ + "." + key + " " + problem);
}

}  // namespace platform
