// IP Helper, as far as the program uses it: the table of the computer's IPv4
// addresses and the IPv4 routing table, which together tell an interface's
// default gateway. Implemented in platform/net/ (IpHelper.cpp) from the
// system's interface list and its main routing table.
#pragma once

#include "platform/win32/types.h"

#define NO_ERROR 0L
#define ERROR_NOT_SUPPORTED 50L

struct MIB_IPADDRROW {
    DWORD dwAddr;  // network byte order
    DWORD dwIndex; // the interface's index
    DWORD dwMask;  // network byte order
    DWORD dwBCastAddr;
    DWORD dwReasmSize;
    unsigned short unused1;
    unsigned short wType;
};
using PMIB_IPADDRROW = MIB_IPADDRROW*;

struct MIB_IPADDRTABLE {
    DWORD dwNumEntries;
    MIB_IPADDRROW table[1]; // dwNumEntries rows
};
using PMIB_IPADDRTABLE = MIB_IPADDRTABLE*;

#define MIB_IPROUTE_TYPE_OTHER 1
#define MIB_IPROUTE_TYPE_INVALID 2
#define MIB_IPROUTE_TYPE_DIRECT 3   // the destination is on the interface's link
#define MIB_IPROUTE_TYPE_INDIRECT 4 // through the gateway dwForwardNextHop
#define MIB_IPPROTO_NETMGMT 3

struct MIB_IPFORWARDROW {
    DWORD dwForwardDest; // network byte order
    DWORD dwForwardMask; // network byte order
    DWORD dwForwardPolicy;
    DWORD dwForwardNextHop; // network byte order
    DWORD dwForwardIfIndex;
    DWORD dwForwardType;
    DWORD dwForwardProto;
    DWORD dwForwardAge;
    DWORD dwForwardNextHopAS;
    DWORD dwForwardMetric1;
    DWORD dwForwardMetric2;
    DWORD dwForwardMetric3;
    DWORD dwForwardMetric4;
    DWORD dwForwardMetric5;
};
using PMIB_IPFORWARDROW = MIB_IPFORWARDROW*;

struct MIB_IPFORWARDTABLE {
    DWORD dwNumEntries;
    MIB_IPFORWARDROW table[1]; // dwNumEntries rows
};
using PMIB_IPFORWARDTABLE = MIB_IPFORWARDTABLE*;

// Both fill `table` when *size is large enough; otherwise they set *size to
// the bytes needed and return ERROR_INSUFFICIENT_BUFFER (a null table asks
// for the size). A null size is ERROR_INVALID_PARAMETER. Rows come in the
// system's order; `order` is not offered and is ignored.
//
// Differences: the route table is the system's main table only, and a route
// straight out of an interface has next hop 0 (the original names the
// interface's own address); dwForwardAge, the policy and the further metrics
// are 0. The address table's dwBCastAddr is 1 and dwReasmSize 65535 for
// every row; wType is 0.
DWORD GetIpAddrTable(PMIB_IPADDRTABLE table, ULONG* size, BOOL order);
DWORD GetIpForwardTable(PMIB_IPFORWARDTABLE table, ULONG* size, BOOL order);
