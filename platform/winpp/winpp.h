// The whole class library.
#pragma once
#include "platform/winpp/values.h"
#include "platform/winpp/gdiobjects.h"
#include "platform/winpp/event.h"
#include "platform/winpp/window.h"
#include "platform/winpp/application.h"
#include "platform/winpp/menu.h"
#include "platform/winpp/device.h"
#include "platform/winpp/scrollbar.h"
#include "platform/winpp/dialog.h"
#include "platform/winpp/controls.h"
