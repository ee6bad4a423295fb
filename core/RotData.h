#pragma once
// Date routines shared by the whole program.

#include <QDateTime>
#include <QString>
#include <cstdint>

QDateTime DataSemHora(const QDateTime& data);
// Shows "A data não é válida!" and returns false when the text is no date.
bool ValidaData(const QString& texto);
// The date converted as the forms' date fields convert it (invalid when it is none).
QDate TextoParaData(const QString& texto);
QDateTime IncMesData(uint16_t meses, const QDateTime& data);
uint16_t AnoData(const QDateTime& data);
uint16_t MesData(const QDateTime& data);
uint16_t DiaData(const QDateTime& data);
uint16_t UltimoDiaMes(const QDateTime& data);
