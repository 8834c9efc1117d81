/*
 * Awake attaches the component to ZF's registry, passing false so that it isn't kept across scene
 * loads.
 */
#include "Game/UI/PlaySceneUIObject.h"

#include "ZFramework/Implement/ZF.h"

void PlaySceneUIObject::Awake() { ZF::GC()->Attach<PlaySceneUIObject>(this, false); }
