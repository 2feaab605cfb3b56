// Feeds arbitrary bytes to the detection reply rules the way a page meets
// them: a series of datagrams from any senders, each read into the buffer
// that held the request, with positions a short datagram does not reach
// zeroed. An independent model of the datagram checks every verdict and every
// accepted record.
//
// Input layout: byte 0 picks the exchange (even: discovery, odd: set); bytes
// 1-2 are the page's sequence number (little-endian); then datagrams, each as
// a 4-byte sender address, a 2-byte little-endian length and that many bytes
// (cut short by the end of the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace reply_fuzz {

struct Outcome {
    int datagrams = 0;
    int dropped = 0; // longer than the 477-byte read limit
    bool discoveryAccepted = false;
    bool setAccepted = false;
    bool setRefused = false;
    std::string violation; // empty when every verdict matched the model
};

Outcome RunReplyInput(const std::uint8_t* data, std::size_t size);

} // namespace reply_fuzz
