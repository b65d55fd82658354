#include "calendar/KWCalendar.h"
