/*
 * Builds the code tables and the tables that refer to them in a test database, without running the
 * schema steps. The order matters: SitCheque and Origem come first, then the Cheque columns that
 * refer to them, then the log, which also refers to Cheque. The Cheque table must exist
 * beforehand, and a second call on the same database fails because the tables are already there.
 */
#pragma once
// The tables of situations, origins and their users, for tests of the forms
// that keep them, with the seed rows of a new database.

#include "TestEnv.h"

inline void criaTabelasCadastro(TestEnv& env)
{
    // PTBR is not one of SQLite's own collations, so it has to be registered on the connection
    // that uses these tables.
    env.exec(QStringLiteral("CREATE TABLE SitCheque (COD_SIT INTEGER PRIMARY KEY, DESC_SIT TEXT(50) COLLATE PTBR, "
                            "ID_CONTA INTEGER, IN_DEVOLVIDO INT DEFAULT 0, IN_LIMITE INT DEFAULT 0, "
                            "IN_COMPENSADO INT DEFAULT 0)"));
    env.exec(QStringLiteral("INSERT INTO SitCheque (COD_SIT, DESC_SIT, IN_LIMITE, IN_DEVOLVIDO, IN_COMPENSADO) VALUES "
                            "(1,'Pendente',1,0,0),(2,'Recebido',0,0,1),(3,'Devolvido',0,1,0),(4,'Substituído',0,0,0)"));
    env.exec(QStringLiteral("CREATE TABLE Origem (COD_ORI INTEGER PRIMARY KEY, DESC_ORI TEXT(50) COLLATE PTBR, "
                            "OBS_ORI TEXT(240) COLLATE PTBR)"));
    env.exec(QStringLiteral("INSERT INTO Origem VALUES (1, 'Origem', 'Cadastro Padrão, pode ser alterado ')"));
    // as the original: cheques follow their situation when it is deleted
    env.exec(QStringLiteral("ALTER TABLE Cheque ADD COLUMN cod_sit INTEGER REFERENCES SitCheque (COD_SIT) "
                            "ON UPDATE CASCADE ON DELETE CASCADE"));
    env.exec(QStringLiteral("ALTER TABLE Cheque ADD COLUMN COD_ORI INTEGER REFERENCES Origem (COD_ORI) ON UPDATE CASCADE"));
    // A log row goes with its cheque, but its references to situations have no delete rule. A
    // situation that the log of a remaining cheque names therefore cannot be deleted, despite the
    // cascade on Cheque.
    env.exec(QStringLiteral("CREATE TABLE LogCheque (ID_LOG INTEGER PRIMARY KEY AUTOINCREMENT, Destino TEXT(200), "
                            "DataDeposito DATE, DataHora DATE, "
                            "COD_SIT_ORIGEM INTEGER REFERENCES SitCheque (COD_SIT) ON UPDATE CASCADE, "
                            "COD_SIT_DESTINO INTEGER REFERENCES SitCheque (COD_SIT) ON UPDATE CASCADE, "
                            "ID_CHEQUE INTEGER REFERENCES Cheque (id) ON UPDATE CASCADE ON DELETE CASCADE, "
                            "COD_ORI INTEGER REFERENCES Origem (COD_ORI) ON UPDATE CASCADE, COD_USU INT, "
                            "COD_OPERACAO INTEGER)"));
    // Neither delete nor update cascades here, so a title blocks both the deletion and the
    // renumbering of its situation.
    env.exec(QStringLiteral("CREATE TABLE TITULO (ID_TIT INTEGER PRIMARY KEY AUTOINCREMENT, COD_CLI INT, "
                            "COD_SIT INT REFERENCES SitCheque (COD_SIT), COD_ORI INT REFERENCES Origem (COD_ORI), "
                            "NUM_TIT TEXT(100) NOT NULL)"));
    // The key is the pair of account and number, so two accounts may each have a cheque 100.
    env.exec(QStringLiteral("CREATE TABLE ChequeEmi (COD_CON INTEGER, Cheque INTEGER, Destino TEXT(200), "
                            "cod_sit INTEGER REFERENCES SitCheque (COD_SIT) ON UPDATE CASCADE, "
                            "PRIMARY KEY (COD_CON, Cheque))"));
}
