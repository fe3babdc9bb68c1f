#pragma once
// Signs a user in before the app starts, the way the login screen does: the server's login
// operation with the password's digest, then the session written to the sandbox.
#include <string>

// Empty on success, else why it failed.
std::string signInBeforeStart(const std::string& phone, const std::string& password);
