#include "platform/core/SdkSettings.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/DeviceProfile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

SdkSettings::SdkSettings(std::string name) : name_(std::move(name)) {
    const auto& raw = engine::Engine::Get().Device().raw;
    if (!raw) return;
    const auto sdk = raw->find("sdk");
    if (sdk == raw->end() || !sdk->is_object()) return;
    const auto section = sdk->find(name_);
    if (section != sdk->end() && section->is_object())
        section_ = std::make_shared<const nlohmann::json>(*section);
}

const nlohmann::json* SdkSettings::Find(const char* key) const {
    if (!section_) return nullptr;
    const auto it = section_->find(key);
    return it == section_->end() ? nullptr : &*it;
}

template <class T>
void SdkSettings::Take(const char* key, T& out) const {
    const auto* value = Find(key);
    if (!value) return;
    try {
        out = value->get<T>();
    } catch (const std::exception&) {
        Warn(key, "has the wrong type; keeping the default.");
    }
}

template void SdkSettings::Take(const char*, bool&) const;
template void SdkSettings::Take(const char*, int&) const;
template void SdkSettings::Take(const char*, float&) const;
template void SdkSettings::Take(const char*, double&) const;
template void SdkSettings::Take(const char*, std::string&) const;

void SdkSettings::Warn(const char* key, const std::string& problem) const {
    engine::LogWarning("Device profile: sdk." + name_ + "." + key + " " + problem);
}

}  // namespace platform
