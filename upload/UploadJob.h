// The firmware upload's parameters, filled by the upload page and handed to
// UploadWorker as its thread argument. One record for the whole process: the
// upload runs at most once per run of the program.
#pragma once

#include <cstddef>
#include <string>

struct UploadJobRecord {
    char firmwarePath[260]; // the MSG.ini "FW_FileName" value, also the form's file name string
    char host[128];         // the router's address as typed on the login page
    char objectPath[128];   // "/upgrade_flash.cgi"
    std::string userName;   // the user name typed on the login page (any length)
    char password[128];     // copy of the login page's password
};

extern UploadJobRecord UploadJob;

// Fills the record from the page's values; the object path is always the
// firmware upload's. False, with the record left cleared, when a text does
// not fit its field: an upload must never go out with a cut path, address or
// password. (The page's own buffers are no larger than these fields, so
// that only happens to a caller that ignores their limits.)
bool FillUploadJob(UploadJobRecord& job, const char* firmwarePath, const char* host, const char* userName,
                   const char* password);
