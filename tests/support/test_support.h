// Helpers shared by the tests.
#pragma once
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/script_device.h"
