#include "Horaluxscrunit1.h"

TfrmFullScreen* frmFullScreen = nullptr;
