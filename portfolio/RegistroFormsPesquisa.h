#pragma once
// Registers the forms of the searches of cheques and titles and of the discount batches.

void registrarFormsPesquisa();
