// Drives the detection procedure itself with arbitrary sequences of events on
// the stepped clock: program time passing (which fires its timers), datagrams
// of any length from any sender arriving on any of its sockets, and restarts.
// The sockets are simulated in memory (tests/support/fakenet), which spoils
// the receive buffer behind every datagram it hands over. An independent model
// of the reply rules checks every read:
//   - a discovery or set reply is judged only by the bytes it carried;
//   - an accepted record equals the accepted datagram's bytes (zero where the
//     datagram did not reach), and the device address is its sender;
//   - a set request carries that record and nothing of a rejected datagram.
//
// Input layout: byte 0 picks the page (bit 0: language-pack page) and the
// number of local interfaces (bits 1-2); byte 1 is the language code; then
// events, each an opcode byte and its arguments (see RunDetectionInput).
// Reading past the end of the input gives zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace detection_fuzz {

struct Outcome {
    int datagrams = 0;  // delivered
    int reads = 0;      // taken by the procedure
    int discoveryAccepted = 0;
    int setRequests = 0;
    int setAccepted = 0;
    int setRefused = 0;
    int messageBoxes = 0;
    std::string violation; // empty when every check held
};

// Needs the application object (platform::StartApplication); the page
// window is made at the first call and kept.
Outcome RunDetectionInput(const std::uint8_t* data, std::size_t size);

} // namespace detection_fuzz
