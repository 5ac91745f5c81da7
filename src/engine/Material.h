#pragma once
// Materials are shared between renderers: changing one changes every object that uses it. A
// per-renderer property block overrides colours for one renderer only, so copies of one template
// can show different colours.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace isle {

// Colour property names the game's materials use.
namespace prop {
inline constexpr std::string_view BaseColor = "_BaseColor";  // the main colour
inline constexpr std::string_view Color = "_Color";          // older name of the main colour
inline constexpr std::string_view TopColor = "_TopColor";    // two-tone gradient, highest point
inline constexpr std::string_view BottomColor = "_BottomColor";
inline constexpr std::string_view EmissionColor = "_EmissionColor";
}  // namespace prop

enum class ShaderKind {
    Lit,          // lit by the scene's light, takes fog
    Unlit,        // flat colour, takes fog
    TwoTone,      // vertical gradient from "_BottomColor" at the mesh's lowest local y to "_TopColor" at its highest
    Transparent,  // lit, blended by the colour's alpha, drawn after the opaque ones
};

// Named colours and numbers, looked up by name.
class PropertySet {
public:
    void SetColor(std::string_view name, const Color& c);
    // Clear (all four channels 0) when the property is absent.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;  // 0 when absent
    bool HasFloat(std::string_view name) const;
    void Clear() {
        colors_.clear();
        floats_.clear();
    }
    bool IsEmpty() const { return colors_.empty() && floats_.empty(); }
    const std::vector<std::pair<std::string, Color>>& Colors() const { return colors_; }

private:
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
};

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
public:
    Material() = default;
    Material(std::string name_, const Color& color_, ShaderKind shader_ = ShaderKind::Lit)
        : name(std::move(name_)), color(color_), shader(shader_) {}
    static MaterialRef Create(std::string name, const Color& color, ShaderKind shader = ShaderKind::Lit);
    // A gradient material with its two colours set.
    static MaterialRef TwoTone(std::string name, const Color& top, const Color& bottom);

    std::string name = "Material";
    Color color = Color::White();  // also read and written as "_BaseColor" and "_Color"
    ShaderKind shader = ShaderKind::Lit;
    int renderQueue = 2000;        // lower draws first; transparent ones default to 3000
    bool twoTone() const { return shader == ShaderKind::TwoTone; }

    void SetColor(std::string_view property, const Color& c);
    // The main colour for "_BaseColor"/"_Color"; Clear when another property is absent.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v) { props_.SetFloat(property, v); }
    float GetFloat(std::string_view property) const { return props_.GetFloat(property); }
    bool HasFloat(std::string_view property) const { return props_.HasFloat(property); }

    static bool IsMainColor(std::string_view property) { return property == prop::BaseColor || property == prop::Color; }

private:
    PropertySet props_;
};

// Per-renderer overrides of material properties, one block a material slot.
class MaterialPropertyBlock : public PropertySet {};

}  // namespace isle
