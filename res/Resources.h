// Hands the program's resources to the platform before anything runs.
#pragma once

namespace res {

void RegisterDialogTemplates();
void RegisterStrings();
void RegisterIcons();
void RegisterAll();

} // namespace res
