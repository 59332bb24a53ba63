// The map pictures' resource ids, shared by the display that loads them and
// the resource scripts that carry them (the program's, and a test program's).
#pragma once
#define IDR_MAP_PICTURE 100     // the map picture, a BMP file
#define IDR_MAP_PICTURE_2X 101  // the same map drawn at twice the size, a JPEG file
