#pragma once
// One handler of the event bus: a delegate taking the event's argument (which may be absent).
// EventHandler::Of(this, &MyBehaviour::OnSomething) binds a method taking the argument or none.
#include "ZFramework/Core/Delegate.h"
#include "ZFramework/Core/IEventArg.h"

using EventHandler = Delegate<const EventArgPtr&>;
