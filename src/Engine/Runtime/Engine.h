#pragma once
// Everything of the runtime in one include.
#include "Engine/Runtime/Application.h"
#include "Engine/Runtime/Behaviour.h"
#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/Math.h"
#include "Engine/Runtime/Object.h"
#include "Engine/Runtime/Prefab.h"
#include "Engine/Runtime/RectTransform.h"
#include "Engine/Runtime/Routine.h"
#include "Engine/Runtime/SceneManager.h"
#include "Engine/Runtime/SceneObject.h"
#include "Engine/Runtime/Time.h"
