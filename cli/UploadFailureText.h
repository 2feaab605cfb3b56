// What went wrong with an upload, in a sentence for the user.
#pragma once

#include "upload/UploadOutcome.h"

#include <string>

// `what` names the upload ("the firmware", "the language pack"), `address`
// the router's.
std::string UploadFailureText(const UploadOutcome& outcome, const std::string& what, const std::string& address);
