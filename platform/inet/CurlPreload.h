// Loading libcurl before the program first needs it. Loading it (with the
// TLS, Kerberos and LDAP libraries it brings) costs 10 to 20 ms, which the
// first HTTP session would otherwise pay on the way to the first byte sent:
// on the wizard's upload page, right after the user pressed Upgrade.
#pragma once

namespace platform::inet {

// Starts loading libcurl on a thread of its own, once for the process; a
// session opened meanwhile waits for that load instead of starting another.
// The thread is joined when the process exits normally.
void PreloadCurl();

} // namespace platform::inet
