#pragma once
// Registers the forms of the cash book with the form registry.

void registrarFormsCashbook();
