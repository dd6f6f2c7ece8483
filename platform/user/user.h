// The whole window interface.
#pragma once
#include "platform/user/usertypes.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "platform/user/paint.h"
#include "platform/user/message.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/mdi.h"
#include "platform/user/scrollbar.h"
#include "platform/user/resource.h"
#include "platform/user/drop.h"
#include "platform/user/sysinfo.h"
