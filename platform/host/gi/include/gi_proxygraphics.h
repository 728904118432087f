/* gi_proxygraphics.h - proxy graphics: what an entity draws for readers that lack its class,
 * kept as bytes with its record.
 *
 * The bytes are the total size and the number of chunks, then the chunks, each its size (its
 * 8-byte head included), its type and its data. Integers are 4 bytes and doubles IEEE 754,
 * little end first. Primitives: circle (2), arc (4), polyline (6), polygon (7), mesh (8), shell
 * (9), text (10, the text in UTF-8, ended by a zero byte and padded to 4 bytes), polyline with
 * normal (32). Traits, in force for the primitives after them: colour index (14), layer (16, an
 * index into the drawing's layer table), linetype (18, an index into its linetype table),
 * selection marker (19), fill (20), true colour (22). A mesh or shell carries after its
 * vertices (and face list) its edge data, its face data and its vertex data, each a word of
 * flags (1 colours, 2 layers, 4 linetypes, 0x20 markers, 0x40 visibilities, 0x80 normals)
 * followed by one array per flag. A reader passes over chunks of other types. */
#pragma once

#include <cstddef>
#include <vector>

#include "gi_displaylist.h"

namespace ovgi {

/* The layers and linetypes of a drawing in table order: traits name them by index. */
struct ProxyGraphicsTables {
    std::vector<AcDbObjectId> layers;
    std::vector<AcDbObjectId> linetypes;
};

/* The proxy graphics of the world primitives of a list (those of viewport drawing are no part
 * of them); empty for a list without any. The traits are written before the first primitive
 * and again whenever they change; a layer or linetype the tables lack is not written. */
OV_HOST_API std::vector<unsigned char> encodeProxyGraphics(const PrimitiveList& list,
                                                           const ProxyGraphicsTables& tables);

/* The primitives of size bytes of proxy graphics appended to list, with the traits set
 * before each (from initial on; a layer or linetype index the tables lack leaves the one in
 * force). False, list unchanged, for bytes that are not proxy graphics: a size or count that
 * runs past its chunk or the data, a malformed face list or mesh grid. */
OV_HOST_API bool decodeProxyGraphics(const unsigned char* data, std::size_t size,
                                     const ProxyGraphicsTables& tables, const Traits& initial,
                                     PrimitiveList& list);

/* Draws the primitives of a list through a world drawing, each with its traits. */
OV_HOST_API void drawPrimitives(const PrimitiveList& list, AcGiWorldDraw* mode);

} // namespace ovgi
