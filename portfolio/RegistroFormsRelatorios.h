#pragma once
// Registers the cheque reports, the charts and the client reports with the form registry.

void registrarFormsRelatorios();
