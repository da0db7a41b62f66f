/*
 * Names the track's scene references for the field visitor, so they can be handled as fields of
 * the component.
 */
#include "gameplay/TrackInfo.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void TrackInfo::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("aIPaths", aIPaths);
  v.Field("firstCheckPoint", firstCheckPoint);
  v.Field("lapCheckPoints", lapCheckPoints);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::TrackInfo);
