#pragma once
// Registers the forms of the cheque search and the discount batches.

void registrarFormsPesquisa();
