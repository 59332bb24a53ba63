// The change of the screen-saver password, handed to the system's password
// provider.
#pragma once
#include <string>

// Hands the change of the screen-saver password to the system's provider,
// with the host's window (ParentWindow) as owner.
void ChangeSaverPassword();
// The provider call itself, given the provider's full path: loads it, calls
// its entry when it has one, and releases it again either way.
void CallPasswordProvider(const std::string& path);
