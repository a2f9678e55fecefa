#pragma once
#include "engine/action/RepeatActions.h"
