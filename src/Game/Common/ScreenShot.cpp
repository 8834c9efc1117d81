#include "Game/Common/ScreenShot.h"

#include "Engine/Screen/Gui.h"
#include "Engine/Screen/Input.h"

void ScreenShot::Update() {
    // A space typed into a text field is a character, not a screenshot.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space) && !Engine::Input::IsTextInputActive())
        Engine::ScreenCapture::CaptureScreenshot(kFileName);
}
