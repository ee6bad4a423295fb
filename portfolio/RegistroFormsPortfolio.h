#pragma once
// Registers the forms of the cheque portfolio with the form registry.

void registrarFormsPortfolio();
