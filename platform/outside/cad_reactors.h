/* cad_reactors.h - the reactors the CAD service keeps for the product's plant groups and
 * commands. */
#pragma once

namespace ov::outside::cad {

/* Removes every reactor and empties the event log. */
void removeAllReactors();

} // namespace ov::outside::cad
