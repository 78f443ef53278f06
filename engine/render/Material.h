#pragma once
// Material: named shader properties (colours, textures by name, texture
// offsets, floats), with shortcuts for the main colour, main texture and
// normal map. Shared as an asset; a renderer hands out its own copy on first
// material() access (see Renderer.h). Headless, textures are kept by name
// only.

#include <map>
#include <string>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Material : public Asset {
public:
    /// A material with the main colour "_Color" (white) and main texture "_MainTex".
    Material();
    /// A copy named "<name> (Instance)": per-renderer materials.
    Material(const Material& other);

    // ---- named properties ----
    [[nodiscard]] bool HasProperty(const std::string& name) const;
    void SetColor(const std::string& name, Color value) { colors_[name] = value; }
    /// Clear (0,0,0,0) when the material has no such colour.
    [[nodiscard]] Color GetColor(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    /// 0 when the material has no such float.
    [[nodiscard]] float GetFloat(const std::string& name) const;
    void SetTexture(const std::string& name, std::string texture) {
        textures_[name] = std::move(texture);
    }
    /// Texture name; empty when unset.
    [[nodiscard]] std::string GetTexture(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 offset) { offsets_[name] = offset; }
    [[nodiscard]] Vector2 GetTextureOffset(const std::string& name) const;

    // ---- shortcuts for the main properties ----
    [[nodiscard]] Color color() const { return GetColor(kMainColor); }
    void SetColor(Color value) { SetColor(kMainColor, value); }
    [[nodiscard]] std::string mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::string texture) { SetTexture(kMainTexture, std::move(texture)); }
    /// The normal map "_BumpMap"; empty when unset.
    [[nodiscard]] std::string normalMap() const { return GetTexture(kNormalMap); }
    void SetNormalMap(std::string texture) { SetTexture(kNormalMap, std::move(texture)); }
    [[nodiscard]] Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTexture, offset); }

    [[nodiscard]] const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    void Describe(Describer& d) override;

    static constexpr const char* kMainColor = "_Color";
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kNormalMap = "_BumpMap";

private:
    std::string shader_ = "Standard";
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::string> textures_;
    std::map<std::string, Vector2> offsets_;
};

}  // namespace engine
