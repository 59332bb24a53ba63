// Screen-saver host support: the preview inside the host's window and the
// password change.
#pragma once

void RunPreview();
void ChangeSaverPassword();
