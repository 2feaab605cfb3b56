// Where the router's password comes from: a file named on the command line,
// the environment, or the terminal. Never from the arguments themselves,
// which every user of the computer can list.
#pragma once

#include <string>

constexpr char kPasswordVariable[] = "FWUPGRADE_PASSWORD";

struct PasswordResult {
    bool ok = false;
    std::string password;
    // Why there is none; never contains the password or a part of it.
    std::string error;
    // Taken, but worth a word on standard error (a file others can read).
    std::string warning;
};

// In this order: passwordFile when not empty (its first line, without the
// line end; an empty one is an error), then FWUPGRADE_PASSWORD when it is set (empty counts), then a
// prompt on the controlling terminal with echo off.
PasswordResult ObtainPassword(const std::string& passwordFile);
