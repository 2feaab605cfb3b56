// What the detection procedure tells the user. Both texts are the program's
// own, not skin texts: they must read the same whatever the settings file says.
#pragma once

// A socket could not be opened or a request could not be sent. Shown in a
// warning box owned by the detecting page.
inline constexpr char kCommunicationErrorText[] = "Communication Error!\nPlease check your TCP/IP setting.";

// The router answered but asks for no set exchange (language byte 0). Shown
// with the application's message box.
inline constexpr char kRetryProgrammeText[] = "Please retry this programme again!";
