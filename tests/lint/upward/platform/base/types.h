// Include-check fixture: a header beneath graphics.
#pragma once
