// Include-check fixture: a header in a layer's folder, where it belongs.
#pragma once
