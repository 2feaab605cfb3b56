// Reads single values of any length from an INI file, such as the texts of
// the message file.
#pragma once

#include "platform/afxwin.h"

class CProfileReader {
public:
    // Keeps its own copy of the path; a null path reads as an empty one.
    explicit CProfileReader(LPCSTR path);
    virtual ~CProfileReader();
    CProfileReader(const CProfileReader&) = delete;
    CProfileReader& operator=(const CProfileReader&) = delete;

    // The whole value of the key in the section, or the default value (empty
    // when null) when the key is absent. A null section or key answers the
    // default without reading the file.
    CString GetString(LPCSTR section, LPCSTR key, LPCSTR defaultValue = nullptr) const;

private:
    char* m_path;
};
