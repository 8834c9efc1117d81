#pragma once
// The store in a web browser: SQLite keeps working on its files in the data folder (emscripten's
// IDBFS, mounted and loaded from IndexedDB before the game starts), and these copy the folder
// back to IndexedDB. A write to a store file marks the folder dirty; at the end of a frame, once
// the frame's transactions have committed, a dirty folder is copied, one copy at a time.
namespace Engine::Web::BrowserStore {

// Registers the SQLite file layer that notices writes; before the store is first opened.
void Install();
// Starts a copy when something was written since the last one and no copy is running.
void SyncIfDirty();
// Starts a copy now (the page is going away or to the background, or the game ended).
void SyncNow();
// Something was written since the last copy began.
bool isDirty();

} // namespace Engine::Web::BrowserStore
