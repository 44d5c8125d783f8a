#pragma once

#include <QDateTime>
#include <QString>

class QObject;

// The list a posting run fills with the entries it wrote, shown at the end
// in "Asientos Generados" (TkvLDGResultadoAsientos).
namespace talvo {

class TfwMemoryDataSet;

// The open, empty list "ListaAsientos": Titulo, Fecha, Empresa, Ejercicio,
// Numero, owned by `owner`.
TfwMemoryDataSet *CreatePostedEntriesList(QObject *owner);
// Appends one entry; Numero 0 stands for a document that gave no entry.
void AddPostedEntry(
    TfwMemoryDataSet &list, int empresa, int ejercicio, int numero, const QDateTime &fecha, const QString &titulo);

} // namespace talvo
