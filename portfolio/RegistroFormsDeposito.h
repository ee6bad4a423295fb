#pragma once
// Registers the deposit and the custody remittance forms with the form registry.

void registrarFormsDeposito();
