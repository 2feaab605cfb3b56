#include "state/UpgradeContext.h"

UpgradeContextState UpgradeContext;

CString GetMessageFilePath()
{
    char path[260] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    CString directory(path);
    if (directory.Find('\\') >= 0) {
        // Cut characters from the end until a backslash has gone too.
        while (!directory.IsEmpty()) {
            char last = directory[directory.GetLength() - 1];
            directory = directory.Left(directory.GetLength() - 1);
            if (last == '\\')
                break;
        }
    }
    return directory + "\\MSG.ini";
}
