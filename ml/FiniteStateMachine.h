#pragma once
// The finite-state machine: FiniteState::Machine with its states and events, and MachineExt, which
// reads a machine's transitions from XML.
#include "ml/FiniteState/Event.h"
#include "ml/FiniteState/Machine.h"
#include "ml/FiniteState/MachineExt.h"
#include "ml/FiniteState/State.h"
#include "ml/FiniteState/Types.h"
