#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace sc {

class GameObject;
class MeshRenderer;

// How the templates put their drawn parts together out of objects. One meaning per name:
// a Child is an empty placed object, Draw gives an object a look, a Piece is a drawn child.
namespace ArtObjects {

// An empty object under `parent` at `local`, turned by `euler` degrees.
GameObject* Child(GameObject& parent, const std::string& name,
                  const glm::vec3& local = glm::vec3(0.0f),
                  const glm::vec3& euler = glm::vec3(0.0f));

// Draws `object` with a library mesh and material.
MeshRenderer& Draw(GameObject& object, std::string mesh, std::string material);

// A child drawn with a library mesh and material, placed, turned and scaled.
GameObject* Piece(GameObject& parent, const std::string& name, std::string mesh,
                  std::string material, const glm::vec3& local = glm::vec3(0.0f),
                  const glm::vec3& euler = glm::vec3(0.0f),
                  const glm::vec3& scale = glm::vec3(1.0f));

}  // namespace ArtObjects

}  // namespace sc
