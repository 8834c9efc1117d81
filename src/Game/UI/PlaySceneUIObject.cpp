#include "Game/UI/PlaySceneUIObject.h"

#include "Game/UI/Look.h"
#include "ZFramework/Implement/ZF.h"

void PlaySceneUIObject::Awake()
{
    ZF::GC()->Attach<PlaySceneUIObject>(this, false);
}

void TimeBarColor::LateUpdate()
{
    if (auto* image = GetComponent<Engine::Image>())
    {
        const Engine::Color c = image->fillAmount() <= WarningFraction ? Look::Bad : Look::Accent;
        if (image->color() != c)
            image->SetColor(c);
    }
}
