// Segment types, object-type GUIDs and fixed sizes of the JT container, named
// once for the readers, the dispatch and the tests.
#pragma once
#include <cstdint>

#include "ZUNOJTTypes.h"

namespace jt {

// Segment types of the table of contents.
inline constexpr int kSegmentLSG = 1;
inline constexpr int kSegmentJTBrep = 2;
inline constexpr int kSegmentPMI = 3;
inline constexpr int kSegmentMetaData = 4;
inline constexpr int kSegmentFirstShapeLOD = 6;  // shape LOD segments are types 6 to 16
inline constexpr int kSegmentLastShapeLOD = 16;
inline constexpr int kSegmentXTBrep = 17;
inline constexpr int kSegmentWireframe = 18;
inline constexpr int kSegmentSTT = 23;
inline constexpr int kSegmentMultiXTBrep = 30;
inline constexpr int kSegmentAEC = 32;
inline constexpr int kSegmentSTEPBrep = 33;

// A segment header: GUID, I32 type, I32 length.
inline constexpr uint64_t kSegmentHeaderSize = 24;
// After the wrapper GUID of a wrapped element: U8, I32 wrapper ID, then the real object type.
inline constexpr int64_t kElementWrapperSize = 1 + 4 + 16;
// The element header after the length: object type and base type, then
// (JT 9 and later) the I32 object ID.
inline constexpr int64_t kElementHeaderSize = 16 + 1;
inline constexpr int64_t kElementHeaderSizeWithId = 16 + 1 + 4;

namespace detail {
// The two GUID families of the object types: xxxxxxxx-2ac8-11d1-9b6b-0080c7bb5997
// and xxxxxxxx-38fb-11d1-a506-006097bdc6e1.
constexpr _GUID FamilyA(uint32_t d1) { return _GUID{d1, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}}; }
constexpr _GUID FamilyB(uint32_t d1) { return _GUID{d1, 0x38fb, 0x11d1, {0xa5, 0x06, 0x00, 0x60, 0x97, 0xbd, 0xc6, 0xe1}}; }
}  // namespace detail

// Object types of the elements.
inline constexpr _GUID kElementWrapperGuid{0x96603dd3, 0x5a0f, 0x40f5, {0x97, 0xcb, 0x1e, 0x96, 0x47, 0xcb, 0xd3, 0x7e}};

// Scene-graph nodes.
inline constexpr _GUID kPartitionNodeGuid = detail::FamilyA(0x10dd103e);
inline constexpr _GUID kPartNodeGuid = detail::FamilyB(0xce357244);
inline constexpr _GUID kGroupNodeGuid = detail::FamilyA(0x10dd101b);
inline constexpr _GUID kInstanceNodeGuid = detail::FamilyA(0x10dd102a);
inline constexpr _GUID kMetaDataNodeGuid = detail::FamilyB(0xce357245);
inline constexpr _GUID kLODNodeGuid = detail::FamilyA(0x10dd102c);  // not dispatched
inline constexpr _GUID kRangeLODNodeGuid = detail::FamilyA(0x10dd104c);
inline constexpr _GUID kSwitchNodeGuid = detail::FamilyA(0x10dd10f3);
inline constexpr _GUID kVertexShapeNodeGuid = detail::FamilyA(0x10dd107f);
inline constexpr _GUID kPolylineSetShapeNodeGuid = detail::FamilyA(0x10dd1046);
inline constexpr _GUID kTriStripSetShapeNodeGuid = detail::FamilyA(0x10dd1077);

// Property atoms.
inline constexpr _GUID kFloatAtomGuid = detail::FamilyA(0x10dd1019);
inline constexpr _GUID kIntegerAtomGuid = detail::FamilyA(0x10dd102b);
inline constexpr _GUID kStringAtomGuid = detail::FamilyA(0x10dd106e);
inline constexpr _GUID kObjectReferenceAtomGuid = detail::FamilyA(0x10dd1004);
inline constexpr _GUID kDateAtomGuid = detail::FamilyB(0xce357246);
inline constexpr _GUID kLateLoadedAtomGuid{0xe0b05be5, 0xfbbd, 0x11d1, {0xa3, 0xa7, 0x00, 0xaa, 0x00, 0xd1, 0x09, 0x54}};

// Attributes.
inline constexpr _GUID kTransformAttributeGuid = detail::FamilyA(0x10dd1083);
inline constexpr _GUID kLineStyleAttributeGuid = detail::FamilyA(0x10dd10c4);
inline constexpr _GUID kMaterialAttributeGuid = detail::FamilyA(0x10dd1030);
inline constexpr _GUID kTextureImageAttributeGuid = detail::FamilyA(0x10dd1073);
inline constexpr _GUID kPaletteMapAttributeGuid = detail::FamilyA(0x10dd1106);

// Shape LOD elements.
inline constexpr _GUID kTriStripSetLODGuid = detail::FamilyA(0x10dd10ab);
inline constexpr _GUID kPolygonSetLODGuid = detail::FamilyA(0x10dd109f);
inline constexpr _GUID kPolylineSetLODGuid = detail::FamilyA(0x10dd10a1);

// B-rep and wireframe elements.
inline constexpr _GUID kBrepElementGuid = detail::FamilyA(0x873a70c0);
inline constexpr _GUID kWireframeElementGuid = detail::FamilyA(0x873a70d0);

// Meta data.
inline constexpr _GUID kPMIManagerMetaDataGuid = detail::FamilyB(0xce357249);
inline constexpr _GUID kPropertyProxyMetaDataGuid = detail::FamilyB(0xce357247);

}  // namespace jt
