// What the wizard would show in a message box, as a line on standard error:
// "fwupgrade-cli: TEXT" for the application's own boxes, "fwupgrade-cli:
// Warning: TEXT" for a page's warning box. Line ends in the text become blanks.
#pragma once

void ReportProgramMessage(const char* text);
void ReportWarning(const char* text);
