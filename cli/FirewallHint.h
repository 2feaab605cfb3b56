// What fwupgrade-cli says last when no router answered: a firewall on the
// computer can drop the router's answers, and the rule that lets them in.
#pragma once

#include <cstdio>
#include <string>

// The local network the rules name: the first probed link's network as
// "a.b.c.d/n", or a typical home network when the computer lists none.
std::string FirewallHintNetwork();

// The lines for ufw, firewalld and nftables, each ending in a line end.
std::string FirewallHintText(const std::string& network);

void PrintFirewallHint(std::FILE* to);
