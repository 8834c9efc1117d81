#pragma once
// Hands freed heap pages back to the system. glibc keeps pages freed in the middle of its heap
// until told, so after a large release (a scene's pictures, idle caches) the memory a player
// sees the game use would stay at its high-water mark. Costs about a millisecond: call it after
// releases, not every frame.

namespace Engine {

void ReturnFreedMemory();

} // namespace Engine
