#pragma once
// Every event kind of the node extensions' event lists.
#include "ml/events/EventAction.h"
#include "ml/events/EventBase.h"
#include "ml/events/EventCreateNode.h"
#include "ml/events/EventPlaySound.h"
#include "ml/events/EventRunAction.h"
#include "ml/events/EventRunEvent.h"
#include "ml/events/EventSetProperty.h"
#include "ml/events/EventStopAction.h"
#include "ml/events/EventStopAllAction.h"
#include "ml/events/EventsList.h"
