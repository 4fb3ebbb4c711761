#include "app/first.h"
#include "app/second.h"
