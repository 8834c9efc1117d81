#pragma once
#include "Engine/Runtime/SceneObject.h"
