/*
 * Stores shader properties in one map per kind, keyed by name. Reads go through one helper that
 * gives a fallback for a missing name and adds nothing to the map, while construction seeds the
 * main colour and texture entries.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
template <class Map, class V>
V Find(const Map& map, const std::string& name, V fallback) {
    const auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

Material::Material() {
    colors_[kMainColor] = Color::white();
    textures_[kMainTexture] = {};
    offsets_[kMainTexture] = {0, 0};
}

Material::Material(const Material& other)
    : Asset(other),
      shader_(other.shader_),
      colors_(other.colors_),
      floats_(other.floats_),
      textures_(other.textures_),
      offsets_(other.offsets_) {
    // The suffix is added on each copy: "Rock" gives "Rock (Instance)", and a copy of that gives
    // "Rock (Instance) (Instance)".
    SetName(other.name() + " (Instance)");
}

bool Material::HasProperty(const std::string& name) const {
    // Presence counts, not value: a texture set to an empty string still makes this true.
    return colors_.count(name) || floats_.count(name) || textures_.count(name) ||
           offsets_.count(name);
}

Color Material::GetColor(const std::string& name) const {
    return Find(colors_, name, Color{0, 0, 0, 0});
}

float Material::GetFloat(const std::string& name) const {
    return Find(floats_, name, 0.0f);
}

std::string Material::GetTexture(const std::string& name) const {
    return Find(textures_, name, std::string{});
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    return Find(offsets_, name, Vector2{0, 0});
}

void Material::Describe(Describer& d) {
    // operator[] would insert a missing key, but the constructor seeds these three and copies
    // carry them over.
    d.Field("shader", shader_)
        .Field("color", colors_[kMainColor])
        .Field("mainTexture", textures_[kMainTexture])
        .Field("mainTextureOffset", offsets_[kMainTexture]);
}

}  // namespace engine
