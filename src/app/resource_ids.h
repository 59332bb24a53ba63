// Resource identifiers of the program itself; the map picture's is the
// display's (display/map_resource.h).
#pragma once
#define IDS_DESCRIPTION 1  // the saver's name in the host's list
#define IDI_HORALUX 1
