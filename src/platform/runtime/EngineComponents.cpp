/*
 * Fills the component registry with the engine's own component types, each tied to the name that
 * scene data uses for it.
 */
#include "platform/runtime/EngineComponents.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflection.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/ui/AnalyticsSettings.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SimulatedAdsSettings.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

namespace engine {

// Each type is paired with a string literal. The literals match the class names today, but nothing
// derives one from the other: renaming a class leaves its scene name alone, while changing a
// literal breaks the link to scene data that still uses the old one. A new engine component needs
// its header above and a line here.
void RegisterEngineComponents() {
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<ParticleEmitter>("ParticleEmitter");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Image>("Image");
    RegisterComponent<Text>("Text");
    RegisterComponent<Button>("Button");
    RegisterComponent<Toggle>("Toggle");
    RegisterComponent<Dropdown>("Dropdown");
    RegisterComponent<InputField>("InputField");
    RegisterComponent<AudioSource>("AudioSource");
    RegisterComponent<Animator>("Animator");
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<Camera>("Camera");
    // The two settings types are registered like the visible components, so scene data can name
    // them as well.
    RegisterComponent<SimulatedAdsSettings>("SimulatedAdsSettings");
    RegisterComponent<AnalyticsSettings>("AnalyticsSettings");
}

}  // namespace engine
