/*
 * Passes the component's flag on, replacing any log level set earlier.
 */
#include "ZFramework/Implement/ZFConfig.h"

#include "ZFramework/Implement/ZF.h"

void ZFConfig::Awake() { ZF::SetIsDebug(debugMode); }
