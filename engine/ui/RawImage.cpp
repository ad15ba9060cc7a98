/*
 * Registers the raw image component, whose description adds no fields to Graphic's.
 */
#include "engine/ui/RawImage.h"

#include "engine/object/ComponentRegistry.h"

namespace engine {

void RawImage::Describe(FieldSet<RawImage>& f) { f.Base<Graphic>(); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::RawImage)
