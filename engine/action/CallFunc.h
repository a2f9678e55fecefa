#pragma once
#include "engine/action/InstantActions.h"
