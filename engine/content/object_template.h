// Object templates and data assets, read from their JSON, and the copying of templates into the
// scene. docs/formats/content.md describes the files.
#pragma once

#include <string_view>

#include "engine/base/callback.h"
#include "engine/content/asset_format.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {

// A tree of objects that stays out of the scene. A mistake is an Error that names its place, and
// leaves nothing behind.
SceneObject& ReadTemplate(std::string_view json, const AssetResolver& resolve);

// Runs on each component of every template that is read from then on, once all of the template's
// members are filled in. An Error from it refuses the template at the component's place, as in
// `children[0].components[1]`. The content build checks there what the player finds out only later.
using TemplateCheck = Callback<void(const Component& component, const std::string& place)>;
void SetTemplateCheck(TemplateCheck check);

// An object with a "type" is a data asset, and any other object a template. A document of any
// other kind, such as an array, is data for the scripts: a TextAsset of the file's text.
PreparedAsset PrepareJsonAsset(AssetFile file);

// A copy of a template or of a live object, with its name, its local placement and its authored
// members. References within the tree come to mean the copies. No hook runs before all is in place.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);

}  // namespace tarvo::engine
