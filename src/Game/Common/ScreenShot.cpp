/*
 * Polls the space key each frame and captures on the press, under one fixed file name.
 */
#include "Game/Common/ScreenShot.h"

#include "Engine/Screen/Gui.h"
#include "Engine/Screen/Input.h"

void ScreenShot::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) Engine::ScreenCapture::CaptureScreenshot(kFileName);
}
