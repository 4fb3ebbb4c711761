#pragma once
#include "app/first.h"
