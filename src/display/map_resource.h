// The map picture's resource id, shared by the display that loads it and the
// resource scripts that carry it (the program's, and a test program's).
#pragma once
#define IDR_MAP_PICTURE 100  // the map picture, a BMP file
