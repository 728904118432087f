/* cad_blocks.h - block references the CAD service makes for the product before they are
 * added to the drawing. */
#pragma once

namespace ov::outside::cad {

/* Deletes the block references made and never added. */
void deletePendingBlocks();

} // namespace ov::outside::cad
