#pragma once
#include "engine/action/ColorActions.h"
