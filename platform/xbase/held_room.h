/* held_room.h - the room writers of this process hold past their files' ends, so that a
 * process ended by SIGHUP, SIGTERM, SIGINT or SIGQUIT (a closed terminal, a kill, an
 * interrupt) gives it back on the way out, as a close would: the giving back is one of the
 * process's ending works (os_ending.h), run by the handler set where a signal's action is the
 * default one or by the program's own handler of it. It acts only in the process that holds
 * the room (not in a child forked from it). Internal to the engine. */
#pragma once

#include <cstdint>

namespace ov::xbase {

/* A slot for room held in the file fd; -1 when every slot is taken (that room is then left
 * to the next writer, as a killed process leaves it). */
int holdRoom(int fd);
/* The file of slot is reserved bytes long, its contents ending at end: a signal cuts it to
 * end while it is still at least reserved bytes long (not cut by another program). */
void setHeldRoom(int slot, uint64_t reserved, uint64_t end);
/* The room of slot was given back, or is left alone. */
void dropHeldRoom(int slot);

} // namespace ov::xbase
