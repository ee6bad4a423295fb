#pragma once
// Opens the cheque form on one cheque for the deposit and the remittance
// ("Deposito", Tag 2), by class name through the form registry.

// False when the cheque form is not part of this build.
bool editarChequeDeposito(int idCheque);
