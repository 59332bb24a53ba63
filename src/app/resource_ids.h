// Resource identifiers shared by the resource script and the code.
#pragma once
#define IDS_DESCRIPTION 1     // the saver's name in the host's list
#define IDR_MAP_PICTURE 100   // the map picture, a BMP file
#define IDI_HORALUX 1
