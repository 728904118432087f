/* entity_module.h - loads the entity module ov_custdb.dbx into the fuzz harness's host, so
 * that the drawing readers run the plant entities' own readers too. */
#pragma once

namespace ovfuzz {

/* Loads the module from the harness's folder; aborts when it cannot be loaded. */
void loadEntityModule();

} // namespace ovfuzz
