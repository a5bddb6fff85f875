#pragma once

namespace sc {

class CastleFactory;

// The castle's object templates and the factory's editor-set values: every template, mesh and
// material array of the four designs.
namespace CastleTemplates {
// Fills the factory's templates, meshes and materials (and registers the castle art).
void Configure(CastleFactory& factory);
}  // namespace CastleTemplates

}  // namespace sc
