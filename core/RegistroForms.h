#pragma once
// Registers the forms of this folder with the form registry, so that the main
// window and the other forms can open them by class name. app/ calls it with
// the registration of the other folders.

void registrarFormsCore();
