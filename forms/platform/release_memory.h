#pragma once
// Gives the heap that freed allocations left behind back to the system, so that what one stage of the game's end
// freed does not stay resident under the next. Does nothing where the allocator cannot be asked to.

namespace platform {

void release_free_memory();

}  // namespace platform
