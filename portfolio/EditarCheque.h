#pragma once
// Opens the cheque form on one cheque for the deposit and the remittance
// ("Deposito", Tag 2), by class name through the form registry.

// False when this build has no cheque form.
bool editarChequeDeposito(int idCheque);
