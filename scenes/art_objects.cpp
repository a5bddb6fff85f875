/*
 * Creates scene objects under a parent and gives them a look. Child places an empty object, Draw
 * attaches a renderer to an existing one, and Piece chains the two with a scale set in between.
 * Mesh and material are passed as library names and moved along the chain.
 */
#include "scenes/art_objects.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_renderer.h"

namespace sc::ArtObjects {

GameObject* Child(GameObject& parent, const std::string& name, const glm::vec3& local,
                  const glm::vec3& euler) {
    GameObject* child = GameObject::Create(name, &parent.GetTransform());
    child->GetTransform().SetLocalPosition(local);
    child->GetTransform().SetLocalEulerAngles(euler);
    return child;
}

MeshRenderer& Draw(GameObject& object, std::string mesh, std::string material) {
    return object.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

GameObject* Piece(GameObject& parent, const std::string& name, std::string mesh,
                  std::string material, const glm::vec3& local, const glm::vec3& euler,
                  const glm::vec3& scale) {
    GameObject* piece = Child(parent, name, local, euler);
    piece->GetTransform().SetLocalScale(scale);
    Draw(*piece, std::move(mesh), std::move(material));
    return piece;
}

}  // namespace sc::ArtObjects
