#pragma once
// Registers every form of this build with the form registry, so that the main
// window and the other forms can open them by class name.

void RegistrarForms();
