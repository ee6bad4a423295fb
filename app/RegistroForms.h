#pragma once
// Registers the forms of every folder of this build (each folder registers
// its own), so that any form can open another by class name.

void RegistrarForms();
