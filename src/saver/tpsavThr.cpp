#include "tpsavThr.h"

void RunPreview() {}
void ChangeSaverPassword() {}
