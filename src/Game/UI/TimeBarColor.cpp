/*
 * Picks the bar's colour from its fill in each LateUpdate; a fill of exactly WarningFraction
 * already warns.
 */
#include "Game/UI/TimeBarColor.h"

#include "Engine/Screen/Graphic.h"
#include "Game/UI/Look.h"

void TimeBarColor::LateUpdate() {
    if (auto* image = GetComponent<Engine::Image>()) {
        const Engine::Color c = image->fillAmount() <= WarningFraction ? Look::Bad : Look::Accent;
        if (image->color() != c) image->SetColor(c);
    }
}
