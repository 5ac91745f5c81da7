/*
 * Keeps named colours and floats in short lists searched from the front, and builds materials on
 * top of them. The setters overwrite a matching entry or append one, so a name occurs at most once
 * a list. Material diverts both main colour names to its own field before the lists are consulted.
 */
#include "engine/Material.h"

namespace isle {

namespace {
// The pointer leads into the vector's storage, so use it before anything is appended: growth may
// move the entries.
template <class V>
V* FindIn(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [k, v] : list)
        if (k == name) return &v;
    return nullptr;
}
template <class V>
const V* FindIn(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [k, v] : list)
        if (k == name) return &v;
    return nullptr;
}
}  // namespace

void PropertySet::SetColor(std::string_view name, const Color& c) {
    if (auto* v = FindIn(colors_, name))
        *v = c;
    else
        colors_.emplace_back(std::string(name), c);
}
Color PropertySet::GetColor(std::string_view name) const {
    auto* v = FindIn(colors_, name);
    // A stored Clear and a missing entry look the same here; HasColor tells them apart.
    return v ? *v : Color::Clear();
}
bool PropertySet::HasColor(std::string_view name) const { return FindIn(colors_, name) != nullptr; }

void PropertySet::SetFloat(std::string_view name, float f) {
    if (auto* v = FindIn(floats_, name))
        *v = f;
    else
        floats_.emplace_back(std::string(name), f);
}
float PropertySet::GetFloat(std::string_view name) const {
    auto* v = FindIn(floats_, name);
    return v ? *v : 0.f;
}
bool PropertySet::HasFloat(std::string_view name) const { return FindIn(floats_, name) != nullptr; }

MaterialRef Material::Create(std::string name, const Color& color, ShaderKind shader) {
    auto m = std::make_shared<Material>(std::move(name), color, shader);
    // Only this factory raises the queue. A Transparent material built through the constructor, or
    // switched to that shader later, keeps the queue it had.
    if (shader == ShaderKind::Transparent) m->renderQueue = 3000;
    return m;
}

MaterialRef Material::TwoTone(std::string name, const Color& top, const Color& bottom) {
    auto m = Create(std::move(name), Color::White(), ShaderKind::TwoTone);
    m->SetColor(prop::TopColor, top);
    m->SetColor(prop::BottomColor, bottom);
    return m;
}

void Material::SetColor(std::string_view property, const Color& c) {
    if (IsMainColor(property))
        color = c;
    else
        props_.SetColor(property, c);
}

Color Material::GetColor(std::string_view property) const {
    return IsMainColor(property) ? color : props_.GetColor(property);
}

bool Material::HasColor(std::string_view property) const {
    // True for the main colour even if nobody set it, because the field has a default.
    return IsMainColor(property) || props_.HasColor(property);
}

}  // namespace isle
