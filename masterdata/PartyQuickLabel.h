#pragma once

#include <QString>
#include <QStringList>

// The quick labels of customers and suppliers: the lines of one party's
// address as the label prints them, and the memory table "Calculados" that
// hands the (possibly edited) text to the page format.
class QObject;

namespace talvo {
namespace dataset {
class MemTable;
}

// What one label shows; blank texts are left out.
struct TPartyLabelValues {
    QString nombre = {};
    QString nombreFiscal = {}; // printed when it differs from the name beyond case and blanks
    QString direccion1 = {};
    QString direccion2 = {};
    QString cPostal = {};
    QString poblacion = {};
    QString estado = {};
    QString pais = {};
    QString paisDescripcion = {}; // from Paises; empty prints the code
    QString telefono = {};
    QString responsable = {};
};
// The name, a different fiscal name, the address lines, postal code and
// town (province), the country, then the phone ("Tel.: ") and the person in
// charge ("A.A.: "), each after an empty line.
QStringList PartyQuickLabelLines(const TPartyLabelValues &v);

// The memory table "Calculados" with TextoEtiqueta (4000 characters).
dataset::MemTable *CreateLabelTextTable(QObject *owner);
// Leaves the text as the table's only row.
void SetLabelTextRow(dataset::MemTable &table, const QString &text);

} // namespace talvo
